// Where the mix goes: a sound device, a WAV file, a test's buffer. The engine's audio system
// hands each frame's samples (mono, 16-bit, at its mixing rate) to every output it has, on the
// main thread. A platform supplies a device by implementing this (desktop: OpenAL, in the
// window module; see openal_output.h); a run with no output mixes nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audio {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// Takes the next `count` samples. Called once per frame with that frame's share.
    virtual void Write(const int16_t* samples, size_t count) = 0;
};

}  // namespace platform::audio
