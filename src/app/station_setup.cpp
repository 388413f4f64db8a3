#include "app/station_setup.h"

#include <algorithm>
#include <vector>

#include "app/field_editor.h"
#include "database/parameter_file.h"
#include "model/text_edit.h"
#include "model/version.h"
#include "platform/files/runtime_error.h"
#include "platform/term/pc_colour.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

constexpr int kFieldColumn = 26;

// Boxes and bars go straight into the cells, clipped to the window; the cursor
// stays put, so a box touching the window's last cell does not scroll it.
void PutCell(Console& con, int x, int y, uint8_t ch, uint8_t attr) {
    FillCellsAt(con, x, y, 1, ch, attr);
}

void PutRun(Console& con, int x1, int x2, int y, uint8_t ch, uint8_t attr) {
    FillCellsAt(con, x1, y, x2 - x1 + 1, ch, attr);
}

// The highlight bar of a menu: remembers the attributes it covers so that
// moving it leaves the line as it was drawn.
class MenuBar {
  public:
    MenuBar(Console& con, int column, int width, uint8_t attr)
        : con_(con), column_(column), attr_(attr) {
        // Clipped to the window, so the bar never paints over a popup's frame
        // or the screen beside it.
        const int right = std::min(column + width - 1, con.CurrentWindow().Width());
        width_ = std::max(0, right - column + 1);
    }

    void MoveTo(int line) {
        Restore();
        line_ = line;
        saved_.clear();
        for (int x = column_; x < column_ + width_; ++x) {
            Cell c = CellAt(x);
            saved_.push_back(c.Attr);
            PutCell(con_, x, line_, c.Char, attr_);
        }
    }

  private:
    Cell CellAt(int x) const {
        const WindowRect w = con_.CurrentWindow();
        return con_.Screen().Get(w.Left + x - 2, w.Top + line_ - 2);
    }
    void Restore() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            const int x = column_ + static_cast<int>(i);
            PutCell(con_, x, line_, CellAt(x).Char, saved_[i]);
        }
    }

    Console& con_;
    int column_, width_ = 0;
    uint8_t attr_;
    int line_ = 0;
    std::vector<uint8_t> saved_;
};

// The position of the key in the list (compared in capitals), or -1.
int KeyListIndex(const std::string& keys, PcKey k) {
    if (k.Extended) return -1;
    for (size_t i = 0; i < keys.size(); ++i)
        if (UpperLetter(static_cast<uint8_t>(keys[i])) == UpperLetter(k.Code))
            return static_cast<int>(i);
    return -1;
}

// One line of the port menu; Register is 0 for a slot without a port behind it.
struct PortEntry {
    std::string Text;
    uint16_t Register = 0;
};

void AddPortEntries(std::vector<PortEntry>& entries, const char* kind, int count,
                    const std::array<uint16_t, 4>& bases, int registerOffset) {
    for (int i = 1; i <= std::min<int>(count, static_cast<int>(bases.size())); ++i) {
        const uint16_t base = bases[i - 1];
        const std::string number = std::to_string(entries.size() + 1);
        PortEntry e;
        // A gap in the numbering keeps its place, so the digits still match
        // the port numbers, but it is marked and never taken as the key port.
        e.Text = number + ". " + kind + std::to_string(i) + (base == 0 ? " none" : "");
        e.Register = base == 0 ? 0 : static_cast<uint16_t>(base + registerOffset);
        entries.push_back(e);
    }
}

std::vector<PortEntry> PortEntries(const PortSlots& slots) {
    std::vector<PortEntry> entries;
    AddPortEntries(entries, "COM", slots.ComCount, slots.ComBase, 4);
    AddPortEntries(entries, "LPT", slots.LptCount, slots.LptBase, 2);
    return entries;
}

// The port in use when it is in the list, else the first working port.
int InitialPortEntry(const std::vector<PortEntry>& entries, uint16_t keyPortRegister) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Register != 0 && entries[i].Register == keyPortRegister)
            return static_cast<int>(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Register != 0) return static_cast<int>(i);
    return 0;
}

void ChooseKeyPort(Context& ctx) {
    const std::vector<PortEntry> entries = PortEntries(ctx.Ports.Slots);
    // Without ports there is nothing to choose and the register keeps its value.
    if (entries.empty()) return;
    const int count = static_cast<int>(entries.size());
    ctx.Con.TextBackground(colour::kBlack);
    ctx.Popups.OpenPopup(ctx.Con, 57, 10, 73, 11 + count, " CW PORT ", 14, 15);
    ctx.Con.ClrScr();
    std::string keys;
    for (int i = 0; i < count; ++i) {
        ctx.Con.GotoXY(4, i + 1);
        ctx.Con.Write(entries[i].Text);
        keys += static_cast<char>('1' + i);
    }
    const int initial = InitialPortEntry(entries, ctx.Station.KeyPortRegister);
    const int chosen = PortMenu(ctx, 2, 1, 21, count, initial, 0x20, keys);
    if (chosen >= 0 && chosen < count && entries[chosen].Register != 0)
        ctx.Station.KeyPortRegister = entries[chosen].Register;
    ctx.Popups.ClosePopup(ctx.Con);
}

void DrawSetupScreen(Context& ctx) {
    Console& con = ctx.Con;
    con.Window(1, 1, kScreenColumns, kScreenRows);
    con.TextBackground(colour::kBlack);
    con.TextColor(colour::kLightGray);
    con.ClrScr();
    DrawBox(ctx, 1, 1, 79, 21, 1);
    PutCell(con, 1, 3, 204, con.TextAttr());
    PutRun(con, 2, 78, 3, 205, con.TextAttr());
    PutCell(con, 79, 3, 185, con.TextAttr());
    con.TextColor(colour::kLightCyan);
    con.GotoXY(12, 2);
    con.Write(WithVersion("T E S K A L O   L O G   ver. "));
    con.TextColor(colour::kWhite);
    const char* labels[] = {"C  A  L  L      :", "LOCATOR         :", "OPERATOR        :",
                            "HOME ADRESS     :", "PORTABLE ADRESS :"};
    for (int i = 0; i < 5; ++i) {
        con.GotoXY(5, 5 + 2 * i);
        con.Write(labels[i]);
    }
    con.TextColor(colour::kLightRed);
    con.GotoXY(5, 20);
    con.Write("FILE NAME  :  " + ctx.Log.LogFileName + "  &  " + ctx.Log.ParFileName);
}

void ShowLocatorRefusal(Context& ctx, bool refused) {
    const std::string text = "Not a locator: six characters as JO59JW";
    const uint8_t attr = static_cast<uint8_t>((ctx.Con.TextAttr() & 0xF0) | colour::kLightRed);
    WriteTextAt(ctx.Con, kFieldColumn, 8, refused ? text : std::string(text.size(), ' '), attr);
}

// The operator's name and the addresses take the national letters; the call
// and the locator do not.
FormFieldKeys StationTextKeys() {
    FormFieldKeys keys;
    keys.Letters = true;
    return keys;
}

void EditUntilEnterOrDown(Context& ctx, int line, std::string& text) {
    for (;;) {
        const uint8_t e = FormFieldEditor(ctx, kFieldColumn, line, 35, text, StationTextKeys());
        if (e == 0 || e == 4) return;
    }
}

void EditStationFields(Context& ctx) {
    StationParams& s = ctx.Station;
    ctx.Con.TextColor(colour::kLightGray);
    FormFieldEditor(ctx, kFieldColumn, 5, 14, s.OwnCall);
    // The setup cannot be left without a locator to measure distances from;
    // a refused one is said so under the field.
    for (;;) {
        FormFieldEditor(ctx, kFieldColumn, 7, 6, s.OwnLocator);
        const bool good = !IsBadLocator(s.OwnLocator, EmptyLocatorMark);
        ShowLocatorRefusal(ctx, !good);
        if (good) break;
        s.OwnLocator.clear();
    }
    EditUntilEnterOrDown(ctx, 9, s.OperatorText);
    EditUntilEnterOrDown(ctx, 11, s.HomeAddress);
    FormFieldEditor(ctx, kFieldColumn, 13, 35, s.PortableAddress, StationTextKeys());
}

bool AcceptedWithEnter(Context& ctx) {
    // Below the fields, so the prompt never covers a typed text.
    ctx.Con.GotoXY(5, 17);
    ctx.Con.Write("       Enter to accept...");
    return ctx.Keys.Read() == Char(key::kEnter);
}

// A new log starts at the default speed, without acceleration or worked time,
// with the database off and the instant check on, whatever is set in memory.
void WriteNewParameterFile(Context& ctx) {
    std::vector<std::string> lines = ParameterFileLines(ctx);
    const char* fresh[] = {"32", "0", "0", "FALSE", "TRUE"};
    for (size_t i = 0; i < 5; ++i) lines.at(16 + i) = fresh[i];
    ctx.Disk.WriteWhole(ctx.Log.ParFileName, Files::JoinLines(lines));
}

}  // namespace

void StationSetup(Context& ctx) {
    // Any key but Enter at the prompt shows the whole form again; the values
    // typed so far stay in the fields.
    do {
        DrawSetupScreen(ctx);
        EditStationFields(ctx);
        ChooseKeyPort(ctx);
    } while (!AcceptedWithEnter(ctx));
    SetDefaultMessages(ctx.Station);
    try {
        WriteNewParameterFile(ctx);
    } catch (const RuntimeError&) {
        // The station is set up in memory; start-up tells it and SAVE or the quit writes it.
        ctx.Unsaved.Parameters = true;
    }
}

void DrawBox(Context& ctx, int x1, int y1, int x2, int y2, int colour) {
    Console& con = ctx.Con;
    con.TextColor(colour);
    const uint8_t attr = con.TextAttr();
    PutCell(con, x1, y1, 201, attr);
    PutRun(con, x1 + 1, x2 - 1, y1, 205, attr);
    PutCell(con, x2, y1, 187, attr);
    for (int y = y1 + 1; y < y2; ++y) {
        PutCell(con, x1, y, 186, attr);
        PutCell(con, x2, y, 186, attr);
    }
    PutCell(con, x1, y2, 200, attr);
    PutRun(con, x1 + 1, x2 - 1, y2, 205, attr);
    PutCell(con, x2, y2, 188, attr);
}

int PortMenu(Context& ctx, int firstColumn, int firstLine, int lastColumn, int lastLine,
             int initial, uint8_t highlightAttr, const std::string& keys) {
    const int count = lastLine - firstLine + 1;
    if (count <= 0) return initial;
    int selected = std::clamp(initial, 0, count - 1);
    MenuBar bar(ctx.Con, firstColumn, lastColumn - firstColumn, highlightAttr);
    bar.MoveTo(firstLine + selected);
    for (;;) {
        const PcKey k = ctx.Keys.Read();
        if (k == Char(key::kEnter)) return selected;
        if (k == Char(key::kEsc)) {
            if (initial >= 0 && initial < count) bar.MoveTo(firstLine + initial);
            return initial;
        }
        const int listed = KeyListIndex(keys, k);
        if (listed >= 0 && listed < count)
            selected = listed;
        else if (k == Ext(key::kUp) && selected > 0)
            --selected;
        else if (k == Ext(key::kDown) && selected < count - 1)
            ++selected;
        bar.MoveTo(firstLine + selected);
    }
}

}  // namespace teskalo
