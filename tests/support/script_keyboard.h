#pragma once
// A keyboard that plays a script of keys. Pause(n) makes the next n polls see no
// key, so that "a key pressed after a moment" can be scripted. When the script
// is used up, a read throws ScriptExhausted, which ends a headless run.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/keyboard.h"

namespace teskalo::test {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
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
    std::deque<std::variant<PcKey, PauseItem>> script_;
    int polls_ = 0;
};

}  // namespace teskalo::test
