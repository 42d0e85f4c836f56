// A sound on a scene object, authored in the scene or template: an effect (optionally looping)
// or the music track. It plays when enabled or disabled if so authored, or when an authored
// event calls its "Play" method (a button's click, a tween's end, a SoundOnEvent). A streak
// raises the pitch of plays that follow each other closely (nut after nut). An object switched
// on and off again within one frame (a window made and put away at start-up) makes no sound.
#pragma once

#include <cstdint>

#include "platform/audio/sound_ref.h"
#include "platform/core/component.h"

namespace platform::audio {

class SoundSource : public Component {
  public:
    // ---- authored --------------------------------------------------------------------
    SoundRef sound;
    float volume = 1;
    /// Playback rate: 2 is an octave up.
    float pitch = 1;
    /// An effect that repeats until stopped (or this component is disabled).
    bool loop = false;
    /// Plays as the music track (looping, on the music bus) instead of as an effect; it goes
    /// on after this component is gone, until another track replaces it or Stop is called.
    bool music = false;
    bool playOnEnable = false;
    bool playOnDisable = false;
    /// A play within this many seconds of the previous play of the same sound (from any
    /// source) is one step further into a streak; 0 for none.
    float streakWindow = 0;
    /// Semitones each streak step raises the pitch, and the most steps counted.
    float streakSemitones = 1;
    int streakMax = 8;

    void Play();
    void Stop();
    /// The voice of the last effect played (0 before any, and for music).
    uint32_t voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("sound", sound);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("music", music);
        v("playOnEnable", playOnEnable);
        v("playOnDisable", playOnDisable);
        v("streakWindow", streakWindow);
        v("streakSemitones", streakSemitones);
        v("streakMax", streakMax);
    }

  private:
    uint32_t voice_ = 0;
    uint32_t request_ = 0;  // the last play asked for, effect or music
    int64_t enabledFrame_ = -1;
};

}  // namespace platform::audio
