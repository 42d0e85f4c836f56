/*
 * Reads and writes a sound field as its path, loading the clip through AudioSystem on reading. A
 * null in the JSON clears the field, and an empty path is written back as null.
 */
#include "platform/audio/sound_ref.h"

#include "platform/audio/audio_system.h"
#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace platform::audio {

void ReadCustom(JsonReader& r, const nlohmann::json& j, SoundRef& ref) {
    if (j.is_null()) {
        ref = {};
        return;
    }
    if (!j.is_string()) {
        r.Fail(std::string("expected a sound file path, found ") + j.type_name());
        return;
    }
    std::string error;
    auto clip = AudioSystem::Get().Load(j.get<std::string>(), error);
    if (!clip) {
        r.Fail("cannot load sound: " + error);
        return;
    }
    // Assigned only once the clip is loaded, so a failed read doesn't change ref.
    ref = {j.get<std::string>(), std::move(clip)};
}

nlohmann::json WriteCustom(FieldWriter&, const SoundRef& ref) {
    return ref.path.empty() ? nlohmann::json(nullptr) : nlohmann::json(ref.path);
}

}  // namespace platform::audio
