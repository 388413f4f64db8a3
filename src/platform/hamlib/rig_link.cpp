#include "platform/hamlib/rig_link.h"

#include <hamlib/rig.h>

#include <array>
#include <cmath>
#include <utility>

#include "platform/hamlib/hamlib_support.h"

namespace teskalo {
namespace {

struct ModeMapping {
    rmode_t Hamlib;
    int Program;
};

constexpr std::array<ModeMapping, 8> kModes{{
    {RIG_MODE_USB, kRigModeSsb},
    {RIG_MODE_LSB, kRigModeSsb},
    {RIG_MODE_CW, kRigModeCw},
    {RIG_MODE_CWR, kRigModeCw},
    {RIG_MODE_AM, kRigModeAm},
    {RIG_MODE_AMN, kRigModeAm},
    {RIG_MODE_FM, kRigModeFm},
    {RIG_MODE_FMN, kRigModeFm},
}};

int ProgramMode(rmode_t mode) {
    for (const ModeMapping& m : kModes)
        if (m.Hamlib == mode) return m.Program;
    return kRigModeNone;
}

// A rig without a mode reading still gives its frequency.
bool ModeUnsupported(int code) {
    return code == -RIG_ENAVAIL || code == -RIG_ENIMPL;
}

// The rig answered, but takes no PTT command (through rigctld a rig without
// CAT PTT says "invalid parameter"): not a link failure.
bool PttRefused(int code) {
    return ModeUnsupported(code) || code == -RIG_EINVAL || code == -RIG_ERJCTED;
}

void SetConf(RIG* rig, const char* name, const std::string& value) {
    rig_set_conf(rig, rig_token_lookup(rig, name), value.c_str());
}

}  // namespace

RigLink::RigLink(HamlibTarget target, HamlibGate& gate, LinkTiming timing)
    : target_(std::move(target)), timing_(timing), gate_(gate) {}

void RigLink::Start() {
    ptt_.WakeFd = thread_.WakeFd();
    thread_.Start("rig", [this] { Run(); });
}

void RigLink::Shutdown() {
    thread_.Stop();
}

RigSnapshot RigLink::Snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

std::optional<std::string> RigLink::TakeMessage() {
    std::lock_guard lock(mutex_);
    if (std::optional<std::string> m = health_.TakeMessage()) return m;
    return std::exchange(pttMessage_, std::nullopt);
}

// Open, then read at the poll rate; after any failure close and wait the
// retry interval before opening again.
void RigLink::Run() {
    while (!thread_.Stopping()) {
        bool ok = rig_ || DaemonMayOpen();
        if (ok) {
            std::lock_guard hamlib(gate_.Mutex);
            ok = (rig_ || Open()) && ApplyPtt() && Read();
            if (!ok) Close();
        }
        thread_.Wait(ok ? timing_.Poll : timing_.Retry);
    }
    std::lock_guard hamlib(gate_.Mutex);
    if (rig_ && usePtt_) rig_set_ptt(rig_, RIG_VFO_CURR, RIG_PTT_OFF);
    ptt_.Confirmed = false;
    Close();
}

bool RigLink::ApplyPtt() {
    if (!usePtt_) return true;
    const bool on = ptt_.On.load();
    if (pttSet_ && on == ptt_.Confirmed.load()) return true;
    if (int code = rig_set_ptt(rig_, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF); code != RIG_OK) {
        ptt_.Confirmed = false;
        if (!PttRefused(code)) {
            Fail("not answering", code);
            return false;
        }
        // A rig without CAT PTT still gives its readings; the voice keyer
        // drops its messages unconfirmed. Told once per opening.
        if (!pttSet_) {
            {
                std::lock_guard lock(mutex_);
                pttMessage_ = "RIG cannot key PTT: " + HamlibErrorText(code);
            }
            Tell();
        }
        pttSet_ = true;
        return true;
    }
    ptt_.Confirmed = on;
    pttSet_ = true;
    return true;
}

// A daemon that takes the connection and never answers would hold the gate
// through hamlib's open timeouts: it is asked on a socket of the link's own
// first, and only one that answers is opened through hamlib.
bool RigLink::DaemonMayOpen() {
    if (target_.Model != kNetworkModel) return true;
    const std::string at = target_.Device.empty() ? kRigDaemonDefault : target_.Device;
    if (ProbeDaemon(at, "f\n", timing_.AnswerTimeoutMs) != DaemonProbe::Silent) return true;
    Fail(everOpened_ ? "not answering" : "cannot be opened", -RIG_ETIMEOUT);
    return false;
}

bool RigLink::Open() {
    RIG* rig = rig_init(target_.Model);
    if (!rig) {
        Fail("model " + std::to_string(target_.Model) + " unknown", 0);
        return false;
    }
    if (!target_.Device.empty()) SetConf(rig, "rig_pathname", target_.Device);
    SetConf(rig, "timeout", std::to_string(timing_.AnswerTimeoutMs));
    SetConf(rig, "retry", "0");
    // Every poll must ask the rig, or a turn of the dial shows half a second late.
    rig_set_cache_timeout_ms(rig, HAMLIB_CACHE_ALL, 0);
    if (int code = rig_open(rig); code != RIG_OK) {
        rig_cleanup(rig);
        Fail(everOpened_ ? "not answering" : "cannot be opened", code);
        return false;
    }
    rig_ = rig;
    everOpened_ = true;
    modeDue_ = true;
    {
        std::lock_guard lock(mutex_);
        health_.Opened("RIG found again");
        snapshot_.Connected = true;
        ++snapshot_.Sequence;
    }
    Tell();
    return true;
}

bool RigLink::Read() {
    freq_t hz = 0;
    if (int code = rig_get_freq(rig_, RIG_VFO_CURR, &hz); code != RIG_OK) {
        Fail("not answering", code);
        return false;
    }
    const int64_t frequency = std::llround(hz);
    // Only this thread writes the snapshot, so reading it here needs no lock.
    const bool askMode = modeDue_ || frequency != snapshot_.FrequencyHz;
    int programMode = snapshot_.Mode;
    if (askMode) {
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        int code = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width);
        if (code != RIG_OK && !ModeUnsupported(code)) {
            Fail("not answering", code);
            return false;
        }
        programMode = code == RIG_OK ? ProgramMode(mode) : kRigModeNone;
    }
    modeDue_ = !askMode;
    bool changed;
    {
        std::lock_guard lock(mutex_);
        changed = frequency != snapshot_.FrequencyHz || programMode != snapshot_.Mode;
        snapshot_.FrequencyHz = frequency;
        snapshot_.Mode = programMode;
        ++snapshot_.Sequence;
        if (askMode) ++snapshot_.ModeReadings;
    }
    if (changed) Tell();
    return true;
}

void RigLink::Close() {
    pttSet_ = false;
    if (!rig_) return;
    rig_close(rig_);
    rig_cleanup(rig_);
    rig_ = nullptr;
}

void RigLink::Fail(const std::string& what, int code) {
    std::string text = "RIG " + what;
    if (code != 0) text += ": " + HamlibErrorText(code);
    {
        std::lock_guard lock(mutex_);
        health_.Failed(text);
        if (!snapshot_.Connected && snapshot_.Failures == health_.Failures()) return;  // a retry
        snapshot_.Connected = false;
        snapshot_.Failures = health_.Failures();
        snapshot_.Error = health_.Error();
        ++snapshot_.Sequence;
    }
    Tell();
}

void RigLink::Tell() {
    if (news_) news_->Signal();
}

}  // namespace teskalo
