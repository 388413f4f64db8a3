/*
 * Holds the constant band and mode data and maps labels, frequencies and mode names back to
 * numbers counted from 1. Row i of kBands and of kEdges both describe band i + 1, so the two must
 * keep the same order. The reverse searches return 0 for no match, which the table accessors
 * reject.
 */
#include "model/band_table.h"

namespace teskalo {

namespace {

constexpr std::array<BandInfo, kBandCount> kBands{{
    {"50 ", "50 MHz", "00050.0", "6M", 500, 1},
    {"144", "144MHz", "00144.0", "2M", 500, 1},
    {"432", "432MHz", "00432.0", "70C", 300, 1},
    {"~MI", "1.3GHz", "01296.0", "MIC", 100, 1},
    {"~MI", "2.3GHz", "02320.0", "MIC", 100, 2},
    {"~MI", "3.4GHz", "03400.0", "MIC", 100, 2},
    {"~MI", "5.7GHz", "05668.0", "MIC", 100, 3},
    {"~MI", "10 GHz", "10368.0", "MIC", 100, 4},
    {"~MI", "24 GHz", "24048.0", "MIC", 100, 5},
    {"~MI", "47 GHz", "47000.0", "MIC", 100, 6},
}};

constexpr std::array<ModeInfo, kModeCount> kModes{{
    {"SSB", "59 ", "59A"},
    {"CW ", "599", "59A"},
    {"AM ", "59 ", "59A"},
    {"FM ", "59 ", "59A"},
}};

// The amateur allocations of the ten bands, in MHz.
struct BandEdges {
    int64_t LowMHz, HighMHz;
};
constexpr std::array<BandEdges, kBandCount> kEdges{{
    {50, 54},
    {144, 148},
    {430, 440},
    {1240, 1300},
    {2300, 2450},
    {3400, 3475},
    {5650, 5850},
    {10000, 10500},
    {24000, 24250},
    {47000, 47200},
}};
// A band count raised without a row for the new band would leave it all zeros.
static_assert(kBands.back().FileExt != nullptr && kEdges.back().HighMHz != 0);

}  // namespace

// Band 0 wraps to a huge index, so at() throws std::out_of_range for it just as for 11.
const BandInfo& BandTable(int band) {
    return kBands.at(static_cast<size_t>(band - 1));
}
const ModeInfo& ModeTable(int mode) {
    return kModes.at(static_cast<size_t>(mode - 1));
}

// Cuts "144MHz" to "144M" and "50 MHz" to "50 M", inner blank kept; the ten results must stay
// distinct for BandOfLabel.
std::string BandLabel(int band) {
    return std::string(BandTable(band).BandName).substr(0, 4);
}

int BandOfLabel(const std::string& label) {
    for (int band = 1; band <= kBandCount; ++band)
        if (label == BandLabel(band)) return band;
    return 0;
}

int BandOfFrequency(int64_t hz) {
    // 64-bit, since 47200 MHz is 47200000000 Hz.
    constexpr int64_t kHzPerMHz = 1000000;
    for (int i = 0; i < kBandCount; ++i)
        if (hz >= kEdges[i].LowMHz * kHzPerMHz && hz <= kEdges[i].HighMHz * kHzPerMHz) return i + 1;
    return 0;
}

// Compares whole names, so "CW " gives 2 but "CW" gives 0.
int ModeIndex(const std::string& mode) {
    for (int i = 1; i <= kModeCount; ++i)
        if (mode == ModeTable(i).ModeName) return i;
    return 0;
}

}  // namespace teskalo
