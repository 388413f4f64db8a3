// Any input from the terminal library: the bytes are read as a stream of
// characters, key names, sequences and timeouts and decoded as the keyboard
// does; the decoding functions also get the raw bytes. Nothing may crash or
// hang.
//
// Stream: 0xF0 a timeout; 0xF1 n bytes: a key name of n bytes; 0xF2 n bytes:
// a sequence; 0xF3 b1 b2 b3: a character of up to 24 bits; 0x80..0xEF b: a
// character (byte - 0x80) * 256 + b; any other byte: that character.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/key_decoder.h"

namespace {

class FuzzInput : public teskalo::TermInputSource {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return pos_ >= size_; }

    teskalo::TermInput Next(int) override {
        using Kind = teskalo::TermInput::Kind;
        teskalo::TermInput in;
        if (Done()) return in;
        const uint8_t b = data_[pos_++];
        if (b == 0xF0) return in;
        if (b == 0xF1 || b == 0xF2) {
            in.Type = b == 0xF1 ? Kind::KeyName : Kind::Sequence;
            const size_t n = std::min<size_t>(Byte(), size_ - pos_);
            in.Text.assign(reinterpret_cast<const char*>(data_ + pos_), n);
            pos_ += n;
            return in;
        }
        in.Type = Kind::Char;
        if (b == 0xF3)
            in.Char = static_cast<char32_t>(Byte() << 16 | Byte() << 8 | Byte());
        else if (b >= 0x80)
            in.Char = static_cast<char32_t>((b - 0x80) << 8 | Byte());
        else
            in.Char = b;
        return in;
    }

  private:
    unsigned Byte() { return Done() ? 0 : data_[pos_++]; }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    teskalo::DecodeSequence(raw);
    teskalo::DecodeKeyName(raw);
    for (size_t i = 0; i + 4 <= size; i += 4)
        teskalo::DecodeChar(static_cast<char32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 |
                                                  data[i + 3] << 24));
    FuzzInput input(data, size);
    teskalo::KeyReader reader(input);
    // Every read takes at least one input, so this ends.
    while (!input.Done()) reader.Read(0);
    return 0;
}
