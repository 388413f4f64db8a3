#pragma once
// A contest entry as the organisers' log formats state it (EDI, Cabrillo): the
// contacts of every band as the band log files hold them, with the numbers
// exchanged, the dupes found again, and the squares, points and bonus claimed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/contact_extras.h"
#include "model/context.h"
#include "model/log_settings.h"
#include "platform/files/files.h"

namespace teskalo {

// What the entry writers read; plain values, so a test states them directly.
struct ContestLog {
    std::string LogName;
    StationParams Station;
    ContestDetails Details;
    // The 50, 144 and 432 MHz files and the shared microwave file, at [group - 1],
    // each in file order.
    std::array<std::vector<QsoRecord>, kMicrowaveLogGroup> BandFiles;
    ContactExtras Extras;
    RuleSetId Rules = RuleSetId::Teskalo;  // the contest's scoring rules
};

// The log as it stands on disk, as the other exports read it (a band log file
// that is not whole records is a run-time error).
ContestLog GatherContestLog(const Context& ctx, const ContactExtras& extras,
                            const ContestDetails& details);

struct EntryContact {
    QsoRecord Record;
    ContactKey Key;
    std::string SentNumber;  // "007": the contact's own number, as the exchange macro sends it
    std::string RcvdNumber;  // "015"; empty when none was logged
    std::string Locator;     // empty when the contact has no valid locator
    bool Dupe = false;       // an earlier contact on the band has the same call (dupe rule)
    bool NewSquare = false;  // the first contact that counts in its square on the band
    int Points = 0;          // under the rules; 0 for a dupe and for a contact without locator
    int Bonus = 0;           // the square bonus it holds
    int DistanceKm = 0;      // by the rules' distance, uncapped; 0 without locator
};

struct BandEntry {
    int Band = 0;
    std::vector<EntryContact> Contacts;  // in file order
    int ValidContacts = 0;               // no dupe, and a locator
    long QsoPoints = 0;
    int Squares = 0;                  // squares with a new-square contact
    long Bonus = 0;                   // the bonus of the new-square contacts
    int BonusPerSquare = 0;           // the rules' bonus on this band
    int Multiplier = 1;               // the rules' band multiplier
    std::string FirstDate, LastDate;  // YYYYMMDD, earliest and latest contact
    std::optional<size_t> Odx;        // the longest distance among the contacts that count

    long Score() const { return (QsoPoints + Bonus) * Multiplier; }
};

// The bands that have contacts, from 50 MHz up, recounted under the log's
// rules as the screen counts them; the microwave file is split by each
// contact's band label.
std::vector<BandEntry> BandEntries(const ContestLog& log);

// A file the writer has built and is about to write.
struct EntryFile {
    std::string Name;
    std::string Bytes;
};

// What an entry writer did, for the command layer to tell the operator.
struct ExportOutcome {
    enum class Result { Written, Exists, NoContacts, Failed };
    Result Status = Result::NoContacts;
    std::vector<std::string> Written;   // the files written, in order (also before a failure)
    std::vector<std::string> Existing;  // Exists: the files that would be replaced; none written
    std::string FailedFile, Reason;     // Failed: the file that could not be written, and why
};

// Writes each file whole (temporary file, fsync, rename). Without `replace`,
// writes nothing when one of them exists already. A failure stops at that
// file: the earlier ones stay written, the failing one keeps its old content.
ExportOutcome WriteEntryFiles(const Files& files, const std::vector<EntryFile>& entry,
                              bool replace);

}  // namespace teskalo
