#pragma once
// The rig through hamlib. A thread of the link's own opens the rig, reads its
// frequency every 200 ms (five times a second) and its mode with it whenever
// the frequency moved, else every other reading (a mode turned alone shows
// within 400 ms; each read is a round trip that wakes the thread, and idle
// these are most of the program's wake-ups), and publishes them as
// a snapshot under a mutex of its own, never the tick guard: the main loop
// only copies a snapshot, so a rig that stops answering cannot slow typing or
// the keyer. Each hamlib read waits at most LinkTiming::AnswerTimeoutMs
// (500 ms, no retries) and hamlib's own cache is off, so each reading is fresh.
//
// Failures, each reported once through TakeMessage() and the snapshot:
//  - the rig cannot be opened (no daemon, no device, unknown model):
//    "RIG cannot be opened: <hamlib's reason>", opened again every
//    LinkTiming::Retry (3 s) until it works;
//  - the rig stops answering or its daemon goes away: the read fails or times
//    out, "RIG not answering: <reason>", the rig is closed and opened again
//    every 3 s;
//  - when a retry succeeds: "RIG found again", and readings go on.
// PTT through the rig (UsePtt, before Start): the voice keyer's tick states
// its wish in CatPtt() and wakes the thread, which sends it to the rig at once
// and before every reading whenever it differs from what the rig was last
// set to; a rig opened (or found again) gets the current wish first, so a
// rig found again after a message ended is set off. Shutdown() sets PTT off
// before closing. A rig that refuses the command fails as a read does.
//
// Shutdown() wakes the thread and joins it; it waits at most for the hamlib
// call in progress, about one answer timeout (an open: two).

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/hamlib/hamlib_config.h"
#include "platform/hamlib/hamlib_support.h"
#include "platform/hamlib/link_health.h"
#include "platform/hamlib/link_thread.h"
#include "platform/ticks/ptt_wish.h"
#include "platform/ticks/wake_event.h"

struct s_rig;

namespace teskalo {

// The program's mode numbers (the order of its mode table).
inline constexpr int kRigModeNone = 0, kRigModeSsb = 1, kRigModeCw = 2, kRigModeAm = 3,
                     kRigModeFm = 4;

struct RigSnapshot {
    bool Connected = false;
    int64_t FrequencyHz = 0;    // the last reading; kept while the rig is lost
    int Mode = kRigModeNone;    // the last reading; none for modes the program lacks
    uint64_t Sequence = 0;      // rises with every reading and every change of state
    uint64_t ModeReadings = 0;  // rises with every reading that asked the mode
    uint32_t Failures = 0;      // rises once per spell of failure
    std::string Error;          // the text of the latest failure, empty before any
};

class RigLink {
  public:
    RigLink(HamlibTarget target, HamlibGate& gate, LinkTiming timing = {});
    ~RigLink() { Shutdown(); }
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // Starts the thread; the first reading follows as soon as the rig opens.
    void Start();
    // Signalled, before Start, whenever the snapshot changes or a message
    // waits (not for a reading that found everything as it was).
    void SetNews(WakeEvent* news) { news_ = news; }
    // Before Start: the rig keys the transmitter for the voice keyer.
    void UsePtt() { usePtt_ = true; }
    // The wish the tick sets; it lives as long as the link.
    PttWish& CatPtt() { return ptt_; }
    // Ends the thread and closes the rig; safe to call twice.
    void Shutdown();
    // A copy of the latest state; never waits on the rig.
    RigSnapshot Snapshot() const;
    // A failure ("... not answering") or the rig back again, each once, for
    // the bottom line; none when nothing new happened.
    std::optional<std::string> TakeMessage();

  private:
    void Run();
    bool DaemonMayOpen();
    bool Open();
    bool Read();
    bool ApplyPtt();
    void Close();
    void Fail(const std::string& what, int code);
    void Tell();  // after the mutex is let go, so the main loop finds the news

    const HamlibTarget target_;
    const LinkTiming timing_;
    HamlibGate& gate_;
    s_rig* rig_ = nullptr;  // only the link's thread touches it
    bool everOpened_ = false;
    bool modeDue_ = true;       // the next reading asks the mode even if the frequency stays
    mutable std::mutex mutex_;  // guards snapshot_ and health_
    RigSnapshot snapshot_;
    LinkHealth health_;
    std::optional<std::string> pttMessage_;  // the rig has no CAT PTT, to be told
    WakeEvent* news_ = nullptr;
    bool usePtt_ = false;
    bool pttSet_ = false;  // the rig was told ptt_.Confirmed since it was opened
    LinkThread thread_;
    PttWish ptt_;
};

}  // namespace teskalo
