#pragma once
// A voice message in memory: mono 16-bit samples at the file's rate. The
// bytes of a sound file are decoded and encoded here, in memory, with
// libsndfile; reading and writing the file itself is the caller's, through
// the files seam, so that a recording is written all or nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace teskalo {

struct VoiceClip {
    int Rate = 0;  // frames per second
    std::vector<int16_t> Samples;
    bool operator==(const VoiceClip&) const = default;
};

// The sound file's samples, several channels mixed to one; none, and the
// reason in `error`, when libsndfile cannot read it or it holds no sound.
std::optional<VoiceClip> DecodeVoiceClip(const std::string& bytes, std::string& error);
// The clip as a 16-bit PCM WAV file.
std::string EncodeWav(const VoiceClip& clip);

}  // namespace teskalo
