#pragma once
// One contact, 56 bytes in the band log file:
//   0 Number[4]  5 Date[6]  12 Time[4]  17 Call[10]  28 RstSent[3]  32 RstRcvd[3]
//  36 Band[4]   41 Mode[3]  45 Loc[6]   52 Points (int16 LE)  54 Bonus (int16 LE)
// Text fields are length-prefixed; an empty record is 56 zero bytes.

#include <array>
#include <cstdint>
#include <string>

#include "model/pstring.h"
#include "net/band_log_shape.h"

namespace teskalo {

struct QsoRecord {
    PString<4> Number;
    PString<6> Date;
    PString<4> Time;
    PString<10> Call;
    PString<3> RstSent;
    PString<3> RstRcvd;
    PString<4> Band;
    PString<3> Mode;
    PString<6> Loc;
    int16_t Points = 0;
    int16_t Bonus = 0;
};

using RecordBytes = std::array<uint8_t, kQsoRecordSize>;

RecordBytes SerializeQso(const QsoRecord& record);
QsoRecord DeserializeQso(const uint8_t* bytes);

// An empty record whose Number is its slot index, right-aligned in four places.
QsoRecord EmptyNumberedRecord(int slot);
std::string NumberText(int slot);

}  // namespace teskalo
