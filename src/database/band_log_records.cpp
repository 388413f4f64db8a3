/*
 * Walks the band log files of one log in band order and turns each whole fixed-size record into a
 * QsoRecord on one shared list.
 */
#include "database/band_log_records.h"

#include "database/band_log.h"
#include "model/contact_extras.h"

namespace teskalo {

std::vector<QsoRecord> ReadAllBandLogs(const Files& disk, const std::string& logName) {
    std::vector<QsoRecord> records;
    for (int band = 1; band <= kMicrowaveLogGroup; ++band) {
        const std::string name = BandLogFileName(logName, band);
        if (!disk.Exists(name)) continue;
        const std::string data = disk.ReadAll(name);
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        // With two and a half records of data the third start fails this test, so nothing past the
        // end is read.
        for (size_t at = 0; at + kQsoRecordSize <= data.size(); at += kQsoRecordSize)
            records.push_back(DeserializeQso(bytes + at));
    }
    return records;
}

}  // namespace teskalo
