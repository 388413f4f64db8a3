#include "app/net_station.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/unsaved_writes.h"
#include "model/band_table.h"
#include "model/rcvd_number.h"
#include "platform/term/pc_colour.h"
#include "screen/bottom_line.h"
#include "screen/header_status.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

// At the right edge of the header's keyer column, both ending in its last
// column: the link on the row of CW ABBREV, the count to send above it.
constexpr int kStateRow = 6, kOutboxRow = 5, kLastColumn = 59;
constexpr size_t kStateWidth = 8, kOutboxWidth = 7;
constexpr size_t kOutboxShownMax = 999;
constexpr int kBottomLineLastColumn = 60;  // the check window ends at 61
constexpr size_t kBottomLineText = 58;

OtherContact ToOther(const NetContact& c) {
    return {c.Key.Position, c.Key.Band, c.Key.Number, DeserializeQso(c.Value.Record.data())};
}

void KeepLine(NetStationState& net, const std::string& line) {
    net.Lines.push_back(line);
    while (net.Lines.size() > kNetLinesKept) net.Lines.pop_front();
    net.BottomLineDue = "  " + line.substr(0, kBottomLineText - 2);
}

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
    net.Link = std::make_unique<NetLink>(
        ctx.Disk, NetLinkSettings{net.Config, ctx.Log.LogName,
                                  [&clock] { return clock.NowMicros() / 1000000; }, load.Sessions});
    // What the cache held: the checks know it before the link is up.
    for (const auto& [key, c] : net.Link->OtherContacts()) net.Others[key] = ToOther(c);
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
    if (update.StateChanged) net.HeaderDue = true;
    return net.OthersChanged || net.HeaderDue || !net.BottomLineDue.empty();
}

bool ServeNetLink(Context& ctx) {
    DrawWhatIsDue(ctx);
    return std::exchange(ctx.Net.OthersChanged, false);
}

void NoteNetLine(Context& ctx, const std::string& line) {
    KeepLine(ctx.Net, line);
    DrawWhatIsDue(ctx);
}

}  // namespace teskalo
