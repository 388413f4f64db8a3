#pragma once
// A keyboard that plays a script of keys. Pause(n) makes the next n polls see no
// key, so that "a key pressed after a moment" can be scripted. Until(done)
// waits in real time with no key, asking the idle hook as the terminal does,
// until done() holds; Do(action) runs an action at its place in the script (a
// daemon stopped, a dial turned). When the script is used up, a read throws
// ScriptExhausted, which ends a headless run.

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/keys/keyboard.h"

namespace teskalo::test {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ScriptTimeout : std::runtime_error {
    explicit ScriptTimeout(const std::string& what)
        : std::runtime_error("key script waited in vain for " + what) {}
};

class ScriptKeyboard : public Keyboard {
  public:
    ScriptKeyboard& Key(PcKey k);
    ScriptKeyboard& Type(const std::string& text);  // character keys
    ScriptKeyboard& Enter() { return Key(Char(key::kEnter)); }
    ScriptKeyboard& Esc() { return Key(Char(key::kEsc)); }
    ScriptKeyboard& Tab() { return Key(Char(key::kTab)); }
    ScriptKeyboard& Ext(uint8_t scan) { return Key(teskalo::Ext(scan)); }
    ScriptKeyboard& Pause(int polls);
    // Throws ScriptTimeout (naming `what`) when `done` does not hold within `limit`.
    ScriptKeyboard& Until(std::string what, std::function<bool()> done,
                          std::chrono::milliseconds limit = std::chrono::seconds(5));
    ScriptKeyboard& Do(std::function<void()> action);
    size_t Remaining() const { return script_.size(); }
    // Called before each key is handed out, with the screen as the operator sees it then.
    std::function<void()> BeforeKey;
    int PollCount() const { return polls_; }

  protected:
    PcKey WaitKey() override;
    bool Poll() override;

  private:
    struct PauseItem {
        int Polls;
    };
    struct UntilItem {
        std::string What;
        std::function<bool()> Done;
        std::chrono::milliseconds Limit;
        std::optional<std::chrono::steady_clock::time_point> Deadline;  // set when reached
    };
    struct DoItem {
        std::function<void()> Action;
    };
    // True when the wait at `item` is over; false when the idle hook has news.
    bool WaitedUntil(UntilItem& item);
    std::deque<std::variant<PcKey, PauseItem, UntilItem, DoItem>> script_;
    int polls_ = 0;
};

}  // namespace teskalo::test
