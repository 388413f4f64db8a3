/*
 * Lets the operator choose a scoring rule set in a popup and recounts the whole log under it. The
 * choice goes into ctx.Settings first, because the recount takes its rules from there. The loaded
 * band file is recounted in memory and saved, then the others are read, recounted and rewritten on
 * disk one by one. The settings file is written only after all that, so an exception on the way
 * leaves it with the rules it had.
 */
#include "app/rules_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/net_station.h"
#include "app/statistics_panel.h"
#include "database/band_log.h"
#include "database/settings_file.h"
#include "model/text_services.h"
#include "platform/keys/key_codes.h"
#include "platform/term/pc_colour.h"
#include "reports/report_format.h"
#include "scoring/contest_rules.h"
#include "scoring/scoring.h"
#include "scoring/statistics.h"
#include "screen/cursor_shape.h"
#include "screen/log_window.h"
#include "screen/message_line.h"
#include "screen/popup.h"

namespace teskalo {

namespace {

constexpr int kLeft = 18, kTop = 8, kRight = 62;
// An attribute is the text colour plus 16 times the background colour.
constexpr uint8_t kMarkAttr = colour::kBlack + 16 * colour::kCyan;
constexpr uint8_t kLineAttr = colour::kWhite + 16 * colour::kBlue;

// The header's box top edge from screen column 7 on: room for the longest name.
constexpr int kMarkColumn = 7;
// The text " RULES " takes 7 characters and the closing space 1, which leaves 8 for the name.
constexpr size_t kMarkWidth = 16;
constexpr uint8_t kHeaderAttr = colour::kWhite + 16 * colour::kRed;
constexpr char kBoxEdge = static_cast<char>(205);

// Every set but Iaru gets the second text, so a further rule set needs its own case here.
const char* Description(RuleSetId id) {
    return id == RuleSetId::Iaru ? "IARU Region 1, 1 point per km" : "the log's own rules";
}

void DrawChoices(Context& ctx, size_t marked) {
    const auto sets = AllRuleSets();
    for (size_t i = 0; i < sets.size(); ++i) {
        std::string line = std::string(" ") + sets[i].Name;
        line.resize(10, ' ');
        line += Description(sets[i].Id);
        // Padded to the inner width, 62 - 18 - 1 = 43, so that the marking colour runs across the
        // whole line.
        line.resize(kRight - kLeft - 1, ' ');
        WriteTextAt(ctx.Con, 1, static_cast<int>(i) + 2, line, i == marked ? kMarkAttr : kLineAttr);
    }
}

// The rule set chosen, or none for Esc.
std::optional<RuleSetId> ChooseRules(Context& ctx) {
    const auto sets = AllRuleSets();
    const RuleSetId now = ctx.Settings.Rules.value_or(RuleSetId::Teskalo);
    // The search for the current set has no end test: its id must be among AllRuleSets. A log with
    // no rules set counts as Teskalo.
    size_t marked = 0;
    while (sets[marked].Id != now) ++marked;
    Console& con = ctx.Con;
    SetCursorShape(ctx, CursorShape::Hidden);
    con.TextBackground(colour::kBlue);
    // The height follows the number of sets and leaves a blank row above and below them: two sets
    // give four inner rows, with the choices on rows 2 and 3.
    ctx.Popups.OpenPopup(con, kLeft, kTop, kRight, kTop + static_cast<int>(sets.size()) + 3,
                         " RULES ", 11, 12);
    std::optional<RuleSetId> chosen;
    for (;;) {
        DrawChoices(ctx, marked);
        const PcKey k = ctx.Keys.Read();
        if (k == Char(key::kEsc)) break;
        if (k == Char(key::kEnter)) {
            chosen = sets[marked].Id;
            break;
        }
        // The code of an extended key is not a character, so it must not reach the letter search
        // below.
        if (k.Extended) {
            if (k.Code == key::kUp && marked > 0) --marked;
            if (k.Code == key::kDown && marked + 1 < sets.size()) ++marked;
            continue;
        }
        // A letter only moves the mark, and Enter still has to confirm it. If two names began with
        // the same letter, the later one would be marked.
        const std::string letter = UpperAscii(std::string(1, static_cast<char>(k.Code)));
        for (size_t i = 0; i < sets.size(); ++i)
            if (letter[0] == sets[i].Name[0]) marked = i;
    }
    ctx.Popups.ClosePopup(con);
    con.TextBackground(colour::kGreen);
    con.TextColor(colour::kWhite);
    RestoreCursorShape(ctx);
    return chosen;
}

std::string FileBytes(const std::vector<QsoRecord>& records) {
    std::string all;
    for (const QsoRecord& r : records) {
        const RecordBytes bytes = SerializeQso(r);
        all.append(bytes.begin(), bytes.end());
    }
    return all;
}

// A band log file that is not loaded, recounted and rewritten whole if a record changed.
void RecountBandFileOnDisk(Context& ctx, int group) {
    std::vector<QsoRecord> records = ReadBandLogRecords(ctx, group);
    // A band without records is left alone, so no empty file is written for it.
    if (records.empty()) return;
    const BandRecount recount =
        RecountBandFile(RulesOf(ctx.Settings), ctx.OwnPosition, group, records);
    bool changed = false;
    for (size_t i = 0; i < records.size(); ++i) {
        // Contacts runs parallel to the records, so the same index gives the new score of record
        // i.
        const ContactScore& c = recount.Contacts[i];
        if (records[i].Points == c.Points && records[i].Bonus == c.Bonus) continue;
        records[i].Points = c.Points;
        records[i].Bonus = c.Bonus;
        changed = true;
    }
    if (changed) ctx.Disk.WriteWhole(BandLogFileName(ctx.Log.LogName, group), FileBytes(records));
}

}  // namespace

void RecountWholeLog(Context& ctx, RuleSetId previous) {
    Logbook& log = ctx.Log;
    // Copied before RecountTotals changes points in the slots; the copy is what a failed save puts
    // back.
    const std::vector<QsoRecord> before(log.Slots.begin(), log.Slots.end());
    const std::vector<int> changed = RecountTotals(ctx, 0);
    if (!changed.empty()) {
        try {
            SaveBandLog(ctx);
        } catch (...) {
            // Memory stays as the file is, under the rules the file was counted with.
            {
                TickGuard guard(ctx.TickMutex);  // the keyer's macros read the slots
                std::copy(before.begin(), before.end(), log.Slots.begin());
            }
            ctx.Settings.Rules = previous;
            // Slots and rules must both be back before this second count, which brings the totals
            // into line with them again.
            RecountTotals(ctx, 0);
            throw;
        }
        // Published only after the save, so no score goes out that the band file does not hold.
        for (int slot : changed) PublishContact(ctx, slot);
    }
    // The loaded group has been dealt with through memory above, so only the other files are
    // worked on directly.
    const int loaded = BandLogGroup(log.CurrentBand);
    for (int group : kExportBandFiles)
        if (group != loaded) RecountBandFileOnDisk(ctx, group);
}

void RulesCommand(Context& ctx) {
    const std::optional<RuleSetId> chosen = ChooseRules(ctx);
    if (!chosen) return;
    const RuleSetId previous = ctx.Settings.Rules.value_or(RuleSetId::Teskalo);
    ctx.Settings.Rules = *chosen;
    RecountWholeLog(ctx, previous);
    SaveLogSettings(ctx.Disk, ctx.Log.LogName, ctx.Settings);
    RedrawLogLayout(ctx);
    DrawStatistics(ctx);
    ShowRulesState(ctx);
    MessageLine(ctx, std::string("Scored under ") + RulesOf(*chosen).Name + " rules");
}

void ShowRulesState(Context& ctx) {
    const RuleSetId id = ctx.Settings.Rules.value_or(RuleSetId::Teskalo);
    std::string mark =
        IsDefaultRules(id) ? std::string() : std::string(" RULES ") + RulesOf(id).Name + " ";
    // Filled up with the box edge, so the default rules, whose mark is empty, wipe an earlier name
    // and close the line again.
    mark.resize(kMarkWidth, kBoxEdge);
    const WindowState saved = SaveWindowState(ctx.Con);
    // Positions count from the current window, so the whole screen is selected to reach the
    // header; the caller's window comes back afterwards.
    ctx.Con.Window(1, 1, 80, 25);
    WriteTextAt(ctx.Con, kMarkColumn, 1, mark, kHeaderAttr);
    RestoreWindowState(ctx.Con, saved);
}

}  // namespace teskalo
