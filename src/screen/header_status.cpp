#include "screen/header_status.h"

#include "platform/term/pc_colour.h"
#include "screen/log_window.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

// Header window positions. The left column's values end before the right
// column's labels (column 33), the right column's before the panel's last
// column, where a write would wrap.
struct FieldPlace {
    int X, Y, Width;
};

FieldPlace PlaceOf(HeaderField field) {
    switch (field) {
        case HeaderField::Accel:
            return {19, 6, 13};
        case HeaderField::Port:
            return {19, 7, 13};
        case HeaderField::Rts:
            return {19, 8, 13};
        case HeaderField::Tone:
            return {46, 4, 13};
        case HeaderField::Speed:
            return {46, 5, 13};
        case HeaderField::Abbrev:
            return {46, 6, 13};
        case HeaderField::Dbase:
            return {46, 7, 3};
        case HeaderField::Chk:
            return {52, 7, 7};
        case HeaderField::CqLoop:
            return {46, 8, 13};
        case HeaderField::Serial:
            return {42, 2, 12};
        case HeaderField::SerialInFrame:
            return {44, 3, 11};
    }
    return {46, 8, 0};
}

}  // namespace

void SelectHeaderArea(Context& ctx) {
    ctx.Con.TextBackground(colour::kRed);
    ctx.Con.Window(2, 1, 60, 8);
    ctx.Con.TextColor(colour::kWhite);
}

void WriteHeaderStatus(Context& ctx, HeaderField field, const std::string& value) {
    // Selected without clearing: the labels and the other values stay.
    SelectHeaderArea(ctx);
    const FieldPlace p = PlaceOf(field);
    std::string text = value.substr(0, static_cast<size_t>(p.Width));
    text.resize(static_cast<size_t>(p.Width), ' ');
    WriteTextAt(ctx.Con, p.X, p.Y, text, ctx.Con.TextAttr());
    SelectLogWindow(ctx);
}

}  // namespace teskalo
