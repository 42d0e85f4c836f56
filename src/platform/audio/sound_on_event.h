// Plays a sound source when a notable event of the run happens ("grab", "release", "land",
// "pickup", "death", "win", ... : the events the trace records), optionally only when a
// number the event carries lies in a range (a landing's "speed" above some value is a hard
// one). Authored next to the sounds it plays, so which action sounds how is content.
#pragma once

#include <string>

#include "platform/assets/ref_fields.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"

namespace platform::audio {

class SoundOnEvent : public Component {
  public:
    // ---- authored --------------------------------------------------------------------
    /// The event's name, as in the trace.
    std::string event;
    /// The source to play; the one on this object when not set.
    Ref<SoundSource> source;
    /// When set, the event's number field of this name must be at least `above` and, when
    /// `below` is more than `above`, less than `below`.
    std::string field;
    float above = 0;
    float below = 0;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }
    /// Whether an event with these fields plays the sound.
    bool Matches(const std::string& name, const nlohmann::json& fields) const;

    template <class V>
    void Reflect(V& v) {
        v("event", event);
        v("source", source);
        v("field", field);
        v("above", above);
        v("below", below);
    }
};

}  // namespace platform::audio
