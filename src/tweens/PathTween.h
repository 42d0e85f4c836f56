// Moves its object from where it stands through a list of points taken from transforms when it
// is created. Plays the same way whichever direction it is executed in. The points are kept in
// the frame of the object's parent, so an object placed after its creation (a bar of a track
// tile laid at its place) rides the path where it now is; moving the path transforms
// themselves later has no effect.
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/vec.h"
#include "tweens/TweenBase.h"

class PathTween : public TweenBase {
  public:
    void Execute(bool straight) override;

    template <class V>
    void Reflect(V& v) {
        TweenBase::Reflect(v);
        v("pathType", pathType);
        v("pathMode", pathMode);
        v("path", path);
    }

  protected:
    void OnCreate() override;

    platform::PathType pathType = platform::PathType::Linear;
    platform::PathMode pathMode = platform::PathMode::Ignore;
    std::vector<platform::Ref<platform::Transform>> path;
    /// World positions of `path`, taken once on creation.
    std::vector<platform::Vec3> pathPos;
    /// The same points in the parent's axes at creation (empty without a parent).
    std::vector<platform::Vec3> pathInParent;

  private:
    /// The world points of an execution: `pathPos` carried along with the parent.
    std::vector<platform::Vec3> PathPoints() const;

    static constexpr int kResolution = 10;
};
