/*
 * Formats numbers, serials and band labels for the report and export files and reads a band log
 * from disk into records. The text functions take no context, while ReadBandLogRecords needs it
 * for the log name and the disk.
 */
#include "reports/report_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "database/band_log.h"
#include "model/band_table.h"
#include "platform/files/runtime_error.h"

namespace teskalo {

std::string PadRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string FixedOneDecimal(double value, int width) {
    // Tenths rounded away from zero, as the PC wrote reals; printf would round
    // an exact half to even.
    const long long tenths = std::llround(value * 10.0);
    // The sign is taken from tenths because whole alone can lose it: -0.25 gives tenths -3, whole
    // 0 and decimal 3, so "-0.3".
    const long long whole = std::llabs(tenths) / 10;
    const long long decimal = std::llabs(tenths) % 10;
    std::string text = std::string(tenths < 0 ? "-" : "").append(std::to_string(whole)) + "." +
                       std::to_string(decimal);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

int BandOfLabel(std::string_view label) {
    for (int band = 1; band <= kBandCount; ++band)
        if (!label.empty() && BandLabel(band) == label) return band;
    return kBandCount;
}

std::string SerialDigits(std::string_view number) {
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    if (number.empty()) return {};
    // Any character but a digit, a trailing blank included, gives an empty text. One zero survives
    // the stripping below, so "0000" becomes "0" and then "000".
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    std::string digits(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

std::vector<QsoRecord> ReadBandLogRecords(const Context& ctx, int band) {
    const std::string name = BandLogFileName(ctx.Log.LogName, band);
    std::vector<QsoRecord> records;
    if (!ctx.Disk.Exists(name)) return records;
    const std::string data = ctx.Disk.ReadAll(name);
    // Checked before decoding, so that each step of the loop has a full record to read; an empty
    // file passes and gives no records.
    if (data.size() % kQsoRecordSize != 0)
        throw RuntimeError(kErrorDiskRead, "read", Files::DiskName(name),
                           "Disk read error: the file is not a whole number of " +
                               std::to_string(kQsoRecordSize) + "-byte records");
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    for (size_t offset = 0; offset < data.size(); offset += kQsoRecordSize)
        records.push_back(DeserializeQso(bytes + offset));
    return records;
}

}  // namespace teskalo
