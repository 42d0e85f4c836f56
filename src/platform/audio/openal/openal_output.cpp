#include "platform/audio/openal/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::audio {

namespace {

/// A stream of small buffers: the mix of each frame is cut into chunks of about 20 ms and
/// queued on one source. When the queue runs dry (a stall) the source is started again; when
/// it is full (the device runs slow) a chunk is dropped rather than let the delay grow.
class OpenAlOutput : public AudioOutput {
  public:
    static constexpr int kBuffers = 8;
    static constexpr int kStartAfter = 2;  // chunks queued before the source first plays

    ~OpenAlOutput() override {
        if (context_) {
            alcMakeContextCurrent(context_);
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
            alDeleteBuffers(kBuffers, buffers_.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_)
            alcCloseDevice(device_);
    }

    bool Open(int rate, std::string& error) {
        rate_ = rate;
        chunk_ = static_cast<size_t>(rate / 50);
        staging_.reserve(chunk_);
        device_ = alcOpenDevice(nullptr);
        if (!device_) {
            error = "no sound device (OpenAL could not open one)";
            return false;
        }
        context_ = alcCreateContext(device_, nullptr);
        if (!context_ || !alcMakeContextCurrent(context_)) {
            error = "no sound: OpenAL could not make a context on its device";
            return false;
        }
        alGetError();
        alGenSources(1, &source_);
        alGenBuffers(kBuffers, buffers_.data());
        if (alGetError() != AL_NO_ERROR) {
            error = "no sound: OpenAL could not make its source and buffers";
            return false;
        }
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        for (ALuint b : buffers_)
            free_.push_back(b);
        return true;
    }

    void Write(const int16_t* samples, size_t count) override {
        while (count > 0) {
            size_t n = std::min(count, chunk_ - staging_.size());
            staging_.insert(staging_.end(), samples, samples + n);
            samples += n;
            count -= n;
            if (staging_.size() == chunk_) {
                Queue();
                staging_.clear();
            }
        }
    }

  private:
    void Queue() {
        alcMakeContextCurrent(context_);
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            free_.push_back(b);
        }
        if (free_.empty())
            return;  // the device is behind: drop this chunk
        ALuint b = free_.back();
        free_.pop_back();
        alBufferData(b, AL_FORMAT_MONO16, staging_.data(),
                     static_cast<ALsizei>(staging_.size() * sizeof(int16_t)), rate_);
        alSourceQueueBuffers(source_, 1, &b);
        ALint state = 0, queued = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING && queued >= kStartAfter)
            alSourcePlay(source_);
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint source_ = 0;
    std::array<ALuint, kBuffers> buffers_{};
    std::vector<ALuint> free_;
    std::vector<int16_t> staging_;
    size_t chunk_ = 960;
    int rate_ = 48000;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenOpenAlOutput(int sampleRate, std::string& error) {
    // Opening tries the sound servers and drivers in turn, and they print their failures
    // ("AL lib: (EE) ...", "ALSA lib ...") beside our one line: while it opens, standard error
    // goes nowhere, unless the user asked for the library's log (ALSOFT_LOGLEVEL).
    const bool quiet = std::getenv("ALSOFT_LOGLEVEL") == nullptr;
    int saved = -1;
    if (quiet) {
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    auto out = std::make_unique<OpenAlOutput>();
    bool opened = out->Open(sampleRate, error);
    if (saved >= 0) {
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    if (!opened)
        return nullptr;
    return out;
}

}  // namespace platform::audio
