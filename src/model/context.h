#pragma once
// All the program's state, grouped by subsystem, with the platform services it
// runs on. One Context lives for the whole run; tests build their own with fake
// services and run the real entry loop on it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/band_table.h"
#include "model/contact_extras.h"
#include "model/keyer_state.h"
#include "model/locator.h"
#include "model/log_settings.h"
#include "model/net_station.h"
#include "model/popup_stack.h"
#include "model/qso_record.h"
#include "model/tick_view.h"
#include "model/unsaved_writes.h"
#include "platform/files/files.h"
#include "platform/files/log_lock.h"
#include "platform/hamlib/hamlib_config.h"
#include "platform/hamlib/hamlib_links.h"
#include "platform/keyport/port_registers.h"
#include "platform/keyport/port_slots.h"
#include "platform/keyport/speaker.h"
#include "platform/keyport/voice_player.h"
#include "platform/keyport/voice_recorder.h"
#include "platform/keys/keyboard.h"
#include "platform/term/console.h"
#include "platform/ticks/clock.h"
#include "platform/ticks/delay.h"
#include "platform/ticks/monotonic_clock.h"
#include "platform/ticks/tick_thread.h"
#include "platform/ticks/wake_event.h"

namespace teskalo {

inline constexpr int kMaxLogCapacity = 1000;
inline constexpr int kLogWindowLines = 8;
inline constexpr int kWorkedSquaresCapacity = 150;
inline constexpr int kNotebookEntries = 300;
inline constexpr int kFoundLocatorsCapacity = 200;
inline constexpr int kMaxDatabaseEntries = 9000;

// The log of the current band. Slots[0] is unused; slots 1..LogCapacity exist
// for the whole run and are reset in place (never reallocated), so an editor's
// reference to a field stays valid across a band change.
struct Logbook {
    std::vector<QsoRecord> Slots;
    int LogCapacity = kMaxLogCapacity;
    uint16_t NextQso = 1;
    uint16_t CurrentQso = 1;
    uint8_t CurrentRow = 1;
    int CurrentBand = 2;
    int CurrentMode = 1;
    std::string LogName;
    std::string LogFileName;
    std::string ParFileName;
    // Records in the band log file; more than LogCapacity when it could not all be loaded.
    int RecordsInFile = 0;
    // The received number typed on the entry row; the record has no room for
    // it, so it waits here until the contact is stored. Emptied with the slots.
    std::string EntryRcvdNumber;

    QsoRecord& Slot(int n) { return Slots.at(static_cast<size_t>(n)); }
    const QsoRecord& Slot(int n) const { return Slots.at(static_cast<size_t>(n)); }
    QsoRecord& Current() { return Slot(CurrentQso); }
};

struct StationParams {
    std::string OwnCall, OwnLocator, OperatorText, HomeAddress, PortableAddress;  // each <= 35
    uint16_t KeyPortRegister = 748;
    std::array<std::string, 10> FKeyMessages;  // F1..F10 at [0]..[9], each <= 35
    uint8_t CwSpeed = 32;
    uint8_t CwAcceleration = 0;
    bool DbaseOn = false;
    bool ChkOn = false;
};

// An earlier contact as it stood when the operator came to it, so that one
// left after a change is rescored and stored. Slot 0: none noted.
struct VisitedContact {
    uint16_t Slot = 0;
    QsoRecord AsFound;
    std::string RcvdAsFound;  // its received number, kept beside the record
};

// Flags of the entry loop and the field editors.
struct EntryState {
    // Found for the contact being edited, never carried over to another one.
    bool DupeFlag = false;
    uint16_t QrbKm = 0;
    bool AuroraOn = false;
    bool AbbrevOn = true;
    bool InsertMode = false;
    bool CallSent = false;
    bool CallChangedAfterSend = false;
    bool SendF3Pending = false;
    bool FieldModified = false;
    bool FormModified = false;
    VisitedContact Visited;
    // The CQ loop was stopped because the terminal took no output: said once it does.
    bool CqStoppedByStall = false;
};

struct ModeTotal {
    uint16_t Count = 0;
    int32_t Points = 0;
};

// Per-band totals, rebuilt whenever a band's log is loaded.
struct ScoreState {
    std::array<std::string, kWorkedSquaresCapacity> WorkedSquares;  // first empty ends the list
    uint8_t SquaresWorked = 0;
    std::array<ModeTotal, 5> ModeTotals;                            // [1]..[4]: SSB, CW, AM, FM
    std::array<uint16_t, kWorkedSquaresCapacity> SquareQsoCount{};  // contest report
    bool SquareListFullReported = false;
};

struct KeyLineDriver;

// Key-line port selection. Driver and KeyPortRegister change together, under the tick guard.
struct PortState {
    PortSlots Slots;
    std::string PortName;                   // "COM1", "LPT2" ... or empty
    const KeyLineDriver* Driver = nullptr;  // none installed: the key line operations do nothing
    uint16_t OpenRegister = 0;              // register whose device is open, 0 = none
};

struct NotebookEntry {
    std::string Call;     // <= 10
    std::string Loc;      // <= 6
    std::string Remarks;  // <= 19
    uint16_t Qrb = 0;
};

struct NotebookState {
    std::array<NotebookEntry, kNotebookEntries + 1> Entries;  // [1]..[300]
    int CurrentNote = 1;
    int NoteCount = 1;
    int NoteRow = 1;
};

struct CallLocDatabaseState {
    std::vector<std::string> Entries;  // the file's lines, whole, then the added entries
    int DbCapacity = kMaxDatabaseEntries;
    int DbCount = 0;
    bool Found = false;
    std::vector<std::string> FoundLocators;  // at most 200
    int FoundCount = 0;                      // entries the last lookup found (may pass 200)
    std::string LookedUpCall;   // padded call the found state describes; empty when cleared
    std::string FilledLocator;  // what the last lookup put into the entry row's LOC
    bool Loaded = false;        // Entries came from the file (or an empty start) and may be saved
    bool StartedEmpty = false;  // started without a file: a file that appears later was never read
    int LinesInFile = 0;        // lines of the file when it was loaded or last saved
    bool FullReported = false;
    std::string LogSearchText;  // the last Alt-S text, <= 12
};

// What the print dialog asked that no other dialog asks, kept in memory until
// the program ends. The texts the dialogs share are in LogSettings::Details.
struct ReportState {
    int LinesPerPage = 30;
};

// The rig and the rotator through hamlib, and what the main loop made of their
// snapshots. Only the main loop touches this; the links have their own threads
// and locks.
struct StationLinks {
    StationLinks() = default;
    StationLinks(const StationLinks&) = delete;
    StationLinks& operator=(const StationLinks&) = delete;
    // The links go before the maker that holds the gate they share.
    ~StationLinks() {
        Rig.reset();
        Rotator.reset();
    }

    // As the environment named them; no Target: no rig, no rotator.
    HamlibSetting RigSetting, RotatorSetting;
    LinkTiming Timing;
    // The hamlib module, opened with the first link (a test may put its own loader here).
    std::function<HamlibLoad()> LoadHamlib = LoadHamlibLinks;
    std::unique_ptr<HamlibLinks> Hamlib;
    std::unique_ptr<RigPort> Rig;
    std::unique_ptr<RotatorPort> Rotator;
    uint64_t RigSeen = 0, RotatorSeen = 0;  // snapshot sequences already served
    std::vector<std::string> Messages;      // taken from the links, not yet shown
    bool MessageShown = false;              // one was shown, at MessageShownNanos
    int64_t MessageShownNanos = 0;
    MonotonicClock* MessageClock = &SystemMonotonicClock::Instance();  // tests: their own
    int FollowedBand = 0, FollowedMode = 0;  // the rig's band and mode the log last followed
};

struct Context;

// The keyer tick reads CurrentQso and that slot's Call, RstSent and Number when
// a macro reaches the front of the queue, so the main loop changes them only
// with the ticks held off.
void SetCurrentQso(Context& ctx, int n);

struct Context {
    Context(Console& console, Keyboard& keyboard, ProgramClock& clock, Files& files)
        : Con(console), Keys(keyboard), Clock(clock), Disk(files) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    // Every way out has stopped the threads already (StopThreads, which also
    // lifts the key); this is the backstop, in the same order, so that no
    // thread outlives the state it works on whatever order the members have.
    ~Context() {
        Ticks.Stop();
        Links.Rig.reset();
        Links.Rotator.reset();
        Net.Link.reset();
    }

    // Platform services.
    Console& Con;
    Keyboard& Keys;
    ProgramClock& Clock;
    Files& Disk;
    // Timed waits; a test puts a recorder here instead of sleeping.
    std::function<void(uint32_t ms)> DelayMs = SleepMs;
    // The program's random number source (the screen saver); tests seed it.
    std::mt19937 Random{std::random_device{}()};

    Logbook Log;
    StationParams Station;
    EntryState Entry;
    ScoreState Score;
    PortState Ports;
    NotebookState Notes;
    ReportState Reports;
    // Kept in the log's settings file, read at start-up and written at quit.
    LogSettings Settings;
    // Kept in the log's per-contact file: what the band log records cannot hold.
    ContactExtras Extras;
    // Writes that failed and wait for writing to work again.
    UnsavedWrites Unsaved;
    CallLocDatabaseState Db;
    PopupStack Popups;
    GeoPosition OwnPosition;
    StationLinks Links;
    // One program per log: a name typed at the prompt is locked here for the
    // whole run (one from the command line before the terminal is taken over).
    LogLock Lock;
    NetStationState Net;

    // Shared with the tick thread; change only while holding TickMutex.
    TickLock TickMutex;
    KeyerState Keyer;

    // Keyer hardware: no port and silence until main or a test puts real ones here.
    PortRegisters* Registers = &NullPortRegisters::Instance();
    Speaker* Tone = &NullSpeaker::Instance();
    // The voice keyer's player and the microphone for its recordings.
    VoicePlayer* Voice = &NullVoicePlayer::Instance();
    VoiceRecorder* Recorder = &NullVoiceRecorder::Instance();
    // With TESKALO_PTT=CAT: the rig link's PTT wish, set where the links start.
    PttWish* CatPtt = nullptr;
    // Signalled by the clock tick when it changed the top row, so that the
    // terminal, waiting for a key, shows it; none in tests.
    WakeEvent* ScreenWritten = nullptr;
    // Signalled by the rig, rotator and network links when they have news, so
    // that a key wait serves it without polling; none in tests.
    WakeEvent* OutsideNews = nullptr;
    TickThread Ticks;
    // What the running tick thread was handed, built when the ticks are installed.
    std::optional<TickView> TickThreadView;
};

// The tick's view of this context (see TickView).
inline TickView TickViewOf(Context& ctx) {
    return {ctx.Keyer,         ctx.Station, ctx.Entry.AbbrevOn, ctx.Ports,        ctx.Registers,
            ctx.Tone,          ctx.Voice,   ctx.CatPtt,         ctx.Con.Screen(), ctx.Clock,
            ctx.ScreenWritten, ctx.Log,     ctx.TickMutex};
}

inline void SetCurrentQso(Context& ctx, int n) {
    TickGuard guard(ctx.TickMutex);
    ctx.Log.CurrentQso = static_cast<uint16_t>(n);
}

}  // namespace teskalo
