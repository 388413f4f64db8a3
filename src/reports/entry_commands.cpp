/*
 * Runs both contest exports through one sequence, with an EntryKind supplying the title, the
 * writer and the way file names are shown. After the dialog the log is gathered once and written
 * without permission to replace; if files exist already, the operator is asked and the same log is
 * written again with permission. The final outcome then goes to the message line.
 */
#include "reports/entry_commands.h"

#include <string>
#include <vector>

#include "reports/cabrillo_export.h"
#include "reports/contest_entry.h"
#include "reports/contest_entry_dialog.h"
#include "reports/edi_export.h"
#include "reports/replace_question.h"
#include "reports/screen_and_file.h"
#include "screen/message_line.h"

namespace teskalo {

namespace {

// The message line shows 35 characters, a message box 56.
constexpr size_t kMessageLength = 35;
constexpr size_t kBoxLength = 56;

using Writer = ExportOutcome (*)(const Files&, const ContestLog&, bool replace);

struct EntryKind {
    const char* Name;   // "EDI", "CABRILLO": dialog title and messages
    const char* Files;  // the files after the log name, as a pattern: "_*.EDI"
    Writer Write;
    // The written files in few characters: "APRIL_144 432 1296" for EDI.
    std::string (*Names)(const Context& ctx, const std::vector<std::string>& files);
};

std::string JoinedNames(const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& f : files) text += (text.empty() ? "" : " ") + f;
    return text;
}

// "APRIL_144.EDI", "APRIL_432.EDI" as "APRIL_144 432": the log name once, the
// frequencies after it.
std::string EdiNames(const Context& ctx, const std::vector<std::string>& files) {
    // Each name must begin with this prefix and end in ".EDI": "APRIL_144.EDI" loses six
    // characters in front and four behind, leaving "144".
    const std::string prefix = ctx.Log.LogName + "_";
    std::string text = prefix;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string mhz = files[i].substr(prefix.size());
        mhz.resize(mhz.size() - 4);  // ".EDI"
        text += (i == 0 ? "" : " ") + mhz;
    }
    return text;
}

std::string CabrilloNames(const Context&, const std::vector<std::string>& files) {
    return JoinedNames(files);
}

constexpr EntryKind kEdi{"EDI", "_*.EDI", WriteEdiFiles, EdiNames};
constexpr EntryKind kCabrillo{"CABRILLO", ".CBR", WriteCabrillo, CabrilloNames};

std::string WrittenText(const Context& ctx, const EntryKind& kind,
                        const std::vector<std::string>& files) {
    const std::string text = std::string(kind.Name) + " OK -> " + kind.Names(ctx, files);
    // "EDI OK -> " takes 10 of the 35 characters, so names up to 25 characters fit; beyond that,
    // five files read "EDI OK -> 5 files APRIL_*.EDI".
    if (text.size() <= kMessageLength) return text;
    return std::string(kind.Name) + " OK -> " + std::to_string(files.size()) + " files " +
           ctx.Log.LogName + kind.Files;
}

void ShowOutcome(Context& ctx, const EntryKind& kind, const ExportOutcome& outcome) {
    using Result = ExportOutcome::Result;
    switch (outcome.Status) {
        case Result::Written:
            MessageLine(ctx, WrittenText(ctx, kind, outcome.Written));
            TellWholeFileExported(ctx);
            break;
        case Result::NoContacts:
            MessageLine(ctx, "Log is empty - nothing to do!");
            break;
        case Result::Failed:
            MessageBox(ctx,
                       ("  " + outcome.FailedFile + ": " + outcome.Reason).substr(0, kBoxLength),
                       "NOT WRITTEN");
            ctx.Keys.FlushKeys();  // an extended key's scan code must not reach the CALL field
            // A failure can come after some files were written; the box has named the failed one,
            // so the line then names those that were written.
            MessageLine(ctx, outcome.Written.empty()
                                 ? std::string(kind.Name) + " NOT WRITTEN: " + outcome.FailedFile
                                 : WrittenText(ctx, kind, outcome.Written));
            break;
        case Result::Exists:
            break;  // the operator kept the files
    }
}

void RunEntryCommand(Context& ctx, const EntryKind& kind) {
    if (!ContestEntryDialog(ctx, std::string(" ") + kind.Name + " CONTEST ENTRY ")) return;
    // Gathered after the dialog, so that the details as the dialog left them go into the files.
    const ContestLog log = GatherContestLog(ctx, ctx.Extras, ctx.Settings.Details);
    ExportOutcome outcome = kind.Write(ctx.Disk, log, false);
    // Nothing has been written in this case, so the second call writes the complete set; a refusal
    // ends the command without an outcome message.
    if (outcome.Status == ExportOutcome::Result::Exists) {
        if (!MayReplace(ctx, outcome.Existing)) return;
        outcome = kind.Write(ctx.Disk, log, true);
    }
    ShowOutcome(ctx, kind, outcome);
}

}  // namespace

void EdiCommand(Context& ctx) {
    RunEntryCommand(ctx, kEdi);
}

void CabrilloCommand(Context& ctx) {
    RunEntryCommand(ctx, kCabrillo);
}

}  // namespace teskalo
