/*
 * Converts between the bytes of a sound file and a mono 16-bit clip, with libsndfile handling the
 * formats. Its five callbacks work on a MemoryFile instead of a descriptor, sharing one position
 * for reads and writes. Decoding checks the header, then reads chunks and averages the channels;
 * encoding lets the string grow as the library writes. The MemoryFile is a local of each function,
 * so the handle is closed before it goes away.
 */
#include "platform/keyport/voice_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace teskalo {
namespace {

// libsndfile's virtual I/O on a text of bytes, read from or written to.
struct MemoryFile {
    std::string Bytes;
    sf_count_t Position = 0;
};

MemoryFile& Of(void* user) {
    return *static_cast<MemoryFile*>(user);
}

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(Of(user).Bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& f = Of(user);
    const sf_count_t base = whence == SEEK_CUR   ? f.Position
                            : whence == SEEK_END ? static_cast<sf_count_t>(f.Bytes.size())
                                                 : 0;
    // Held at 0 below but not at the end: past the end, Read gives 0 bytes and Write fills the gap
    // with zeros.
    f.Position = std::max<sf_count_t>(0, base + offset);
    return f.Position;
}

sf_count_t Read(void* ptr, sf_count_t count, void* user) {
    MemoryFile& f = Of(user);
    const auto size = static_cast<sf_count_t>(f.Bytes.size());
    // With 100 bytes and position 90, a request for 20 gives 10; a position past the end gives 0.
    const sf_count_t n = std::clamp<sf_count_t>(size - f.Position, 0, count);
    if (n > 0) std::memcpy(ptr, f.Bytes.data() + f.Position, static_cast<size_t>(n));
    f.Position += n;
    return n;
}

sf_count_t Write(const void* ptr, sf_count_t count, void* user) {
    MemoryFile& f = Of(user);
    const auto end = static_cast<size_t>(f.Position + count);
    // Grows only, so rewriting a header at the front keeps the sound behind it.
    if (f.Bytes.size() < end) f.Bytes.resize(end);
    std::memcpy(f.Bytes.data() + f.Position, ptr, static_cast<size_t>(count));
    f.Position += count;
    return count;
}

sf_count_t Tell(void* user) {
    return Of(user).Position;
}

SF_VIRTUAL_IO MemoryIo() {
    return SF_VIRTUAL_IO{Length, Seek, Read, Write, Tell};
}

// Longer than any message an operator records: ten minutes at 48 kHz.
constexpr sf_count_t kMaxFrames = 48000 * 600;
// Read a piece at a time: the length in a header is only a claim (a 42-byte
// file can announce ten minutes of eight channels), so what is kept grows
// with the sound actually decoded.
constexpr sf_count_t kChunkFrames = 4096;

}  // namespace

// The error text is set only when no clip is returned.
std::optional<VoiceClip> DecodeVoiceClip(const std::string& bytes, std::string& error) {
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) {
        // No handle exists after a failed open; a null one asks the library for that failure's
        // text.
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    std::optional<VoiceClip> clip;
    if (info.channels < 1 || info.samplerate < 1000 || info.samplerate > 192000) {
        error = "not a sound this program plays";
    } else if (info.frames < 1 || info.frames > kMaxFrames) {
        error = info.frames < 1 ? "no sound in it" : "longer than ten minutes";
    } else {
        const auto channels = static_cast<size_t>(info.channels);
        std::vector<int> frames(static_cast<size_t>(kChunkFrames) * channels);
        clip.emplace();
        clip->Rate = info.samplerate;
        for (;;) {
            // Counts frames, not single samples, so the buffer holds 4096 times the channel count.
            const sf_count_t got = sf_readf_int(sf, frames.data(), kChunkFrames);
            if (got <= 0) break;
            // Full-scale int samples: the top 16 bits, the channels averaged.
            for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
                int64_t sum = 0;
                // Stereo samples 32767 and 0 give 32767 / 2 = 16383. An average cannot leave the
                // 16-bit range.
                for (size_t c = 0; c < channels; ++c) sum += frames[i * channels + c] >> 16;
                clip->Samples.push_back(static_cast<int16_t>(sum / static_cast<int64_t>(channels)));
            }
            // The header's count ends the loop here; a file that runs short ends it above and
            // keeps what was decoded.
            if (static_cast<sf_count_t>(clip->Samples.size()) >= info.frames) break;
        }
        // A header can announce frames where none decode; that is reported as an error, not
        // returned as an empty clip.
        if (clip->Samples.empty()) {
            clip.reset();
            error = "no sound in it";
        }
    }
    sf_close(sf);
    return clip;
}

std::string EncodeWav(const VoiceClip& clip) {
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryIo();
    SF_INFO info{};
    info.samplerate = clip.Rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) return {};
    sf_writef_short(sf, clip.Samples.data(), static_cast<sf_count_t>(clip.Samples.size()));
    // Closing completes the header with the final sizes, so the bytes are taken only afterwards.
    sf_close(sf);
    return file.Bytes;
}

}  // namespace teskalo
