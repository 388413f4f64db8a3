// The two small dialogs that touch time: the " GMT OK? " confirmation of the
// program's clock and the Alt-F correction of an earlier contact. Both are the
// same two-field form (time over date) and differ only in what Enter does.

#include "screen/time_dialogs.h"

#include <functional>
#include <string>

#include "screen/clock_text.h"
#include "screen/form_field_editor.h"

namespace teskalo {
namespace {

constexpr int kFieldColumn = 9;
constexpr int kTimeLine = 1;
constexpr int kDateLine = 2;
constexpr int kTimeWidth = 5;
constexpr int kDateWidth = 7;
constexpr uint8_t kTitleAttr = 10;
constexpr uint8_t kFrameAttr = 11;

// What Enter in each field does; the form itself only moves between the fields.
struct TimeDateActions {
    std::function<void(const std::string&)> TimeEntered;
    std::function<void(const std::string&)> DateEntered;
};

// The popup with its two labelled fields, interior cleared in the caller's background.
void OpenTimeDatePopup(Context& ctx, int left, int background, const std::string& title,
                       const std::string& time, const std::string& date) {
    ctx.Con.TextBackground(background);
    ctx.Popups.OpenPopup(ctx.Con, left, 10, left + 27, 13, title, kTitleAttr, kFrameAttr);
    ctx.Con.ClrScr();
    ctx.Con.GotoXY(2, kTimeLine);
    ctx.Con.Write("TIME : " + time);
    ctx.Con.GotoXY(2, kDateLine);
    ctx.Con.Write("DATE : " + date);
}

// Time field first; Enter, Tab, Up and Down go on to the date, Esc leaves.
// In the date field Up and Down go back to the time; Enter, Tab and Esc leave.
void RunTimeDateForm(Context& ctx, std::string& time, std::string& date,
                     const TimeDateActions& actions) {
    for (;;) {
        const uint8_t timeCode = FormFieldEditor(ctx, kFieldColumn, kTimeLine, kTimeWidth, time);
        if (timeCode == 5) return;  // Esc
        if (timeCode == exitcode::kEnter) actions.TimeEntered(time);

        const uint8_t dateCode = FormFieldEditor(ctx, kFieldColumn, kDateLine, kDateWidth, date);
        if (dateCode == exitcode::kEnter) actions.DateEntered(date);
        if (dateCode != 3 && dateCode != 4) return;  // only Up and Down go back
    }
}

// Characters from..from+1 (one-based) as a number; a part that is not a
// number counts as 0, as the dialogs validate nothing.
int TwoDigitNumber(const std::string& text, size_t from) {
    if (text.size() < from) return 0;
    std::string part = text.substr(from - 1, 2);
    const size_t first = part.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    part = part.substr(first);
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Two-digit years above 50 are in the 1900s, the rest in the 2000s.
int FullYear(int y) {
    return y > 50 ? 1900 + y : 2000 + y;
}

}  // namespace

void GmtDialog(Context& ctx) {
    ctx.Entry.FormModified = false;
    std::string date = RtcDateText(ctx.Clock);
    std::string time = ContactTimeText(ctx.Clock);
    const std::string shownDate = date;

    OpenTimeDatePopup(ctx, 45, 2, " GMT OK? ", time, date);
    TimeDateActions actions;
    actions.TimeEntered = [&ctx](const std::string& t) {
        // Untyped, the time shown is already minutes old: leave the clock alone.
        if (!ctx.Entry.FormModified) return;
        ctx.Clock.SetTime(TwoDigitNumber(t, 1), TwoDigitNumber(t, 3), 0);  // refused: unchanged
    };
    actions.DateEntered = [&ctx, &shownDate](const std::string& d) {
        // The date shown unchanged confirms the clock as it is. Setting it again
        // would only matter after midnight passed with the dialog open, and then
        // it would put the clock back a whole day.
        if (d == shownDate) return;
        ctx.Clock.SetDate(FullYear(TwoDigitNumber(d, 5)), TwoDigitNumber(d, 3),
                          TwoDigitNumber(d, 1));  // refused: unchanged
    };
    RunTimeDateForm(ctx, time, date, actions);
    ctx.Popups.ClosePopup(ctx.Con);
}

void EditQsoDateTime(Context& ctx) {
    QsoRecord& qso = ctx.Log.Current();
    std::string time = qso.Time.Str();
    std::string date = qso.Date.Str();

    OpenTimeDatePopup(ctx, 35, 5, std::string(" ").append(qso.Call.Str()) + " ", time, date);
    TimeDateActions actions;
    actions.TimeEntered = [&qso](const std::string& t) { qso.Time = t.substr(0, 4); };
    actions.DateEntered = [&qso](const std::string& d) { qso.Date = d.substr(0, 6); };
    RunTimeDateForm(ctx, time, date, actions);
    ctx.Popups.ClosePopup(ctx.Con);
}

}  // namespace teskalo
