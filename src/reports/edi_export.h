#pragma once
// The EDI (REG1TEST) files of a contest entry, one per band that has contacts,
// LogName_<MHz>.EDI (APRIL_144.EDI, APRIL_10368.EDI), 7-bit ASCII, CR LF.
//
// Station lines: PCall the own call, PWWLo the own locator, PAdr1 the portable
// address (the home address when there is none), RAdr1 the home address. The
// operator text is read as words: the call signs among them (letters and
// digits with at least one of each) are the operators, the first one RCall
// (the own call when there is none) and the others MOpe1; the other words are
// RName. Every text goes through SevenBitText.

#include <string>
#include <vector>

#include "reports/contest_entry.h"

namespace teskalo {

// LogName + "_" + the band's frequency in whole MHz + ".EDI".
std::string EdiFileName(const std::string& logName, int band);
// The file of one band.
std::string EdiText(const ContestLog& log, const BandEntry& band);
// The files of every band that has contacts.
std::vector<EntryFile> EdiFiles(const ContestLog& log);
// Writes them; without `replace` nothing is written when one exists already.
ExportOutcome WriteEdiFiles(const Files& files, const ContestLog& log, bool replace);

}  // namespace teskalo
