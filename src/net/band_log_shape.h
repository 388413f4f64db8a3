#pragma once
// Two facts of the band logs, named once here, the lowest layer that needs
// them: the network carries a contact's band index and its band log record
// as they are, and the model's band table and record are built to them.

#include <cstddef>

namespace teskalo {

// Bands 1..kBandCount, 50 MHz to 47 GHz (the model's BandTable).
inline constexpr int kBandCount = 10;
// Bytes of one contact in a band log file, and of the record a position sends.
inline constexpr size_t kQsoRecordSize = 56;

}  // namespace teskalo
