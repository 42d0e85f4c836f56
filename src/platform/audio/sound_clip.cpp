/*
 * Turns the bytes of a sound file into mono float samples and their rate. DecodeSound looks at the
 * first four bytes and hands over to DecodeWav or DecodeOgg. The WAV path walks the file's chunks,
 * takes the sample layout from the format chunk and averages the channels through SampleAt, while
 * the OGG path leaves the decoding to stb_vorbis. Both check the playing time against
 * kLongestSoundSeconds before they size the sample vector, and nothing is kept between calls.
 */
#include "platform/audio/sound_clip.h"

#include <cstring>
#include <limits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform::audio {

namespace {

// Builds the value byte by byte, so the machine's byte order and the pointer's alignment don't
// matter. The top byte is made unsigned first, because 128 or more shifted by 24 would reach an
// int's sign bit.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

// Integers are divided by half their range, so the lowest value gives exactly -1 and the highest
// just under 1: in 16 bits, -32768 becomes -1 and 32767 about 0.99997. The caller must have
// checked the format, as float input is taken to be four bytes wide.
float SampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        return f == f ? f : 0.0f;  // NaN plays as silence
    }
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(Le16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of a 32-bit word, and the shift back down carries the
            // sign along: FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) |
                                             (static_cast<uint32_t>(p[2]) << 24)) >>
                        8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return 0.0f;
    }
}

}  // namespace

bool DecodeWav(std::string_view bytes, SoundClip& clip, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        const size_t length = Le32(chunk + 4);
        const size_t body = pos + 8;
        // Written as a subtraction because body is at most size here, whereas body + length could
        // wrap where size_t has 32 bits.
        if (length > size - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = Le16(data + body);
            channels = Le16(data + body + 2);
            rate = Le32(data + body + 4);
            bits = Le16(data + body + 14);
            // The length test keeps this read inside the chunk. A shorter extensible chunk keeps
            // 0xFFFE and is refused at the data chunk.
            if (format == kFormatExtensible && length >= 26)
                format = Le16(data + body + 24);  // the sub-format's first two bytes
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            const bool isFloat = format == kFormatFloat;
            if (!((format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24)) ||
                  (isFloat && bits == 32))) {
                error = "unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits";
                return false;
            }
            if (channels == 0 || rate < 1000 || rate > 384000) {
                error = "bad channel count or sample rate";
                return false;
            }
            // Cannot be zero: the checks above leave at least one channel and at least 8 bits.
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // Only whole frames count: 10 data bytes of 16-bit stereo make 2 frames, and the last
            // 2 bytes are ignored.
            const size_t frames = length / frameBytes;
            if (static_cast<double>(frames) / rate > kLongestSoundSeconds) {
                error =
                    "longer than " + std::to_string(static_cast<int>(kLongestSoundSeconds)) + " s";
                return false;
            }
            // The clip is first touched here, so a failed WAV decode leaves it as it was.
            clip.sampleRate = static_cast<int>(rate);
            clip.samples.assign(frames, 0.0f);
            const unsigned char* p = data + body;
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0;
                for (uint16_t c = 0; c < channels; ++c, p += bits / 8)
                    sum += SampleAt(p, bits, isFloat);
                clip.samples[f] = sum / channels;
            }
            return true;
        }
        pos = body + length + (length & 1);  // chunks are padded to an even length
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool DecodeOgg(std::string_view bytes, SoundClip& clip, std::string& error) {
    // stb_vorbis takes the length as an int.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too large";
        return false;
    }
    int failure = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &failure, nullptr);
    if (!v) {
        error = "not a readable OGG Vorbis file (decoder error " + std::to_string(failure) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned length = stb_vorbis_stream_length_in_samples(v);
    if (info.channels <= 0 || info.sample_rate < 1000 || length == 0 ||
        static_cast<double>(length) / info.sample_rate > kLongestSoundSeconds) {
        stb_vorbis_close(v);
        error = "an OGG Vorbis stream of no or implausible length";
        return false;
    }
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.samples.assign(length, 0.0f);
    size_t done = 0;
    // One call may deliver fewer samples than asked for, so the loop runs until the announced
    // length is reached. A result of zero ends it early and is reported below; the clip is already
    // resized by then, so it is usable only after a true return.
    while (done < length) {
        int n = stb_vorbis_get_samples_float_interleaved(v, 1, clip.samples.data() + done,
                                                         static_cast<int>(length - done));
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    stb_vorbis_close(v);
    if (done < length) {
        error = "the OGG Vorbis stream is cut short (" + std::to_string(done) + " of " +
                std::to_string(length) + " samples)";
        return false;
    }
    return true;
}

bool DecodeSound(std::string_view bytes, SoundClip& clip, std::string& error) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF")
        return DecodeWav(bytes, clip, error);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS")
        return DecodeOgg(bytes, clip, error);
    error = "neither a WAV nor an OGG Vorbis file";
    return false;
}

}  // namespace platform::audio
