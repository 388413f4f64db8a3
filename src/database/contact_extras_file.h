#pragma once
// The log's per-contact file NAME.QSX: one text line (CR LF) for each contact
// that has extras, named fields separated by blanks, for example
//   file=144 nr=17 rcvd=0123 freq=144300000
// `file` is the band log file's extension as on disk (50, 144, 432, ~MI) and
// `nr` the contact's position in it; the other fields are the extras (`freq`
// the rig's frequency in hertz). Fields this version does not know are kept.
// A later line for the same contact replaces an earlier one, so appending is
// enough for a new contact.

#include <string>
#include <vector>

#include "model/contact_extras.h"
#include "platform/files/files.h"

namespace teskalo {

std::string ContactExtrasFileName(const std::string& logName);
// The line of one contact (without its line end).
std::string ContactExtrasLine(ContactKey key, const ContactExtra& extra);

struct ContactExtrasLoad {
    ContactExtras Extras;
    // One text per damaged line, naming the file and the line, for the caller to show.
    std::vector<std::string> Messages;
};
// Reads the file; a missing file is a log without extras, a damaged line is
// skipped with a message. A failing read throws as every file operation does.
ContactExtrasLoad ReadContactExtras(const Files& files, const std::string& logName);

// A new contact was stored: its line is appended and flushed to disk before this
// returns. A contact without extras adds no line (the file is rewritten only when
// an entry left from an earlier log must go).
void StoreNewContactExtra(const Files& files, const std::string& logName, ContactExtras& extras,
                          ContactKey key, ContactExtra extra);
// An earlier contact was revised: the file is rewritten whole.
void StoreRevisedContactExtra(const Files& files, const std::string& logName, ContactExtras& extras,
                              ContactKey key, ContactExtra extra);
// Rewrites the file whole and atomically from `extras` (at quit). A log that has
// no extras and no file gets none.
void SaveContactExtras(const Files& files, const std::string& logName, const ContactExtras& extras);

}  // namespace teskalo
