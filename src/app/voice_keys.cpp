/*
 * Decides whether a message key or the CQ loop goes out as speech or as CW, and records the clips
 * that are spoken. SetUpVoiceKeyer has to run first, since the Enabled flag it sets gates both the
 * spoken keys and recording. A spoken key passes through LoadRecording, PttReady and StartSpoken,
 * and a missing clip or PTT line stops it before any sound starts. Keyer state is shared with the
 * tick thread, so it is written under TickGuard, while file access and starting the sound stay
 * outside that lock.
 */
#include "app/voice_keys.h"

#include <charconv>
#include <memory>

#include "app/keyer_display.h"
#include "keyer/cq_loop.h"
#include "keyer/fkey_messages.h"
#include "keyer/send_queue.h"
#include "keyer/voice_keyer.h"
#include "model/band_table.h"
#include "platform/files/runtime_error.h"
#include "platform/keys/key_codes.h"
#include "platform/keys/keyboard.h"
#include "screen/bottom_line.h"
#include "screen/header_status.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {
namespace {

constexpr int kCwMode = 2;  // the mode table's CW; SSB, AM and FM are spoken
constexpr int kMaxPttMillis = 1000;
constexpr int kLevelCells = 8;
constexpr const char* kVoiceFolder = "VOICE";

// The whole text must be a number in range: "50" gives 50, while "50ms" leaves characters over and
// "1001" is above the limit, so both give nullopt.
std::optional<int> Millis(const char* text) {
    if (!text || !*text) return std::nullopt;
    int value = -1;
    const char* end = text + std::char_traits<char>::length(text);
    const auto [p, ec] = std::from_chars(text, end, value);
    if (ec != std::errc{} || p != end || value < 0 || value > kMaxPttMillis) return std::nullopt;
    return value;
}

// The recording of key n, read and decoded; the bottom line's text when there is none.
std::shared_ptr<const VoiceClip> LoadRecording(Context& ctx, int n, std::string& complaint) {
    const std::string name = VoiceFileName(n);
    try {
        if (!ctx.Disk.Exists(name)) {
            complaint = "  No recording " + name;
            return nullptr;
        }
        std::string error;
        std::optional<VoiceClip> clip = DecodeVoiceClip(ctx.Disk.ReadAll(name), error);
        if (clip) return std::make_shared<const VoiceClip>(std::move(*clip));
        complaint = "  " + name + ": " + error;
    } catch (const RuntimeError& e) {
        complaint = "  " + name + ": " + e.Reason();
    }
    return nullptr;
}

constexpr const char* kRigPttUnavailable = "  RIG not answering: PTT through the rig unavailable";

// A message cannot go out without a line for PTT: nothing is keyed then.
// Through the rig, a rig that is not answering now would leave the message
// on the air without PTT, or PTT up once it answers again: refused too.
bool PttReady(Context& ctx) {
    if (ctx.Keyer.Voice.Line == PttLine::Cat) {
        if (PttLineAvailable(ctx) && ctx.Links.Rig && ctx.Links.Rig->Snapshot().Connected)
            return true;
        BottomLineMessage(ctx, kRigPttUnavailable, 60);
        return false;
    }
    if (PttLineAvailable(ctx)) return true;
    BottomLineMessage(ctx, "  No serial key port for PTT");
    return false;
}

// F1 with the loop on: the loop runs on after it, spoken; any other key pauses it.
// Returns why the sound device cannot play it, or empty.
std::string StartSpoken(Context& ctx, int n, std::shared_ptr<const VoiceClip> clip) {
    {
        // The block ends the lock before StartVoiceMessage is called below.
        TickGuard guard(ctx.TickMutex);
        KeyerState& k = ctx.Keyer;
        if (n == 1 && k.CqLoopEnabled) {
            k.Voice.CqLoopSpoken = true;
            if (k.CqLoopPaused) {
                k.CqLoopPaused = false;
                // Only a paused loop has its timer moved, to five counts short of the delay (a
                // CqDelay of 100 gives 95); a loop that was running keeps its count.
                k.CqTimer = k.CqDelay - 5;
            }
        } else if (k.CqLoopEnabled) {
            k.CqLoopPaused = true;
        }
    }
    return StartVoiceMessage(ctx, std::move(clip), n == 1);
}

void ShowLevel(Context& ctx, int n, int level) {
    // The factor is 9, not 8, so that the full bar is reached below the top level: 16384 gives 4
    // cells, 29128 and above give 8.
    const int cells = level * (kLevelCells + 1) / 32768;
    std::string bar(static_cast<size_t>(cells), static_cast<char>(219));
    // Pads a short bar to eight cells, so it covers a longer one drawn before, and cuts the ninth
    // cell that a level of 32768 would give.
    bar.resize(kLevelCells, static_cast<char>(250));
    WriteHeaderStatus(ctx, HeaderField::Speed, "REC" + std::to_string(n) + " " + bar);
}

// Enter keeps the take, Esc throws it away; the header shows the level meanwhile.
bool TakeAccepted(Context& ctx, int n) {
    IdleHookScope level(ctx.Keys, [&ctx, n] {
        ShowLevel(ctx, n, ctx.Recorder->Level());
        return false;
    });
    // Other keys are read and dropped; the take goes on until Enter or Esc.
    for (;;) {
        const PcKey k = ctx.Keys.Read();
        if (k == Char(13)) return true;
        if (k == Char(27)) return false;
    }
}

void KeepTake(Context& ctx, int n) {
    const std::string name = VoiceFileName(n);
    const VoiceClip clip = ctx.Recorder->Finish();
    // An empty take returns before the write, so it cannot replace an existing recording.
    if (clip.Samples.empty()) {
        BottomLineMessage(ctx, "  Nothing recorded: " + name + " kept");
        return;
    }
    try {
        // All or nothing: a write that fails leaves the old recording.
        ctx.Disk.WriteWhole(name, EncodeWav(clip));
        BottomLineMessage(ctx, "  Recorded " + name);
    } catch (const RuntimeError& e) {
        BottomLineMessage(ctx, "  Cannot write " + name + ": " + e.Reason(), 60);
    }
}

}  // namespace

// Starts from the defaults in VoiceSettings; a variable that is unset or empty leaves its default
// standing. Reading goes on after a refused value, so the caller has to look at Error before using
// Settings.
VoiceSettingsResult ReadVoiceSettings(GetEnv env) {
    VoiceSettingsResult r;
    if (const char* line = env("TESKALO_PTT"); line && *line) {
        const std::string v = line;
        if (v == "RTS" || v == "rts")
            r.Settings.Line = PttLine::Rts;
        else if (v == "DTR" || v == "dtr")
            r.Settings.Line = PttLine::Dtr;
        else if (v == "CAT" || v == "cat")
            r.Settings.Line = PttLine::Cat;
        else
            r.Error = "TESKALO_PTT='" + v + "': RTS, DTR or CAT";
        const char* rig = env("TESKALO_RIG");
        // CAT can only have been chosen in this block, as the default line is RTS.
        if (r.Settings.Line == PttLine::Cat && (!rig || !*rig))
            r.Error = "TESKALO_PTT=CAT: PTT through the rig needs a rig (TESKALO_RIG)";
    }
    // A bad time leaves the default in place and is reported only if no earlier error is waiting,
    // so the first complaint is the one that is kept.
    const auto time = [&](const char* name, int& into) {
        const char* text = env(name);
        if (!text || !*text) return;
        if (const std::optional<int> ms = Millis(text))
            into = *ms;
        else if (r.Error.empty())
            r.Error = std::string(name) + ": milliseconds, 0 to 1000";
    };
    time("TESKALO_PTT_LEAD", r.Settings.LeadMs);
    time("TESKALO_PTT_TAIL", r.Settings.TailMs);
    if (const char* device = env("TESKALO_VOICE_DEVICE"); device && *device)
        r.Settings.Device = device;
    return r;
}

void SetUpVoiceKeyer(Context& ctx, const VoiceSettings& settings) {
    // The disk is asked before the lock is taken, so the tick thread does not wait for it. A check
    // that throws counts as no folder, which leaves the voice keyer off.
    bool folder = false;
    try {
        folder = ctx.Disk.Exists(kVoiceFolder);
    } catch (const RuntimeError&) {
    }
    TickGuard guard(ctx.TickMutex);
    VoiceState& v = ctx.Keyer.Voice;
    v.Enabled = folder;
    v.Line = settings.Line;
    v.LeadTicks = TicksForMillis(settings.LeadMs);
    v.TailTicks = TicksForMillis(settings.TailMs);
}

std::string VoiceFileName(int n) {
    return std::string(kVoiceFolder) + "/F" + std::to_string(n) + ".WAV";
}

// Without the VOICE folder this is false in the phone modes too, and the message keys then go to
// SendFKey.
bool VoiceModeSelected(const Context& ctx) {
    return ctx.Keyer.Voice.Enabled && ctx.Log.CurrentMode != kCwMode;
}

void NoteVoiceMode(Context& ctx) {
    const bool spoken = VoiceModeSelected(ctx);
    {
        TickGuard guard(ctx.TickMutex);
        // Set afresh at each call: SSB with PTT on DTR turns CW off, and the call after going back
        // to CW turns it on again.
        ctx.Keyer.Voice.CwOff = spoken && ctx.Keyer.Voice.Line == PttLine::Dtr;
        // Out of the phone modes a running CQ loop goes on in CW.
        if (!spoken) ctx.Keyer.Voice.CqLoopSpoken = false;
    }
    const WindowState saved = SaveWindowState(ctx.Con);
    WriteHeaderStatus(ctx, HeaderField::Speed,
                      spoken ? "VOICE" : std::to_string(ctx.Station.CwSpeed) + " WPM");
    RestoreWindowState(ctx.Con, saved);
}

void SendMessageKey(Context& ctx, uint8_t scan) {
    if (!VoiceModeSelected(ctx) || scan < key::kF1 || scan > key::kF10) {
        // Only F1 takes the loop out of speech; F2 to F10 sent as CW leave the mark alone.
        if (scan == key::kF1) {
            // The loop goes on in CW from here.
            TickGuard guard(ctx.TickMutex);
            ctx.Keyer.Voice.CqLoopSpoken = false;
        }
        return SendFKey(ctx, scan);
    }
    // Scan codes run without a gap, so 3Bh gives 1 and 44h gives 10.
    const int n = scan - key::kF1 + 1;
    std::string complaint;
    std::shared_ptr<const VoiceClip> clip = LoadRecording(ctx, n, complaint);
    const WindowState saved = SaveWindowState(ctx.Con);
    // PttReady tells its own refusal and leaves `complaint` empty, so the next line does not write
    // over it.
    if (clip && PttReady(ctx)) complaint = StartSpoken(ctx, n, std::move(clip));
    // 58 characters fill the bottom line from column 3 to column 60.
    if (!complaint.empty()) BottomLineMessage(ctx, complaint.substr(0, 58), 60);
    RestoreWindowState(ctx.Con, saved);
}

void CqCqCommand(Context& ctx, const std::string& seconds) {
    bool on = false;
    {
        TickGuard guard(ctx.TickMutex);
        on = ctx.Keyer.CqLoopEnabled;
    }
    // A loop that is on is toggled here in every mode, the spoken one too, so switching it off
    // needs neither a recording nor a PTT line.
    if (on || !VoiceModeSelected(ctx)) {
        ShowCqLoopState(ctx, ToggleCqLoop(ctx, seconds));
        TickGuard guard(ctx.TickMutex);
        // Looked up again after the toggle: the mark is cleared only when the loop is now off.
        if (!ctx.Keyer.CqLoopEnabled) ctx.Keyer.Voice.CqLoopSpoken = false;
        return;
    }
    std::string complaint;
    std::shared_ptr<const VoiceClip> clip = LoadRecording(ctx, 1, complaint);
    if (!clip) return BottomLineMessage(ctx, complaint);
    if (!PttReady(ctx)) return;
    {
        TickGuard guard(ctx.TickMutex);
        // Done only after the recording and PTT have passed, so a refusal up to here leaves a
        // message in progress alone. It comes before Load, which hands the device another clip.
        ReleaseVoice(TickViewOf(ctx));
    }
    // Loading before the toggle means that a clip the device refuses never switches the loop on.
    if (const std::string error = ctx.Voice->Load(std::move(clip)); !error.empty())
        return BottomLineMessage(ctx, error.substr(0, 58), 60);
    const CqLoopState state = ToggleCqLoop(ctx, seconds);
    {
        TickGuard guard(ctx.TickMutex);
        ctx.Keyer.Voice.CqLoopSpoken = true;
    }
    ShowCqLoopState(ctx, state);
}

bool RecordCommand(Context& ctx, const std::string& argument) {
    int n = 0;
    const auto [p, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), n);
    // The whole argument must be a number from 1 to 10: "10" passes, while "", "0", "11" and "1A"
    // return false.
    if (ec != std::errc{} || p != argument.data() + argument.size() || n < 1 || n > 10)
        return false;
    if (!ctx.Keyer.Voice.Enabled) {
        BottomLineMessage(ctx, "  No folder VOICE beside the log");
        // True although nothing was recorded: the text was a valid command and must not be taken
        // as a call.
        return true;
    }
    AbortSending(ctx);  // nothing on the air while the microphone is open
    if (const std::string error = ctx.Recorder->Start(); !error.empty()) {
        BottomLineMessage(ctx, ("  Cannot record: " + error).substr(0, 58), 60);
        return true;
    }
    BottomLineMessage(ctx, "  Recording F" + std::to_string(n) + ": Enter keeps, Esc drops", 60);
    // Either way the take that Start opened is ended, by Finish in KeepTake or by Cancel.
    if (TakeAccepted(ctx, n)) {
        KeepTake(ctx, n);
    } else {
        ctx.Recorder->Cancel();
        BottomLineMessage(ctx, "  Take thrown away: " + VoiceFileName(n) + " kept", 60);
    }
    // The level bar was drawn in the header's speed field; this puts VOICE or the CW speed back
    // there.
    NoteVoiceMode(ctx);
    SelectLogWindow(ctx);
    return true;
}

}  // namespace teskalo
