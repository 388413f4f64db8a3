#pragma once
// The call/locator database CALL_LOC.DAT: one text line per entry, the call
// filled with spaces to 8 characters followed by its 6-character locator.
// Lines end in CR LF, LF or CR; each is kept whole and searched in its first
// 19 characters; at most 9000 (and DbCapacity) are kept.

#include <string>
#include <vector>

#include "model/context.h"

namespace teskalo {

inline constexpr char kCallLocFile[] = "CALL_LOC.DAT";
inline constexpr size_t kCallLocEntryLength = 19;

// At start after the parameter file: loads the file with DbaseOn, only counts
// its lines without; a missing file is created empty. True as LoadCallDatabase.
bool OpenCallDatabase(Context& ctx);
// Reads the file into the entries, one per line. A file
// with more lines than can be kept is marked, told once, and never rewritten.
// True when the file has more lines than can be kept (CallDatabaseTooLongText).
bool LoadCallDatabase(Context& ctx);
std::string CallDatabaseTooLongText(const Context& ctx);
// DbCount = the number of lines of the file, at most 9000; nothing is kept.
void CountCallDatabase(Context& ctx);
// Starts an empty database (no file to load) that a later save may write.
void StartEmptyCallDatabase(Context& ctx);
// Rewrites the file from entries 1..DbCount. Writes nothing when the entries
// were never loaded, and refuses when the file holds more lines than were
// loaded: then it returns true (the operator is told CallDatabaseTooLongText).
// A file that appeared after an empty start keeps its lines, followed by the
// entries of this run.
bool SaveCallDatabase(Context& ctx);
// Frees the entries after DBASE switched the database off; DbCount stays.
void ReleaseCallDatabase(Context& ctx);

// The lookup when the CALL field is left: returns every locator of the call,
// in file order, and fills Loc of the entry row with the last one (empties it
// when `partialCheck`, the Alt-P exit), unless the LOC holds a locator the
// operator brought in.
std::vector<std::string> LookupCall(Context& ctx, const std::string& call,
                                    bool partialCheck = false);
// True when the locator differs from every locator the last lookup found.
bool IsNewLocatorForCall(const Context& ctx, const std::string& locator);
// Adds the entry call + locator unless the database is full. When the last
// lookup was not of this call (a dupe is not looked up), an entry already on
// record is not added again. True the first time the database was found full:
// the operator is told kDbaseFullText once.
bool AddCallLocator(Context& ctx, const std::string& call, const std::string& locator);
inline constexpr char kDbaseFullText[] = "  DBASE full - no more entries";
void ClearFoundLocators(Context& ctx);
// The entries whose searched part holds the text, in order (the Alt-D
// search); an empty text matches nothing.
std::vector<std::string> FindEntries(const Context& ctx, const std::string& text);

// The call cut and filled with spaces to 8 characters.
std::string PaddedCall(const std::string& call);
// The locator of an entry: its characters 9..14 (shorter or empty for short lines).
std::string EntryLocator(const std::string& entry);

}  // namespace teskalo
