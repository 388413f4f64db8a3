#pragma once
// The log's settings file NAME.SET beside its parameter file: one KEY=value
// text line (CR LF) per setting, for example
//   SERIAL=ON
//   CONTEST=IARU R1 VHF
// Keys: SERIAL (ON or OFF), CONTEST, SECTION, TXRX, ANTENNA, ANTHEIGHT, POWER,
// CLUB, RULES (TESKALO or IARU, written once chosen), and XVTR<band> per band
// with a transverter: the band's nominal frequency in whole MHz and the local
// oscillator in MHz, RF = rig + LO (XVTR10368=10224). Keys of a later version
// are kept. The value is everything after the
// first "=", CP437 as typed, cut to its field's length.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/log_settings.h"
#include "platform/files/files.h"

namespace teskalo {

// A transverter's LO as written: MHz, up to six decimals ("10224", "1152.5");
// none for any other text.
std::optional<int64_t> TransverterLoFromMHz(const std::string& text);
// The LO in Hz as written back, without trailing zeros: "10224".
std::string TransverterLoMHzText(int64_t hz);

std::string SettingsFileName(const std::string& logName);
// The file's lines for the settings (without line ends).
std::vector<std::string> SettingsFileLines(const LogSettings& settings);

struct LogSettingsLoad {
    LogSettings Settings;
    // One text per damaged line, naming the file and the line, for the caller to show.
    std::vector<std::string> Messages;
};
// Reads the file; a missing file gives the defaults, a damaged line is skipped
// with a message. A failing read throws as every file operation does.
LogSettingsLoad ReadLogSettings(const Files& files, const std::string& logName);
// Rewrites the file whole and atomically. A log that has no file and only the
// defaults gets none, so a log that never uses these settings keeps its files.
void SaveLogSettings(const Files& files, const std::string& logName, const LogSettings& settings);

}  // namespace teskalo
