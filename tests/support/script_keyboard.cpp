#include "support/script_keyboard.h"

namespace teskalo::test {

ScriptKeyboard& ScriptKeyboard::Key(PcKey k) {
    script_.emplace_back(k);
    return *this;
}

ScriptKeyboard& ScriptKeyboard::Type(const std::string& text) {
    for (char c : text) Key(Char(static_cast<uint8_t>(c)));
    return *this;
}

ScriptKeyboard& ScriptKeyboard::Pause(int polls) {
    script_.emplace_back(PauseItem{polls});
    return *this;
}

PcKey ScriptKeyboard::WaitKey() {
    WhileWaiting();
    // A blocking read waits through any pause.
    while (!script_.empty() && std::holds_alternative<PauseItem>(script_.front()))
        script_.pop_front();
    if (script_.empty()) throw ScriptExhausted();
    PcKey k = std::get<PcKey>(script_.front());
    script_.pop_front();
    return k;
}

bool ScriptKeyboard::Poll() {
    ++polls_;
    if (script_.empty()) return false;
    if (auto* p = std::get_if<PauseItem>(&script_.front())) {
        if (--p->Polls <= 0) script_.pop_front();
        return false;
    }
    return true;
}

}  // namespace teskalo::test
