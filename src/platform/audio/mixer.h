// The mixer: sound voices on the effects bus and one music stream on the music bus, summed at
// a fixed output rate into mono 16-bit samples. Each bus has a volume (changes ramp over one
// block, so a slider never clicks), and a limiter after the sum keeps every sample inside full
// scale however many voices play. Pure computation on the caller's thread: no device, no clock,
// no allocation while mixing, so the same calls give the same samples on every run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace platform::audio {

enum class Bus { Effects = 0, Music = 1 };

class Mixer {
  public:
    /// Voices playing at once; a new one past this replaces the oldest.
    static constexpr int kMaxVoices = 48;
    /// The limiter's ceiling (about -0.2 dBFS) and its release time.
    static constexpr float kCeiling = 0.977f;
    static constexpr float kReleaseSeconds = 0.15f;

    explicit Mixer(int sampleRate = 48000);

    int sampleRate() const { return rate_; }
    /// A voice id not yet used (never 0), for a Play that starts later.
    uint32_t NewId();
    /// Starts `clip` (kept alive by the mixer while it plays) on the effects bus; returns the
    /// voice's id (`id`, or a new one when 0), or 0 for an empty clip. `pitch` scales the
    /// playback rate.
    uint32_t Play(std::shared_ptr<const SoundClip> clip, float volume = 1, float pitch = 1,
                  bool loop = false, uint32_t id = 0);
    void Stop(uint32_t voice);
    bool IsPlaying(uint32_t voice) const;
    int PlayingVoices() const;

    /// Makes `clip` the music, looping. The same clip already playing goes on undisturbed;
    /// another one fades out over a short ramp while the new one starts.
    void PlayMusic(std::shared_ptr<const SoundClip> clip, float volume = 1);
    void StopMusic();
    const SoundClip* music() const { return music_[0].clip.get(); }

    void SetBusVolume(Bus bus, float volume);
    float BusVolume(Bus bus) const { return busTarget_[static_cast<int>(bus)]; }

    /// Mixes the next `count` samples into `out`.
    void Mix(int16_t* out, size_t count);
    /// The limiter's gain now (1 when it is not reducing).
    float limiterGain() const { return limiterGain_; }

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        uint64_t position = 0;  // 32.32 fixed point, in the clip's samples
        uint64_t step = 0;
        float gain = 1;
        float fade = 0;  // per-sample gain decrement of a fading music track, else 0
        bool loop = false;
        uint32_t id = 0;
        uint64_t started = 0;  // play order, to find the oldest
    };
    static constexpr size_t kBlock = 256;

    uint64_t StepFor(const SoundClip& clip, float pitch) const;
    /// Adds `count` samples of `v` times `gain` into `acc`; false when the voice ended.
    static bool Render(Voice& v, float* acc, size_t count, float gain0, float gain1);
    void MixBlock(int16_t* out, size_t count);

    int rate_;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<Voice, 2> music_{};  // [0] playing, [1] fading out
    std::array<float, 2> busTarget_{1, 1};
    std::array<float, 2> busGain_{1, 1};
    std::array<float, kBlock> effects_{};
    std::array<float, kBlock> musicBuf_{};
    float limiterGain_ = 1;
    float release_;
    uint32_t nextId_ = 1;
    uint64_t plays_ = 0;
};

}  // namespace platform::audio
