// Moves its object from where it stands through a list of points taken from transforms when it
// is created. Plays the same way whichever direction it is executed in.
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

  private:
    static constexpr int kResolution = 10;
};
