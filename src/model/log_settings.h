#pragma once
// The settings the 21-line parameter file has no line for: the received-number
// field and what the contest-entry dialogs ask (EDI, and where they ask the
// same, REPORT and PRINTLOG).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/band_table.h"

namespace teskalo {

inline constexpr size_t kDetailTextLength = 35;
inline constexpr size_t kPowerTextLength = 4;

struct ContestDetails {
    std::string ContestName;    // <= 35, also REPORT and PRINTLOG
    std::string Section;        // <= 35, the category as the contest names it
    std::string TxRx;           // <= 35, also REPORT and PRINTLOG
    std::string Antenna;        // <= 35, also REPORT and PRINTLOG
    std::string AntennaHeight;  // <= 35, metres "above ground;above sea level"
    std::string Power;          // <= 4, watts, also PRINTLOG
    std::string Club;           // <= 35
    bool operator==(const ContestDetails&) const = default;
};

// The contest's scoring rules (scoring/contest_rules.h holds what each says).
enum class RuleSetId : uint8_t { Teskalo, Iaru };

struct LogSettings {
    bool SerialOn = false;
    ContestDetails Details;
    // [band]: the local oscillator of the band's transverter in Hz (RF = rig +
    // LO), 0 for none. NAME.SET holds it as XVTR<nominal MHz>=<LO MHz>.
    std::array<int64_t, kBandCount + 1> TransverterLoHz{};
    // Lines of a later version, kept in the order read so that a rewrite keeps them.
    std::vector<std::pair<std::string, std::string>> OtherLines;
    // As the RULES line names them; none: the log's own (TESKALO), and no line written.
    std::optional<RuleSetId> Rules = std::nullopt;
    bool operator==(const LogSettings&) const = default;
};

}  // namespace teskalo
