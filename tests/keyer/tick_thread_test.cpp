#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/log_navigation.h"
#include "database/band_log.h"
#include "keyer/keyer_fixture.h"
#include "keyer/send_queue.h"
#include "keyer/ticks.h"
#include "screen/log_window.h"

namespace teskalo::test {
namespace {

using TickThreadTest = KeyerFixture;

// The one test with the real thread: the main side appends, aborts, replaces
// and toggles RTS under the guard while the ticks key the line.
TEST_F(TickThreadTest, RunsBesideTheMainLoopsSharedUpdates) {
    InstallTicks(Ctx());
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        AppendToQueue(Ctx(), "EE");
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        if (++rounds % 3 == 0) AbortSending(Ctx());
        if (rounds % 5 == 0) ReplaceQueue(Ctx(), "T");
        if (rounds % 7 == 0) ToggleRts(Ctx());
        H.Keys.KeyPressed();
    }
    RemoveTicks(Ctx());
    RemoveTicks(Ctx());
    EXPECT_GT(Regs.Writes, 10);           // the ticks keyed the line
    EXPECT_GE(K().ActiveWorkedTime, 2u);  // and the clock tick ran
}

// The macros read the current contact's call, report and number on the tick
// while the main loop moves through the log, changes modes, presets the entry
// row and reloads the band: under ThreadSanitizer every such change must be
// seen under the guard.
TEST_F(TickThreadTest, MacrosReadTheContactWhileTheLogMoves) {
    std::string file;
    for (int n = 1; n <= 12; ++n) {
        QsoRecord r = EmptyNumberedRecord(n);
        r.Call = "QA" + std::to_string(n) + "XY";
        r.RstSent = "579";
        r.Mode = "CW ";
        RecordBytes b = SerializeQso(r);
        file.append(b.begin(), b.end());
    }
    H.WriteFile("APRIL.144", file);
    Logbook& log = Ctx().Log;
    log.LogName = "APRIL";
    log.LogFileName = "APRIL.144";
    AllocateLogbook(Ctx());
    LoadBandLog(Ctx());
    SelectLogWindow(Ctx());
    DrawLogWindow(Ctx());

    // "%9" expands to nothing, so the tick reads the current contact on every step.
    std::string macros = "%1%2%3";
    for (int i = 0; i < 100; ++i) macros += "%9";
    InstallTicks(Ctx());
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        AppendToQueue(Ctx(), macros);
        for (int i = 0; i < 40; ++i) {
            if ((round + i / 10) % 2 == 0 && log.CurrentQso > 1)
                LineUp(Ctx());
            else if (log.CurrentQso < log.NextQso)
                LineDown(Ctx());
            if (log.CurrentQso == log.NextQso)
                PrepareEntryRow(Ctx());
            else
                ChangeMode(Ctx(), 1);
        }
        if (round % 25 == 24) {
            AllocateLogbook(Ctx());
            LoadBandLog(Ctx());
            DrawLogWindow(Ctx());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RemoveTicks(Ctx());
    EXPECT_GT(Regs.Writes, 10);  // the macros were expanded and keyed
}

}  // namespace
}  // namespace teskalo::test
