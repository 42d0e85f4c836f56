// The engine's sound: the mixer, the sounds it has loaded (each file once per engine), the
// outputs the mix goes to, and the player's sound settings. A sound starts at the sample of the
// moment it was asked for (the frame's unscaled time): each frame, after the cameras, the mix
// is advanced to the frame's time, each new sound joining at its own sample, and handed to the
// outputs.
// The samples therefore depend only on the frames' times and the calls made, never on a
// device or the wall clock, and a run with no output mixes nothing at all.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/engine.h"

namespace platform::audio {

/// The mixing rate of every output.
inline constexpr int kMixRate = 48000;
/// The largest sound file read.
inline constexpr size_t kSoundFileLimit = size_t{32} << 20;

/// What the player chose: effects and music on or off, and one volume for both.
struct SoundSettings {
    bool sound = true;
    bool music = true;
    float volume = 1;
};

class AudioSystem : public EngineSystem {
  public:
    AudioSystem();
    /// The current engine's.
    static AudioSystem& Get();

    /// The sound at `relativePath` below the assets folder, read and decoded once; null with
    /// `error` naming the file when it is missing, outside the assets folder or damaged.
    std::shared_ptr<const SoundClip> Load(const std::string& relativePath, std::string& error);

    /// Starts an effect at this frame's moment; its id for Stop (0 when nothing plays).
    uint32_t Play(const std::shared_ptr<const SoundClip>& clip, float volume = 1, float pitch = 1,
                  bool loop = false);
    void Stop(uint32_t voice);
    /// Makes `clip` the looping music from this frame on (the same one goes on undisturbed);
    /// the request's id for Cancel.
    uint32_t PlayMusic(const std::shared_ptr<const SoundClip>& clip, float volume = 1);
    void StopMusic();
    /// Withdraws a Play or PlayMusic of this frame that has not started yet.
    void Cancel(uint32_t request);

    /// A run of plays of one sound close together (a streak of pickups): how many came
    /// before this one within `window` seconds of each other, up to `max`. Counts this play.
    int Streak(const std::string& key, float window, int max);

    /// Told of each sound read through Load as it joins the mix: its file below the assets folder
    /// and whether it is the music (a page lists them for whoever drives it). One at a time; null
    /// for none.
    using StartListener = std::function<void(const std::string& path, bool music)>;
    void SetStartListener(StartListener listener) { startListener_ = std::move(listener); }

    void Apply(const SoundSettings& s);
    const SoundSettings& settings() const { return settings_; }

    /// Adds an output (not owned; remove it before it goes). The first one starts the mix at
    /// the current moment.
    void AddOutput(AudioOutput* output);
    void RemoveOutput(AudioOutput* output);
    bool mixing() const { return !outputs_.empty(); }

    Mixer& mixer() { return mixer_; }
    /// Samples mixed so far.
    uint64_t samplesMixed() const { return mixed_; }

    /// Advances the mix to this frame's moment and hands it to the outputs (the frame's step
    /// after the cameras).
    void MixFrame();

  private:
    struct Request {
        std::shared_ptr<const SoundClip> clip;
        float volume, pitch;
        bool loop, music;
        uint32_t id;     // the voice it becomes (Stop may come before it starts)
        uint64_t start;  // the sample of the moment it was asked for
    };
    /// The sample of the current moment.
    uint64_t Now() const;
    void Start(Request& r);
    struct StreakState {
        double last = -1e9;
        int count = 0;
    };

    Mixer mixer_{kMixRate};
    std::map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::vector<AudioOutput*> outputs_;
    std::vector<Request> pending_;
    std::vector<int16_t> block_;
    std::map<std::string, StreakState> streaks_;
    SoundSettings settings_;
    StartListener startListener_;
    uint64_t mixed_ = 0;
    uint64_t origin_ = 0;  // the sample of unscaled time at which the mix started
};

}  // namespace platform::audio
