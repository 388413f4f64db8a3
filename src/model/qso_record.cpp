/*
 * Converts a contact between its struct and the byte image of the band log, in both directions.
 * Writing and reading each move one cursor through the fields, so the order of the calls is the
 * layout, and both lists must keep the same order. The compile-time sum of field sizes catches a
 * changed width, but not two fields of equal size swapped.
 */
#include "model/qso_record.h"

#include <cstring>

#include "platform/term/console.h"

namespace teskalo {

namespace {

template <size_t N>
void Put(uint8_t*& out, const PString<N>& s) {
    *out++ = s.Length;
    // All N bytes go out, leftovers after the length included, so a record read and written back
    // keeps its bytes.
    std::memcpy(out, s.Chars.data(), N);
    out += N;
}

template <size_t N>
void Take(const uint8_t*& in, PString<N>& s) {
    // Taken as found, even above N; PString limits it to N whenever the text is read.
    s.Length = *in++;
    std::memcpy(s.Chars.data(), in, N);
    in += N;
}

void PutInt16(uint8_t*& out, int16_t v) {
    auto u = static_cast<uint16_t>(v);
    *out++ = static_cast<uint8_t>(u & 0xFF);
    *out++ = static_cast<uint8_t>(u >> 8);
}

int16_t TakeInt16(const uint8_t*& in) {
    // Low byte first: 2C 01 gives 0x012C = 300, FF FF gives -1.
    auto u = static_cast<uint16_t>(in[0] | (in[1] << 8));
    in += 2;
    return static_cast<int16_t>(u);
}

template <size_t N>
constexpr size_t FieldBytes(const PString<N>&) {
    return 1 + N;
}
constexpr size_t FieldBytes(int16_t) {
    return 2;
}

// A wider field would make SerializeQso write past the end of the record.
constexpr size_t LaidOutBytes(const QsoRecord& r) {
    return FieldBytes(r.Number) + FieldBytes(r.Date) + FieldBytes(r.Time) + FieldBytes(r.Call) +
           FieldBytes(r.RstSent) + FieldBytes(r.RstRcvd) + FieldBytes(r.Band) + FieldBytes(r.Mode) +
           FieldBytes(r.Loc) + FieldBytes(r.Points) + FieldBytes(r.Bonus);
}
static_assert(LaidOutBytes(QsoRecord{}) == kQsoRecordSize);

}  // namespace

RecordBytes SerializeQso(const QsoRecord& r) {
    RecordBytes bytes{};
    uint8_t* out = bytes.data();
    Put(out, r.Number);
    Put(out, r.Date);
    Put(out, r.Time);
    Put(out, r.Call);
    Put(out, r.RstSent);
    Put(out, r.RstRcvd);
    Put(out, r.Band);
    Put(out, r.Mode);
    Put(out, r.Loc);
    PutInt16(out, r.Points);
    PutInt16(out, r.Bonus);
    return bytes;
}

// The caller must supply kQsoRecordSize readable bytes; no length is checked here.
QsoRecord DeserializeQso(const uint8_t* in) {
    QsoRecord r;
    Take(in, r.Number);
    Take(in, r.Date);
    Take(in, r.Time);
    Take(in, r.Call);
    Take(in, r.RstSent);
    Take(in, r.RstRcvd);
    Take(in, r.Band);
    Take(in, r.Mode);
    Take(in, r.Loc);
    r.Points = TakeInt16(in);
    r.Bonus = TakeInt16(in);
    return r;
}

std::string NumberText(int slot) {
    return PadNumber(slot, 4);
}

QsoRecord EmptyNumberedRecord(int slot) {
    QsoRecord r;
    r.Number = NumberText(slot);
    return r;
}

}  // namespace teskalo
