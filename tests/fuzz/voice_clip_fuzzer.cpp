// Any bytes as a voice message file: decoded or refused with a reason, never
// a crash nor memory beyond the sound actually in it; what decodes is written
// as WAV and must read back the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keyport/voice_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace teskalo;
    std::string error;
    const auto clip =
        DecodeVoiceClip(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!clip) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const auto back = DecodeVoiceClip(EncodeWav(*clip), error);
    if (!back || !(*back == *clip)) __builtin_trap();
    return 0;
}
