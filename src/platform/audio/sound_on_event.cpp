/*
 * Ties a sound source to the trace: while the component is enabled, a listener checks each event
 * it is given with Matches and plays the source on a match. OnCreate settles which source that is,
 * and OnDisable removes the listener under the same key, this.
 */
#include "platform/audio/sound_on_event.h"

#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace platform::audio {

void SoundOnEvent::OnCreate() {
    if (!source)
        source = Ref<SoundSource>(sceneObject().GetComponent<SoundSource>());
    if (!source)
        Log::Warning("SoundOnEvent '" + name() + "': no SoundSource to play");
}

void SoundOnEvent::OnEnable() {
    Ref<SoundOnEvent> self(this);
    Trace::AddListener(this, [self](const std::string& name, const nlohmann::json& fields) {
        if (self && self->source && self->Matches(name, fields))
            self->source->Play();
    });
}

void SoundOnEvent::OnDisable() {
    Trace::RemoveListener(this);
}

bool SoundOnEvent::Matches(const std::string& name, const nlohmann::json& fields) const {
    if (name != event)
        return false;
    if (field.empty())
        return true;
    auto it = fields.find(field);
    if (it == fields.end() || !it->is_number())
        return false;
    const double value = it->get<double>();
    // With above 3 and below 0 there is no upper limit, so 5 passes; with below 6, 3 passes and 6
    // does not.
    return value >= above && (below <= above || value < below);
}

}  // namespace platform::audio
