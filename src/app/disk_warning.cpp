/*
 * Shows at most one warning: the first failed disk check in the order directory, free room,
 * file-size limit, or, when all pass, a parameter file still unsaved.
 */
#include "app/disk_warning.h"

#include <cstring>

#include "screen/bottom_line.h"

namespace teskalo {

namespace {
constexpr int kBottomLineLastColumn = 60;

std::string KiB(uint64_t bytes) {
    // The shift divides by 1024 and drops the rest: 1536 bytes give "1 KiB", 1023 give "0 KiB".
    return std::to_string(bytes >> 10) + " KiB";
}
}  // namespace

std::string DiskWarningText(const WriteCheck& check) {
    if (!check.DirectoryWritable)
        return std::string("  No file can be written here: ")
            .append(std::strerror(check.DirectoryError));
    if (check.FreeBytes < kContestRoomBytes)
        return std::string("  Disk nearly full: ")
            .append(KiB(check.FreeBytes))
            .append(" free, QSOs may not be saved");
    if (check.FileSizeLimit < kLargestFileBytes)
        return std::string("  File size limit ")
            .append(KiB(check.FileSizeLimit))
            .append(": QSOs may not be saved");
    return {};
}

void WarnIfFilesMayFail(Context& ctx) {
    std::string text = DiskWarningText(ctx.Disk.CheckWritable());
    if (text.empty() && ctx.Unsaved.Parameters)
        text =
            std::string("  Cannot write ").append(ctx.Log.ParFileName).append(" yet: SAVE retries");
    // The system's error text and the file name vary in length, so anything past 58 characters is
    // cut.
    if (!text.empty()) BottomLineMessage(ctx, text.substr(0, 58), kBottomLineLastColumn);
}

}  // namespace teskalo
