// Smooth motion at any frame rate: physics moves bodies in fixed steps, so a frame falls
// between two steps. Before each step this system notes the pose of every body that has a look;
// a frame draws each such body between that pose and its pose after the step, by the fraction
// of a step the clock has run past it (so drawing runs one step behind). Bodies moved by code
// (kinematic) and bodies without a note yet are drawn where they are.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace platform {
class Rigidbody;
}

namespace platform::render {

class Interpolation : public EngineSystem {
  public:
    /// Notes the pose of every tracked body; the frame calls it before each physics step.
    /// Notes of destroyed bodies go here too.
    void NoteStep();

    /// Asks for `body` to be noted from the next step on.
    void Track(Rigidbody& body);
    /// The pose to draw `body` at: interpolated when it was noted before the last step.
    void Pose(Rigidbody& body, Vec3& position, Quat& rotation) const;
    /// Fraction of a step the clock has run past the last one (0..1).
    static float Alpha();
    /// Off: every body is drawn where it is (tests compare both).
    bool enabled = true;

  private:
    struct Note {
        Ref<Rigidbody> body;
        Vec3 position;
        Quat rotation;
        int64_t step = -1;
    };
    std::unordered_map<const Rigidbody*, Note> notes_;
    int64_t steps_ = 0;
};

}  // namespace platform::render
