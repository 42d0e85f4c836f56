// --audio-out: the mix written as a mono 16-bit PCM WAV file, sample for sample as mixed. The
// header's sizes are set when the file is closed; a write that fails (a full disk) is
// remembered and reported by Close, the run itself goes on.
#pragma once

#include <cstdio>
#include <string>

#include "platform/audio/audio_output.h"

namespace platform::audio {

class WavWriter : public AudioOutput {
  public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter() override;

    /// Creates (or truncates) the file; false when it cannot be opened for writing.
    bool Open(const std::string& path, int sampleRate);
    void Write(const int16_t* samples, size_t count) override;
    /// Completes the header and closes; false when any write failed.
    bool Close();
    size_t samplesWritten() const { return samples_; }

  private:
    void WriteHeader(size_t samples);
    std::FILE* file_ = nullptr;
    int rate_ = 0;
    size_t samples_ = 0;
    bool failed_ = false;
};

}  // namespace platform::audio
