#pragma once
// The keyer fixture with a station QA1AB in JO59JW, its default messages and a
// contact on the entry row, the ticks run by hand and the key line turned back
// into text.

#include <string>

#include "keyer/keyer_step.h"
#include "keyer/morse_table.h"
#include "keyer_fixture.h"

namespace teskalo::test {

// Morse text from the runs of the key line. The dot length is taken from the
// marks as they come, so accelerated parts decode as well: a gap under two
// dots is inside a character, under 3.9 a letter gap, longer a word space.
inline std::string DecodeRuns(const Runs& runs) {
    std::string text, elements;
    double unit = 9;
    auto flush = [&] {
        if (elements.empty()) return;
        char found = '#';
        for (int c = 32; c < 127; ++c)
            if (MorseElements(static_cast<char>(c)) == elements) found = static_cast<char>(c);
        text.push_back(found);
        elements.clear();
    };
    for (const auto& [down, steps] : runs) {
        if (down) {
            const bool dash = steps > 2 * unit;
            unit = dash ? steps / 3.0 : steps;
            elements.push_back(dash ? '-' : '.');
        } else if (steps >= 2 * unit) {
            flush();
            if (steps >= 3.9 * unit) text.push_back(' ');
        }
    }
    flush();
    return text;
}

class MessageFixture : public KeyerFixture {
  protected:
    MessageFixture() {
        StationParams& s = Ctx().Station;
        s.OwnCall = "QA1AB";
        s.OwnLocator = "JO59JW";
        s.FKeyMessages = {"CQ TEST  QA1AB  QA1AB", "",     "TU  QA1AB", "QA1AB",       "",
                          "QRZ ? QA1AB",           "RST?", "?",         "SRI QSO B4 ", "JO59JW"};
        Ctx().Log.CurrentQso = 7;
        Ctx().Log.NextQso = 7;
        Qso().Number = "   7";
        Qso().Call = "QB2CD";
        Qso().RstSent = "599";
    }

    QsoRecord& Qso() { return Ctx().Log.Current(); }
    std::string Queue() { return K().CwSendQueue.Str(); }

    // Runs timer ticks (ten sequencer steps, then a clock tick) and notes
    // the key line after each sequencer step, so the runs count steps.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            KeyerTick(TickViewOf(Ctx()));
            if (K().TickDivider == 0) continue;  // the clock's tick
            const bool down = KeyIsDown();
            if (!Line.empty() && Line.back().first == down)
                ++Line.back().second;
            else
                Line.push_back({down, 1});
        }
    }
    // Ticks until the queue is empty (at most `limit` ticks).
    void Drain(int limit = 60000) {
        for (int i = 0; i < limit && !K().CwSendQueue.Empty(); ++i) Tick();
    }
    // Clock ticks (every eleventh timer tick) until the queue is no longer
    // empty, counting the one that filled it; -1 when none did within `limit`.
    int ClockTicksUntilCq(int limit) {
        for (int clock = 1; clock <= limit; ++clock) {
            Tick(11 - K().TickDivider);  // up to and including the next clock tick
            if (!K().CwSendQueue.Empty()) return clock;
        }
        return -1;
    }
    // What went out on the key line so far, without the gaps at either end.
    std::string Sent() const {
        std::string text = DecodeRuns(Line);
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos) return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }
    // The marks (key-down runs) so far, in ticks.
    std::vector<int> Marks() const {
        std::vector<int> marks;
        for (const auto& [down, steps] : Line)
            if (down) marks.push_back(steps);
        return marks;
    }

    Runs Line;
};

}  // namespace teskalo::test
