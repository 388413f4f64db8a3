#pragma once
// Every contact of a log as its band log files hold them, all bands together,
// read without touching the Logbook (which holds the current band only).

#include <string>
#include <vector>

#include "model/qso_record.h"
#include "platform/files/files.h"

namespace teskalo {

// The records of the 50, 144 and 432 MHz files and the microwave file, in
// that order, each in file order; a missing file has none and a cut last
// record is left out. Throws RuntimeError when a file cannot be read.
std::vector<QsoRecord> ReadAllBandLogs(const Files& disk, const std::string& logName);

}  // namespace teskalo
