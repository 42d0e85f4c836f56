/*
 * Blends the drawn pose of tracked bodies between the pose noted before the last physics step and
 * the current one. `NoteStep` stamps each live note with the step count, and `Pose` blends only
 * from a note that carries the current count.
 */
#include "platform/render/interpolation.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

namespace platform::render {

void Interpolation::NoteStep() {
    ++steps_;
    for (auto it = notes_.begin(); it != notes_.end();) {
        Rigidbody* body = it->second.body.get();
        if (!body) {
            it = notes_.erase(it);
            continue;
        }
        const Transform& t = body->transform();
        it->second.position = t.position();
        it->second.rotation = t.rotation();
        it->second.step = steps_;
        ++it;
    }
}

void Interpolation::Track(Rigidbody& body) {
    auto [it, added] = notes_.try_emplace(&body);
    // Notes are keyed by address, so a new body may land on the note of a destroyed one; a dead
    // reference makes the note start over.
    if (added || !it->second.body)
        it->second = Note{Ref<Rigidbody>(&body), {}, {}, -1};
}

float Interpolation::Alpha() {
    const auto& clock = detail::Clock();
    if (clock.fixedDelta <= 0)
        return 1;
    return std::clamp(static_cast<float>(clock.accumulator / clock.fixedDelta), 0.0f, 1.0f);
}

void Interpolation::Pose(Rigidbody& body, Vec3& position, Quat& rotation) const {
    const Transform& t = body.transform();
    position = t.position();
    rotation = t.rotation();
    if (!enabled || body.isKinematic())
        return;
    auto it = notes_.find(&body);
    // A body tracked since the last step still has -1 here, which no count from 0 up matches.
    if (it == notes_.end() || it->second.step != steps_ || it->second.body.get() != &body)
        return;
    float a = Alpha();
    position = Lerp(it->second.position, position, a);
    rotation = Slerp(it->second.rotation, rotation, a).Normalized();
}

}  // namespace platform::render
