/*
 * Plays a queue of keys, pauses, waits and actions, consumed from the front. WaitKey works through
 * the items until it reaches a key, while Poll only looks at the front and uses up pauses, leaving
 * keys, waits and actions in place for a blocking read.
 */
#include "support/script_keyboard.h"

#include <thread>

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

ScriptKeyboard& ScriptKeyboard::Until(std::string what, std::function<bool()> done,
                                      std::chrono::milliseconds limit) {
    script_.emplace_back(UntilItem{std::move(what), std::move(done), limit, std::nullopt});
    return *this;
}

ScriptKeyboard& ScriptKeyboard::Do(std::function<void()> action) {
    script_.emplace_back(DoItem{std::move(action)});
    return *this;
}

bool ScriptKeyboard::WaitedUntil(UntilItem& item) {
    // The limit runs from the first arrival here and is stored in the item, so returning for news
    // does not restart it.
    if (!item.Deadline) item.Deadline = std::chrono::steady_clock::now() + item.Limit;
    for (;;) {
        if (item.Done()) return true;
        if (std::chrono::steady_clock::now() > *item.Deadline) throw ScriptTimeout(item.What);
        if (IdleHookWantsNews()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PcKey ScriptKeyboard::WaitKey() {
    // A blocking read waits through any pause.
    for (;;) {
        if (script_.empty()) throw ScriptExhausted();
        auto& front = script_.front();
        if (auto* k = std::get_if<PcKey>(&front)) {
            // Copied first, because pop_front destroys the item k points to.
            const PcKey key = *k;
            script_.pop_front();
            return key;
        }
        if (auto* u = std::get_if<UntilItem>(&front)) {
            // The wait stays at the front, so the next WaitKey resumes it.
            if (!WaitedUntil(*u)) return teskalo::Ext(key::kOutsideNews);
        } else if (auto* d = std::get_if<DoItem>(&front)) {
            d->Action();
        }
        script_.pop_front();
    }
}

bool ScriptKeyboard::Poll() {
    ++polls_;
    if (script_.empty()) return false;
    if (auto* p = std::get_if<PauseItem>(&script_.front())) {
        // Pause(1) hides the next key from one poll: the count drops to 0 and the item goes, but
        // this poll still reports no key.
        if (--p->Polls <= 0) script_.pop_front();
        return false;
    }
    // Waits and actions belong to a blocking read; a poll sees no key there.
    return std::holds_alternative<PcKey>(script_.front());
}

}  // namespace teskalo::test
