/*
 * Drives an antenna rotator through hamlib from one thread, so that callers never wait on the
 * device. They leave a single request under mutex_ and wake the thread; each round of Run opens
 * the rotator if need be, carries the request out, reads the heading and publishes it in the
 * snapshot under the same mutex. Calls on the rotator's handle run under gate_, and mutex_ is
 * never held while the rotator is being asked. A failure goes through Fail, after which Run waits
 * and opens again.
 */
#include "platform/hamlib/rotator_link.h"

#include <hamlib/rotator.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/hamlib/hamlib_support.h"

namespace teskalo {
namespace {

// A turn is over when the heading is this close to the target ...
constexpr double kArrivedDegrees = 1.0;
// ... or has not changed by more than this for kStillSpan (a rotator that
// stopped short at its end stop, or was stopped by hand).
constexpr double kStillDegrees = 0.1;
constexpr std::chrono::milliseconds kStillSpan{2000};

// fmod keeps the sign of its argument, so a negative remainder is lifted by a turn: -74.3 becomes
// 285.7.
double Normalised(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// The shorter way round, so north is no jump: 359.5 and 0.5 differ by 359, which gives 1.
double Gap(double a, double b) {
    double d = std::fabs(Normalised(a) - Normalised(b));
    return std::min(d, 360.0 - d);
}

// Codes of a rotator that answered "no": the link is fine.
bool Refused(int code) {
    // Takes the code with either sign.
    switch (-std::abs(code)) {
        case -RIG_EINVAL:
        case -RIG_ENIMPL:
        case -RIG_ERJCTED:
        case -RIG_ENAVAIL:
        case -RIG_ENTARGET:
        case -RIG_EDOM:
            return true;
        default:
            return false;
    }
}

// The way to `bearing` (0..360) inside [min, max], nearest `from`; none when
// the range has none.
std::optional<double> WayInRange(double bearing, double min, double max, double from) {
    // Keeps a bearing that lies right on an end stop from being lost to rounding.
    constexpr double kSlack = 1e-6;
    std::optional<double> best;
    // Tries the same bearing up to two turns either way. On a 0..450 rotator standing at 400,
    // bearing 30 fits as 30 and as 390, and 390 wins, being 10 degrees away instead of 370.
    for (double way = bearing - 720; way <= bearing + 720; way += 360) {
        if (way < min - kSlack || way > max + kSlack) continue;
        if (!best || std::fabs(way - from) < std::fabs(*best - from)) best = way;
    }
    return best;
}

void SetConf(ROT* rot, const char* name, const std::string& value) {
    rot_set_conf(rot, rot_token_lookup(rot, name), value.c_str());
}

}  // namespace

RotatorLink::RotatorLink(HamlibTarget target, HamlibGate& gate, LinkTiming timing)
    : target_(std::move(target)), timing_(timing), gate_(gate) {}

void RotatorLink::Start() {
    thread_.Start("rotator", [this] { Run(); });
}

void RotatorLink::Shutdown() {
    thread_.Stop();
}

RotatorLink::Turn RotatorLink::TurnTo(double azimuth, double elevation) {
    {
        std::lock_guard lock(mutex_);
        if (!snapshot_.Connected) return Turn::NotConnected;
        // Measured from the raw azimuth, since on a range wider than a turn 40 and 400 are one
        // heading but two positions.
        const std::optional<double> way = WayInRange(Normalised(azimuth), snapshot_.MinAzimuth,
                                                     snapshot_.MaxAzimuth, rawAzimuth_);
        if (!way) return Turn::OutOfRange;
        // There is one slot: a newer turn or stop replaces a request the thread has not taken yet.
        request_ = Request::Turn;
        requestAzimuth_ = *way;
        requestElevation_ = elevation;
    }
    thread_.Wake();
    return Turn::Asked;
}

void RotatorLink::Stop() {
    {
        std::lock_guard lock(mutex_);
        request_ = Request::Stop;
    }
    thread_.Wake();
}

RotatorSnapshot RotatorLink::Snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

std::optional<std::string> RotatorLink::TakeMessage() {
    std::lock_guard lock(mutex_);
    // A message about the link goes first; a refusal stays stored for the next call.
    if (std::optional<std::string> m = health_.TakeMessage()) return m;
    return std::exchange(refusal_, std::nullopt);
}

// Open, then carry out each request and read the heading, often while the
// antenna turns and seldom while it stands; after any failure close and wait
// the retry interval before opening again.
void RotatorLink::Run() {
    while (!thread_.Stopping()) {
        // Probed before the gate is taken, so a daemon that keeps silent does not hold up others
        // who share the gate.
        bool ok = rot_ || DaemonMayOpen();
        if (ok) {
            std::lock_guard hamlib(gate_.Mutex);
            // The order matters: Open drops old requests, so the request is taken only after it,
            // and the reading comes last to show the state after the command. The first step that
            // fails skips the rest.
            ok = (rot_ || Open()) && Carry(TakeRequest()) && Read();
            if (!ok) Close();
        }
        if (!ok)
            thread_.Wait(timing_.Retry);
        else
            thread_.Wait(Snapshot().Moving ? timing_.Poll : timing_.Idle);
    }
    std::lock_guard hamlib(gate_.Mutex);
    Close();
}

RotatorLink::Order RotatorLink::TakeRequest() {
    std::lock_guard lock(mutex_);
    // Taken out as a copy, so that Carry can talk to the rotator without holding mutex_.
    return {std::exchange(request_, Request::None), requestAzimuth_, requestElevation_};
}

// As the rig's (RigLink::DaemonMayOpen): a silent daemon is not opened through hamlib.
bool RotatorLink::DaemonMayOpen() {
    if (target_.Model != kNetworkModel) return true;
    const std::string at = target_.Device.empty() ? kRotatorDaemonDefault : target_.Device;
    if (ProbeDaemon(at, "p\n", timing_.AnswerTimeoutMs) != DaemonProbe::Silent) return true;
    Fail(everOpened_ ? "not answering" : "cannot be opened", -RIG_ETIMEOUT);
    return false;
}

bool RotatorLink::Open() {
    ROT* rot = rot_init(target_.Model);
    if (!rot) {
        // Code 0 makes Fail leave out hamlib's reason.
        Fail("model " + std::to_string(target_.Model) + " unknown", 0);
        return false;
    }
    if (!target_.Device.empty()) SetConf(rot, "rot_pathname", target_.Device);
    SetConf(rot, "timeout", std::to_string(timing_.AnswerTimeoutMs));
    SetConf(rot, "retry", "0");
    if (int code = rot_open(rot); code != RIG_OK) {
        rot_cleanup(rot);
        Fail(everOpened_ ? "not answering" : "cannot be opened", code);
        return false;
    }
    rot_ = rot;
    everOpened_ = true;
    // A rotator reporting no range (both 0) is taken as 0..360.
    const double min = rot->state.min_az, max = rot->state.max_az;
    {
        std::lock_guard lock(mutex_);
        snapshot_.MinAzimuth = max > min ? min : 0;
        snapshot_.MaxAzimuth = max > min ? max : 360;
        health_.Opened("ROTATOR found again");
        snapshot_.Connected = true;
        snapshot_.Moving = false;
        request_ = Request::None;  // asked of a rotator that was gone
        ++snapshot_.Sequence;
    }
    Tell();
    return true;
}

// Sends a turn or a stop; nothing to do without a request.
bool RotatorLink::Carry(const Order& order) {
    if (order.What == Request::None) return true;
    bool turn = order.What == Request::Turn;
    int code = turn ? rot_set_position(rot_, static_cast<azimuth_t>(order.Azimuth),
                                       static_cast<elevation_t>(order.Elevation))
                    : rot_stop(rot_);
    // A refusal counts as success here: Run goes on to read the heading and keeps the rotator
    // open.
    if (code != RIG_OK && Refused(code)) {
        {
            std::lock_guard lock(mutex_);
            refusal_ = std::string("ROTATOR refused the ") + (turn ? "turn" : "stop") + ": " +
                       HamlibErrorText(code);
            snapshot_.Moving = false;
            ++snapshot_.Sequence;
        }
        Tell();
        return true;
    }
    if (code != RIG_OK) {
        Fail("not answering", code);
        return false;
    }
    // Stillness counted during an earlier turn must not end this one.
    stillReadings_ = 0;
    {
        std::lock_guard lock(mutex_);
        snapshot_.Moving = turn;
        // The order may hold -74.3 where the snapshot shows 285.7, the form Read compares headings
        // in.
        if (turn) snapshot_.TargetAzimuth = Normalised(order.Azimuth);
        ++snapshot_.Sequence;
    }
    Tell();
    return true;
}

bool RotatorLink::Read() {
    azimuth_t az = 0;
    elevation_t el = 0;
    if (int code = rot_get_position(rot_, &az, &el); code != RIG_OK) {
        Fail("not answering", code);
        return false;
    }
    bool changed;
    {
        std::lock_guard lock(mutex_);
        rawAzimuth_ = az;
        double heading = Normalised(az);
        const bool wasMoving = snapshot_.Moving;
        if (snapshot_.Moving) {
            // Compares with the previous reading, so it must come before the snapshot takes the
            // new heading.
            stillReadings_ =
                Gap(heading, snapshot_.Azimuth) <= kStillDegrees ? stillReadings_ + 1 : 0;
            // At a poll of 200 ms, ten still readings in a row make up the 2000 ms.
            bool still = stillReadings_ * timing_.Poll >= kStillSpan;
            if (Gap(heading, snapshot_.TargetAzimuth) <= kArrivedDegrees || still)
                snapshot_.Moving = false;
        }
        // The end of a turn is news even if the heading stayed the same.
        changed = wasMoving != snapshot_.Moving || heading != snapshot_.Azimuth ||
                  el != snapshot_.Elevation;
        snapshot_.Azimuth = heading;
        snapshot_.Elevation = el;
        ++snapshot_.Sequence;
    }
    if (changed) Tell();
    return true;
}

void RotatorLink::Close() {
    // Run closes after each failure and once more at its end, so there may be nothing open.
    if (!rot_) return;
    rot_close(rot_);
    rot_cleanup(rot_);
    rot_ = nullptr;
}

void RotatorLink::Fail(const std::string& what, int code) {
    std::string text = "ROTATOR " + what;
    if (code != 0) text += ": " + HamlibErrorText(code);
    {
        std::lock_guard lock(mutex_);
        health_.Failed(text);
        // While the link stays down and the failure count stands, a failed retry changes nothing
        // in the snapshot and wakes nobody.
        if (!snapshot_.Connected && snapshot_.Failures == health_.Failures()) return;  // a retry
        snapshot_.Connected = false;
        snapshot_.Moving = false;
        snapshot_.Failures = health_.Failures();
        snapshot_.Error = health_.Error();
        ++snapshot_.Sequence;
    }
    Tell();
}

void RotatorLink::Tell() {
    if (news_) news_->Signal();
}

}  // namespace teskalo
