// An authored field naming a sound file below the assets folder ("sounds/grab_pop.wav"). The
// file is read and decoded when the scene or prefab naming it loads, so a missing or damaged
// sound fails that load with the file and the field named, never the middle of play.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/sound_clip.h"

namespace platform {
class JsonReader;
class FieldWriter;
}  // namespace platform

namespace platform::audio {

struct SoundRef {
    std::string path;
    std::shared_ptr<const SoundClip> clip;
    explicit operator bool() const { return clip != nullptr; }
};

void ReadCustom(JsonReader& r, const nlohmann::json& j, SoundRef& ref);
nlohmann::json WriteCustom(FieldWriter& w, const SoundRef& ref);

}  // namespace platform::audio
