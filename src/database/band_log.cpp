#include "database/band_log.h"

#include <algorithm>
#include <span>

#include "database/call_loc_database.h"
#include "database/notebook.h"
#include "model/band_table.h"
#include "platform/files/runtime_error.h"
#include "scoring/scoring.h"

namespace teskalo {

std::string BandLogFileName(const std::string& logName, int band) {
    return logName + "." + BandTable(band).FileExt;
}

void AllocateLogbook(Context& ctx) {
    Logbook& log = ctx.Log;
    // One slot beyond the capacity holds an entry row that can never be stored,
    // so a full log still shows and edits like any other.
    const size_t wanted = static_cast<size_t>(log.LogCapacity) + 2;
    {
        TickGuard guard(ctx.TickMutex);  // the keyer's macros read the slots
        if (log.Slots.size() != wanted) log.Slots.resize(wanted);
        for (size_t i = 1; i < wanted; ++i) log.Slots[i] = EmptyNumberedRecord(static_cast<int>(i));
    }
    log.EntryRcvdNumber.clear();
    ClearNotebook(ctx);
}

void ResetBandState(Context& ctx) {
    ScoreState& s = ctx.Score;
    s.WorkedSquares.fill(std::string());
    s.SquareQsoCount.fill(0);
    s.SquaresWorked = 0;
    s.SquareListFullReported = false;
    ClearFoundLocators(ctx);
}

namespace {

void ClearModeTotals(Context& ctx) {
    ctx.Score.ModeTotals.fill(ModeTotal{});
}

// Adds a loaded record to the band's totals; a mode that matches no ModeName
// counts under the mode of the record before it.
void CountLoadedRecord(Context& ctx, const QsoRecord& r) {
    if (int mode = ModeIndex(r.Mode.Str()); mode != 0) ctx.Log.CurrentMode = mode;
    ModeTotal& t = ctx.Score.ModeTotals[static_cast<size_t>(ctx.Log.CurrentMode)];
    t.Points += r.Points;
    ++t.Count;
}

// The whole band log file, refused (untouched) when it is not whole records.
std::string ReadBandLogFile(Context& ctx, const std::string& name) {
    std::string data = ctx.Disk.ReadAll(name);
    if (data.size() % kQsoRecordSize != 0)
        throw RuntimeError(kErrorDiskRead, "read", Files::DiskName(name),
                           "Disk read error: the file is not a whole number of " +
                               std::to_string(kQsoRecordSize) + "-byte records");
    return data;
}

// Takes the records of a band log file (already checked) into the allocated log.
void TakeBandLog(Context& ctx, const std::string& data) {
    Logbook& log = ctx.Log;
    const size_t inFile = data.size() / kQsoRecordSize;
    const size_t count = std::min(inFile, static_cast<size_t>(log.LogCapacity));
    {
        TickGuard guard(ctx.TickMutex);  // the keyer's macros read the slots
        for (size_t n = 1; n <= count; ++n)
            log.Slots[n] = DeserializeQso(reinterpret_cast<const uint8_t*>(data.data()) +
                                          (n - 1) * kQsoRecordSize);
    }
    for (size_t n = 1; n <= count; ++n) CountLoadedRecord(ctx, log.Slots[n]);
    log.RecordsInFile = static_cast<int>(inFile);
    log.NextQso = static_cast<uint16_t>(count + 1);
    SetCurrentQso(ctx, static_cast<int>(count));
    // The squares of the contacts that count; the records stay as stored.
    TakeRecountSquares(ctx, RecountLog(ctx));
    TickGuard guard(ctx.TickMutex);
    QsoRecord& entry = log.Slot(log.NextQso);
    entry.RstSent = ModeTable(log.CurrentMode).DefaultRst;
    entry.RstRcvd = ModeTable(log.CurrentMode).DefaultRst;
}

}  // namespace

void LoadBandLog(Context& ctx) {
    TakeBandLog(ctx, ReadBandLogFile(ctx, ctx.Log.LogFileName));
}

void StoreQso(Context& ctx, int n) {
    RecordBytes bytes = SerializeQso(ctx.Log.Slot(n));
    ctx.Disk.WriteAt(ctx.Log.LogFileName, static_cast<uint64_t>(n - 1) * kQsoRecordSize,
                     std::string(bytes.begin(), bytes.end()));
    if (n > ctx.Log.RecordsInFile) ctx.Log.RecordsInFile = n;
}

void SaveBandLog(Context& ctx) {
    const Logbook& log = ctx.Log;
    std::string all;
    all.reserve(static_cast<size_t>(log.NextQso - 1) * kQsoRecordSize);
    for (int n = 1; n < log.NextQso; ++n) {
        RecordBytes bytes = SerializeQso(log.Slot(n));
        all.append(bytes.begin(), bytes.end());
    }
    if (log.RecordsInFile > log.NextQso - 1) {
        // The file holds more contacts than the log could load: rewrite the
        // loaded ones in place and keep the rest, never cutting the file down.
        ctx.Disk.WriteAt(log.LogFileName, 0, all);
        return;
    }
    ctx.Disk.WriteWhole(log.LogFileName, all);
}

BandSelected SelectBand(Context& ctx, int band) {
    if (IsMicrowaveBand(ctx.Log.CurrentBand) && IsMicrowaveBand(band)) {
        ctx.Log.CurrentBand = band;  // the microwave bands share one file
        return BandSelected::SameFile;
    }
    SwitchBandFile(ctx, band);
    return BandSelected::NewFile;
}

void SwitchBandFile(Context& ctx, int band) {
    Logbook& log = ctx.Log;
    // The new file is read before anything changes: when that fails the log
    // stays on the band it was on, and the next store cannot go to the wrong file.
    const std::string name = BandLogFileName(log.LogName, band);
    ctx.Disk.CreateEmptyIfMissing(name);
    const std::string data = ReadBandLogFile(ctx, name);
    log.CurrentBand = band;
    log.LogFileName = name;
    AllocateLogbook(ctx);
    ResetBandState(ctx);
    ClearModeTotals(ctx);
    TakeBandLog(ctx, data);
}

bool ChangeMode(Context& ctx, int direction) {
    auto step = [direction](int mode) {
        return (mode - 1 + direction + kModeCount) % kModeCount + 1;
    };
    Logbook& log = ctx.Log;
    if (log.CurrentQso == log.NextQso) {
        log.CurrentMode = step(log.CurrentMode);
        return true;
    }
    QsoRecord& r = log.Current();
    int mode = ModeIndex(r.Mode.Str());
    mode = step(mode == 0 ? kModeCount : mode);
    TickGuard guard(ctx.TickMutex);  // the keyer's %2 reads the report
    r.Mode = ModeTable(mode).ModeName;
    r.RstSent = ModeTable(mode).DefaultRst;
    r.RstRcvd = ModeTable(mode).DefaultRst;
    return false;
}

bool SelectMode(Context& ctx, int mode) {
    const Logbook& log = ctx.Log;
    const int from = log.CurrentQso == log.NextQso ? log.CurrentMode
                                                   : ModeIndex(log.Slot(log.CurrentQso).Mode.Str());
    // An earlier contact with a mode of no name is stepped as if it were FM, as Alt-F2 does.
    const int steps = (mode - (from == 0 ? kModeCount : from) + kModeCount) % kModeCount;
    return (steps != 0 || from == 0) && ChangeMode(ctx, steps);
}

void PrepareEntryRow(Context& ctx) {
    Logbook& log = ctx.Log;
    QsoRecord& r = log.Current();
    const ModeInfo& mode = ModeTable(log.CurrentMode);
    r.Mode = mode.ModeName;
    r.Band = BandLabel(log.CurrentBand);
    const char* rst = ctx.Entry.AuroraOn ? mode.AuroraRst : mode.DefaultRst;
    const std::string number = NumberText(EntrySerial(ctx));
    TickGuard guard(ctx.TickMutex);  // the keyer's %2 and %3 read the report and number
    r.RstSent = rst;
    r.RstRcvd = rst;
    r.Number = number;
}

int EntrySerial(const Context& ctx) {
    const Logbook& log = ctx.Log;
    const int slot = log.CurrentQso;
    const int before = std::min(slot - 1, static_cast<int>(log.Slots.size()) - 1);
    const auto earlier = before > 0 ? std::span(log.Slots).subspan(1, static_cast<size_t>(before))
                                    : std::span<const QsoRecord>();
    return SentSerial(RulesOf(ctx.Settings), earlier, log.Slot(slot).Band.Str(), slot);
}

bool LogIsFull(const Context& ctx) {
    return ctx.Log.NextQso > ctx.Log.LogCapacity;
}

std::string LogCapacityText(const Context& ctx) {
    const Logbook& log = ctx.Log;
    if (log.RecordsInFile > log.LogCapacity)
        return "  Only " + std::to_string(log.LogCapacity) + " QSOs of the file shown";
    if (LogIsFull(ctx)) return "  Log full: " + std::to_string(log.LogCapacity) + " QSOs";
    return {};
}

}  // namespace teskalo
