// A sound as the mixer plays it: mono samples in -1..1 at the clip's own rate. Decoded from a
// WAV file (our own reader: 8-, 16- and 24-bit integer or 32-bit float PCM, any channel count,
// mixed down to mono) or an OGG Vorbis file (stb_vorbis; its first channel), the same on
// every target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

struct SoundClip {
    int sampleRate = 0;
    std::vector<float> samples;
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

/// Decodes a RIFF/WAVE file's bytes; false with `error` (without the file name) when it is
/// not one this reader takes or is cut short.
bool DecodeWav(std::string_view bytes, SoundClip& clip, std::string& error);
/// Decodes an OGG Vorbis file's bytes; false with `error` when it is damaged.
bool DecodeOgg(std::string_view bytes, SoundClip& clip, std::string& error);
/// Picks the decoder by the bytes' signature ("RIFF" or "OggS").
bool DecodeSound(std::string_view bytes, SoundClip& clip, std::string& error);

/// The longest sound taken (a music track is well under it): a file that claims more is
/// damaged, and decoding it would only exhaust memory.
inline constexpr double kLongestSoundSeconds = 600;

}  // namespace platform::audio
