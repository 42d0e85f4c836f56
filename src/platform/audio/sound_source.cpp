/*
 * Passes a component's authored settings to AudioSystem and remembers the handles it returns:
 * request_ for Cancel, voice_ for Stop.
 */
#include "platform/audio/sound_source.h"

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/time.h"

namespace platform::audio {

void SoundSource::Play() {
    if (!sound)
        return;
    AudioSystem& audio = AudioSystem::Get();
    if (music) {
        request_ = audio.PlayMusic(sound.clip, volume);
        return;
    }
    float p = pitch;
    if (streakWindow > 0) {
        int step = audio.Streak(sound.path, streakWindow, streakMax);
        // Twelve semitones double the rate: step 3 at one semitone each gives 2^(3/12), about 1.19
        // times the pitch.
        p *= std::pow(2.0f, streakSemitones * static_cast<float>(step) / 12.0f);
    }
    voice_ = request_ = audio.Play(sound.clip, volume, p, loop);
}

void SoundSource::Stop() {
    AudioSystem& audio = AudioSystem::Get();
    if (music) {
        audio.StopMusic();
        return;
    }
    audio.Stop(voice_);
    voice_ = 0;
}

void SoundSource::OnEnable() {
    enabledFrame_ = Time::frameCount();
    if (playOnEnable)
        Play();
}

void SoundSource::OnDisable() {
    // Returns before playOnDisable is looked at, so that sound is skipped too.
    if (Time::frameCount() == enabledFrame_) {
        AudioSystem::Get().Cancel(request_);
        return;
    }
    // A loop ends with its object; a one-shot plays out.
    if (loop && !music)
        Stop();
    // Comes after Stop because Play overwrites voice_, and the running loop could then no longer
    // be stopped.
    if (playOnDisable)
        Play();
}

}  // namespace platform::audio
