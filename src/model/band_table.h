#pragma once
// The fixed tables of the ten bands and the four modes, indexed from 1.

#include <array>
#include <cstdint>
#include <string>

#include "net/band_log_shape.h"

namespace teskalo {

struct BandInfo {
    const char* FileExt;   // band log extension, "50 " with its trailing blank
    const char* BandName;  // six characters
    const char* FreqText;  // MHz, seven characters
    const char* PrintExt;  // print log extension
    int16_t SquareBonus;
    uint8_t PointFactor;
};

struct ModeInfo {
    const char* ModeName;  // three characters, trailing blank included
    const char* DefaultRst;
    const char* AuroraRst;
};

inline constexpr int kModeCount = 4;

// BandTable(1) ... BandTable(10).
const BandInfo& BandTable(int band);
// ModeTable(1) ... ModeTable(4): SSB, CW, AM, FM.
const ModeInfo& ModeTable(int mode);

// The band label a contact carries: the first four characters of BandName.
std::string BandLabel(int band);
// The band whose label is `label` ("144M", "1.3G"), or 0 when none has it.
int BandOfLabel(const std::string& label);
// The index of the mode whose ModeName equals `mode`, or 0 when none does.
int ModeIndex(const std::string& mode);
// The band whose edges hold `hz` (edges included), or 0 outside all ten.
int BandOfFrequency(int64_t hz);
// Bands 4..10 share one band log file.
inline bool IsMicrowaveBand(int band) {
    return band >= 4;
}

}  // namespace teskalo
