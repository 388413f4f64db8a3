// Any bytes from the terminal, with timeouts and resizes between them, read as
// the keyboard reads them in a UTF-8 or a single-byte locale, with and without
// 8-bit Meta; the table lookups also get the raw bytes. Nothing may crash or
// hang.
//
// Input: the first byte chooses the character set (bit 0: single-byte
// Latin-1, bit 1: 8-bit Meta). Then 0xFE is a timeout, 0xFD a resize, 0xFC b
// the byte b; any other byte is that byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/keys/key_decoder.h"
#include "platform/keys/key_reader.h"

namespace {

class FuzzInput : public teskalo::TermInputSource {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }

    teskalo::TermInput Next(int) override {
        using Kind = teskalo::TermInput::Kind;
        teskalo::TermInput in;
        if (Done()) return in;
        uint8_t b = data_[pos_++];
        if (b == 0xFE) return in;
        if (b == 0xFD) {
            in.Type = Kind::Resize;
            return in;
        }
        if (b == 0xFC && !Done()) b = data_[pos_++];
        in.Type = Kind::Byte;
        in.Byte = b;
        return in;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

teskalo::TermCharset CharsetOf(uint8_t choice) {
    teskalo::TermCharset charset;
    charset.Utf8 = (choice & 1) == 0;
    if (!charset.Utf8)
        for (int b = 0; b < 256; ++b)
            charset.Bytes[static_cast<size_t>(b)] = (b >= 0x80 && b < 0xA0) ? 0 : char32_t(b);
    charset.Meta8 = (choice & 2) != 0;
    return charset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    teskalo::DecodeSequence(raw);
    teskalo::DecodeKeyName(raw);
    for (size_t i = 0; i + 4 <= size; i += 4)
        teskalo::DecodeChar(static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                                  static_cast<uint32_t>(data[i + 3]) << 24));
    if (size == 0) return 0;
    FuzzInput input(data + 1, size - 1);
    teskalo::KeyReader reader(input, CharsetOf(data[0]));
    // Every read takes at least one input, so this ends.
    while (!input.Done()) reader.Read(0);
    return 0;
}
