/*
 * Listens for landing events while enabled, turns the speed of each into a squash amount, and then
 * writes a scale and pivot to the deform every frame until the curve ends. Disabling stops the
 * listening and puts the looks back to rest.
 */
#include "effects/LandingSquash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"

void LandingSquash::OnEnable() {
    // The listener tests this reference before use, so it does not call into a component that is
    // gone.
    platform::Ref<LandingSquash> self(this);
    platform::Trace::AddListener(this,
                                 [self](const std::string& event, const nlohmann::json& fields) {
                                     if (event != "land" || !self)
                                         return;
                                     auto it = fields.find("speed");
                                     if (it != fields.end() && it->is_number())
                                         self->Land(it->get<float>());
                                 });
}

void LandingSquash::OnDisable() {
    platform::Trace::RemoveListener(this);
    squashing = false;
    if (auto* d = looks.get())
        d->Rest();
}

float LandingSquash::SquashFor(float speed) const {
    // With the default fields, 9 gives 0, 10 gives 0.2, 20 gives 0.3, and 30 or more gives 0.4.
    // The negated test also sends NaN to 0.
    if (!(speed >= hardLandingSpeed))
        return 0;
    // Not std::clamp: an authored maximum below 0 must give 0, not undefined behaviour.
    return std::max(0.0f,
                    std::min(maxSquash, squash + squashPerSpeed * (speed - hardLandingSpeed)));
}

void LandingSquash::Land(float speed) {
    const float a = SquashFor(speed);
    if (a <= 0)
        return;
    // A hard landing during a squash restarts it with the new amount; a soft one leaves it
    // running.
    squashing = true;
    landedAt = platform::Time::time();
    amount = a;
}

void LandingSquash::OnFrame() {
    platform::LooksDeform* d = looks.get();
    if (!squashing || !d)
        return;
    const float t = static_cast<float>(platform::Time::time() - landedAt);
    if (t >= curve.endTime()) {
        squashing = false;
        d->Rest();
        return;
    }
    // Flatter by the share the curve gives, wider across by as much as keeps the volume.
    const float height = std::clamp(1 - amount * curve.Evaluate(t), 0.25f, 2.0f);
    // Height times both widths stays 1: a height of 0.64 gives 1.25 across.
    const float across = 1 / std::sqrt(height);
    d->scale = {across, height, across};
    // Only x and z follow the pelvis; y stays at this object's own height, so the looks flatten
    // toward it.
    platform::Vec3 at = transform().position();
    if (const platform::SceneObject* p = pelvis.get()) {
        at.x = p->transform().position().x;
        at.z = p->transform().position().z;
    }
    d->pivot = at;
}
