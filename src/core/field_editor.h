#pragma once
// The field editors of the entry row (CALL, reports, LOC) that are also the key
// dispatcher of the whole program, and the form field editor of the dialogs.

#include <cstdint>
#include <functional>
#include <string>

#include "core/context.h"

namespace teskalo {

// Exit codes of the field editors.
namespace exitcode {
inline constexpr uint8_t kEnter = 0;
inline constexpr uint8_t kTab = 1;
inline constexpr uint8_t kSpace = 2;
inline constexpr uint8_t kNavigate = 3;
inline constexpr uint8_t kMessage = 4;
inline constexpr uint8_t kReenter = 5;
inline constexpr uint8_t kBandChange = 6;
inline constexpr uint8_t kPageOrMode = 8;
inline constexpr uint8_t kWipe = 9;
inline constexpr uint8_t kQuit = 254;
inline constexpr uint8_t kNone = 255;
}  // namespace exitcode

// Each edits one field of the current row in place and returns the exit code.
// `column` is a log-window column; `row` is CurrentRow (navigation moves it).
uint8_t CallFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<10>& text);
uint8_t RstFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<3>& text);
uint8_t LocFieldEditor(Context& ctx, int column, uint8_t& row, int width, PString<6>& text);

// The dialogs' editor (always overwrites, texts up to 35 characters): Enter 0,
// Tab 1, Up 3, Down 4, Esc 5. Sets ctx.Entry.FormModified when a character is typed.
// What a form field may do beyond the dialogs' editor (the notebook's fields).
struct FormFieldKeys {
    size_t Capacity = 35;  // characters the text holds; typing stops at the width
    // Up and Down: the exit code to end with, or exitcode::kNone to go on editing.
    std::function<uint8_t()> Up = [] { return exitcode::kNavigate; };
    std::function<uint8_t()> Down = [] { return exitcode::kMessage; };
    bool CtrlEnterEnds = false;  // Ctrl-Enter (character 10) ends with code 2
};
uint8_t FormFieldEditor(Context& ctx, int column, int line, int width, std::string& text,
                        const FormFieldKeys& keys = {});

// The CHK lists while typing (check window, screen rows 19..25).
void InstantCallCheck(Context& ctx, const std::string& text);
void InstantLocCheck(Context& ctx, const std::string& text);

// Alt-F8 on the entry row.
void WipeEntryRow(Context& ctx, int slot);

void SetCursorShape(Context& ctx, CursorShape shape);
// Block in insert mode, underline in overwrite mode.
void RestoreCursorShape(Context& ctx);

}  // namespace teskalo
