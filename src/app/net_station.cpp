#include "app/net_station.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/statistics_panel.h"
#include "app/unsaved_writes.h"
#include "database/band_log.h"
#include "model/band_table.h"
#include "model/rcvd_number.h"
#include "platform/term/pc_colour.h"
#include "scoring/scoring.h"
#include "screen/bottom_line.h"
#include "screen/header_status.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

// At the right edge of the header's keyer column, both ending in its last
// column: the link on the row of CW ABBREV, the count to send above it.
constexpr int kStateRow = 6, kOutboxRow = 5, kLastColumn = 59;
constexpr size_t kStateWidth = 8, kOutboxWidth = 7;
// "OUT " takes four of the seven columns and leaves three digits, so 1200 waiting contacts show as
// OUT 999.
constexpr size_t kOutboxShownMax = 999;
constexpr int kBottomLineLastColumn = 60;  // the check window ends at 61
constexpr size_t kBottomLineText = 58;

OtherContact ToOther(const NetContact& c) {
    return {c.Key.Position, c.Key.Band, c.Key.Number, DeserializeQso(c.Value.Record.data())};
}

// This position's contacts as its band log files and extras hold them: what
// the link compares with the bucket.
std::vector<NetOwnContact> OwnContacts(const Context& ctx) {
    std::vector<NetOwnContact> own;
    for (int group = 1; group <= kMicrowaveLogGroup; ++group) {
        const std::string name = BandLogFileName(ctx.Log.LogName, group);
        if (!ctx.Disk.Exists(name)) continue;
        const std::string data = ctx.Disk.ReadAll(name);
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        int number = 0;
        for (size_t at = 0; at + kQsoRecordSize <= data.size(); at += kQsoRecordSize) {
            ++number;
            const QsoRecord r = DeserializeQso(bytes + at);
            if (r.Call.Str().empty()) continue;  // a slot never logged
            int band = BandOfLabel(r.Band.Str());
            if (band == 0 && group < kMicrowaveLogGroup) band = group;
            if (band == 0) continue;
            NetOwnContact c;
            c.Band = band;
            c.Number = number;
            std::copy(bytes + at, bytes + at + kQsoRecordSize, c.Record.begin());
            const ContactKey key{group, number};
            c.Extras = {ctx.Extras.RcvdNumber(key),
                        static_cast<uint64_t>(std::max<int64_t>(ctx.Extras.FrequencyHz(key), 0))};
            own.push_back(std::move(c));
        }
    }
    return own;
}

// The box of a position whose name another station owns: it stays until a key.
void ShowStoppedBox(Context& ctx, const std::vector<std::string>& lines) {
    const WindowState saved = SaveWindowState(ctx.Con);
    const int width = 66, top = 8;
    const int left = (80 - width) / 2;
    ctx.Popups.OpenPopup(ctx.Con, left, top, left + width, top + static_cast<int>(lines.size()) + 3,
                         " NET: publishing stopped ", 14, 12);
    ctx.Con.TextBackground(colour::kRed);
    ctx.Con.TextColor(colour::kWhite);
    ctx.Con.ClrScr();
    int row = 1;
    for (const std::string& line : lines) {
        ctx.Con.GotoXY(2, row++);
        ctx.Con.Write(line.substr(0, width - 3));
    }
    ctx.Con.GotoXY(2, row + 1);
    ctx.Con.Write("Press a key");
    (void)ctx.Keys.Read();
    ctx.Popups.ClosePopup(ctx.Con);
    RestoreWindowState(ctx.Con, saved);
}

// A line stays in the list until newer ones push it out, but the bottom line gets just the newest:
// of three lines from one poll it shows the third.
void KeepLine(NetStationState& net, const std::string& line) {
    net.Lines.push_back(line);
    while (net.Lines.size() > kNetLinesKept) net.Lines.pop_front();
    net.BottomLineDue = "  " + line.substr(0, kBottomLineText - 2);
}

// Blanks on the left fill the field, so a shorter text wipes a longer one: NET UP is written from
// column 52 with two blanks over NET DOWN.
void WriteRightAligned(Console& con, int row, size_t width, const std::string& text) {
    con.GotoXY(kLastColumn - static_cast<int>(width) + 1, row);
    con.Write(std::string(width - std::min(width, text.size()), ' ') + text.substr(0, width));
}

void DrawNetStatus(Context& ctx) {
    const NetState& state = ctx.Net.Link->State();
    SelectHeaderArea(ctx);
    ctx.Con.TextColor(state.Up ? colour::kWhite : colour::kYellow);
    WriteRightAligned(ctx.Con, kStateRow, kStateWidth, state.Up ? "NET UP" : "NET DOWN");
    const size_t waiting = std::min(state.Outbox, kOutboxShownMax);
    WriteRightAligned(ctx.Con, kOutboxRow, kOutboxWidth,
                      waiting > 0 ? "OUT " + std::to_string(waiting) : "");
}

// What waited for the main screen, drawn now that no popup covers it.
void DrawWhatIsDue(Context& ctx) {
    NetStationState& net = ctx.Net;
    if (ctx.Popups.Depth() > 0 || (!net.HeaderDue && net.BottomLineDue.empty())) return;
    const WindowState saved = SaveWindowState(ctx.Con);
    if (std::exchange(net.HeaderDue, false)) DrawNetStatus(ctx);
    if (!net.BottomLineDue.empty())
        BottomLineMessage(ctx, std::exchange(net.BottomLineDue, {}), kBottomLineLastColumn);
    RestoreWindowState(ctx.Con, saved);
}

}  // namespace

void ReadNetSettings(Context& ctx) {
    const NetConfigResult read = ctx.Net.ReadConfig();
    if (!read.Error.empty()) throw std::runtime_error("network settings refused: " + read.Error);
    ctx.Net.Config = read.Config;
}

void OpenNetLink(Context& ctx) {
    NetStationState& net = ctx.Net;
    if (!net.Config.Enabled) return;
    const NetSessionsLoad load = net.LoadSessions();
    if (!load.Sessions) {
        // Without the library the position logs alone; start-up tells why.
        net.LoadError = "NET: cannot load libnats: " + load.Error;
        return;
    }
    ProgramClock& clock = ctx.Clock;
    auto now = [&clock] { return clock.NowMicros() / 1000000; };
    net.Link = std::make_unique<NetLink>(
        ctx.Disk, NetLinkSettings{net.Config, ctx.Log.LogName, now, OwnContacts(ctx), now,
                                  ctx.OutsideNews, load.Sessions});
    // What the cache held: the checks know it before the link is up.
    for (const auto& [key, c] : net.Link->OtherContacts()) net.Others[key] = ToOther(c);
    // The band was counted before the others' contacts were known: the squares
    // of contacts they make dupes leave the panel, as they will at any recount.
    if (!net.Others.empty()) {
        TakeRecountSquares(ctx, RecountLog(ctx));
        DrawStatistics(ctx);
    }
    net.HeaderDue = true;
    DrawWhatIsDue(ctx);
}

void CloseNetLink(Context& ctx) {
    ctx.Net.Link.reset();
}

bool NetLinkSet(const Context& ctx) {
    return static_cast<bool>(ctx.Net.Link);
}

std::string NoNetworkText(const Context& ctx) {
    return ctx.Net.LoadError.empty() ? "No network: TESKALO_NET is not set" : ctx.Net.LoadError;
}

void PublishContact(Context& ctx, int n) {
    if (!ctx.Net.Link) return;
    const QsoRecord& r = ctx.Log.Slot(n);
    // A revised microwave contact keeps its own band, whatever band is selected now.
    int band = BandOfLabel(r.Band.Str());
    if (band == 0) band = ctx.Log.CurrentBand;
    // The band log record goes out as it is in the file.
    const NetRecord record = SerializeQso(r);
    const ContactKey key = SlotContactKey(ctx, n);
    const int64_t hz = ctx.Extras.FrequencyHz(key);  // 0: not known
    try {
        ctx.Net.Link->Publish(
            band, n, record,
            {ctx.Extras.RcvdNumber(key), static_cast<uint64_t>(std::max<int64_t>(hz, 0))});
    } catch (const RuntimeError& e) {
        // In the band log already: it waits for the outbox as a contact waits for its file.
        ReportFileFailure(ctx, e);
        ctx.Unsaved.Outbox = true;
    }
    ctx.Net.HeaderDue = true;  // the count of contacts to send
    DrawWhatIsDue(ctx);
}

void FlushNetOutbox(Context& ctx) {
    if (!ctx.Net.Link) return;
    ctx.Net.Link->FlushOutbox();
    ctx.Net.HeaderDue = true;
    DrawWhatIsDue(ctx);
}

bool PollNetLink(Context& ctx) {
    NetStationState& net = ctx.Net;
    if (!net.Link) return false;
    NetUpdate update = net.Link->Poll();
    for (const NetContact& c : update.Contacts) net.Others[FormatNetKey(c.Key)] = ToOther(c);
    for (const NetKey& k : update.Removed) net.Others.erase(FormatNetKey(k));
    if (!update.Contacts.empty() || !update.Removed.empty()) net.OthersChanged = true;
    for (const NetTalk& t : update.Talk) KeepLine(net, t.From + ": " + t.Text);
    for (const std::string& m : update.Messages) KeepLine(net, m);
    if (!update.StoppedBox.empty()) net.BoxDue = std::move(update.StoppedBox);
    if (update.StateChanged) net.HeaderDue = true;
    return net.OthersChanged || net.HeaderDue || !net.BottomLineDue.empty() || !net.BoxDue.empty();
}

bool ServeNetLink(Context& ctx) {
    if (!ctx.Net.BoxDue.empty() && ctx.Popups.Depth() == 0)
        ShowStoppedBox(ctx, std::exchange(ctx.Net.BoxDue, {}));
    DrawWhatIsDue(ctx);
    return std::exchange(ctx.Net.OthersChanged, false);
}

void NoteNetLine(Context& ctx, const std::string& line) {
    KeepLine(ctx.Net, line);
    DrawWhatIsDue(ctx);
}

}  // namespace teskalo
