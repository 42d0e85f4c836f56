/*
 * Turns play calls into time-stamped requests and advances the mixer frame by frame, counting time
 * in samples. Play and PlayMusic stamp a request with Now() and leave it in pending_. MixFrame
 * then mixes up to the current moment, passes each request to the mixer through Start, and writes
 * each block to the outputs. Both mixed_ and the stamps count from origin_, which is set when an
 * output joins an empty list.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/assets/asset_json.h"
#include "platform/core/app.h"
#include "platform/core/printable.h"
#include "platform/core/time.h"
#include "platform/serialization/bounded_read.h"

namespace platform::audio {

AudioSystem::AudioSystem() {
    pending_.reserve(64);
    // A frame of up to a tenth of a second (the window loop's longest) without growing.
    block_.resize(kMixRate / 10);
}

AudioSystem& AudioSystem::Get() {
    return Engine::Current().System<AudioSystem>();
}

std::shared_ptr<const SoundClip> AudioSystem::Load(const std::string& relativePath,
                                                   std::string& error) {
    if (auto it = clips_.find(relativePath); it != clips_.end())
        return it->second;
    // Read as every asset file is: inside the assets folder, regular, bounded.
    auto bytes = ReadAssetFile(relativePath, kSoundFileLimit, error);
    if (!bytes)
        return nullptr;
    const std::string name = Printable(relativePath, 200);
    auto clip = std::make_shared<SoundClip>();
    std::string why;
    if (!DecodeSound(*bytes, *clip, why)) {
        error = name + ": " + why;
        return nullptr;
    }
    // Only a decoded clip enters the cache, so a failed load is tried again on the next call.
    // Start later finds a clip's path by comparing this same pointer.
    clips_[relativePath] = clip;
    return clip;
}

uint32_t AudioSystem::Play(const std::shared_ptr<const SoundClip>& clip, float volume, float pitch,
                           bool loop) {
    if (!clip || !mixing())
        return 0;
    uint32_t id = mixer_.NewId();
    pending_.push_back({clip, volume, pitch, loop, false, id, Now()});
    return id;
}

void AudioSystem::Stop(uint32_t voice) {
    if (voice == 0)
        return;
    // The sound may still be waiting or already be a voice, so both places are searched. Waiting
    // music is left alone here; Cancel withdraws it.
    std::erase_if(pending_, [voice](const Request& r) { return !r.music && r.id == voice; });
    mixer_.Stop(voice);
}

uint32_t AudioSystem::PlayMusic(const std::shared_ptr<const SoundClip>& clip, float volume) {
    if (!clip || !mixing())
        return 0;
    std::erase_if(pending_, [](const Request& r) { return r.music; });
    uint32_t id = mixer_.NewId();
    pending_.push_back({clip, volume, 1, true, true, id, Now()});
    return id;
}

void AudioSystem::Cancel(uint32_t request) {
    if (request != 0)
        std::erase_if(pending_, [request](const Request& r) { return r.id == request; });
}

void AudioSystem::StopMusic() {
    std::erase_if(pending_, [](const Request& r) { return r.music; });
    mixer_.StopMusic();
}

int AudioSystem::Streak(const std::string& key, float window, int max) {
    StreakState& s = streaks_[key];
    const double now = Time::time();
    // The gap is measured from the previous play, not from the first of the run. With window 0.5
    // and max 3, plays at 1.0, 1.4 and 1.8 return 0, 1 and 2, and one at 2.5 returns 0 again.
    s.count = now - s.last <= window ? std::min(s.count + 1, std::max(0, max)) : 0;
    s.last = now;
    return s.count;
}

void AudioSystem::Apply(const SoundSettings& s) {
    settings_ = s;
    const float volume = std::clamp(s.volume, 0.0f, 1.0f);
    mixer_.SetBusVolume(Bus::Effects, s.sound ? volume : 0.0f);
    mixer_.SetBusVolume(Bus::Music, s.music ? volume : 0.0f);
}

void AudioSystem::AddOutput(AudioOutput* output) {
    if (!output || std::find(outputs_.begin(), outputs_.end(), output) != outputs_.end())
        return;
    if (outputs_.empty()) {
        origin_ = static_cast<uint64_t>(std::llround(Time::unscaledTime() * kMixRate));
        mixed_ = 0;
    }
    outputs_.push_back(output);
}

void AudioSystem::RemoveOutput(AudioOutput* output) {
    std::erase(outputs_, output);
}

uint64_t AudioSystem::Now() const {
    const auto now = static_cast<uint64_t>(std::llround(Time::unscaledTime() * kMixRate));
    // Never earlier than mixed_, so a request is not stamped at a sample already handed out.
    // Comparing before subtracting keeps the unsigned difference from wrapping.
    return std::max(now > origin_ ? now - origin_ : 0, mixed_);
}

void AudioSystem::Start(Request& r) {
    // The path has to be looked up before r.clip is moved into the mixer below. A clip that did
    // not come from Load matches nothing and is not reported.
    if (startListener_) {
        for (const auto& [path, clip] : clips_)
            if (clip == r.clip) {
                startListener_(path, r.music);
                break;
            }
    }
    if (r.music)
        mixer_.PlayMusic(std::move(r.clip), r.volume);
    else
        mixer_.Play(std::move(r.clip), r.volume, r.pitch, r.loop, r.id);
}

void AudioSystem::MixFrame() {
    if (outputs_.empty()) {
        pending_.clear();
        return;
    }
    const uint64_t target = Now();
    // Requests come in time order; each joins the mix at its own sample.
    size_t next = 0;
    while (mixed_ < target) {
        while (next < pending_.size() && pending_[next].start <= mixed_)
            Start(pending_[next++]);
        // Mixing pauses at the next request's start. With mixed_ 0, target 800 and a request at
        // 300, the loop mixes 300 samples, starts the sound, then mixes 500. Requests already due
        // were started just above, so `until` lies past mixed_ and each pass makes progress.
        uint64_t until = next < pending_.size() ? std::min(target, pending_[next].start) : target;
        size_t n = static_cast<size_t>(std::min<uint64_t>(until - mixed_, block_.size()));
        mixer_.Mix(block_.data(), n);
        for (AudioOutput* o : outputs_)
            o->Write(block_.data(), n);
        mixed_ += n;
    }
    // This frame's own requests start with the next frame's first sample.
    for (; next < pending_.size(); ++next)
        Start(pending_[next]);
    pending_.clear();
}

}  // namespace platform::audio
