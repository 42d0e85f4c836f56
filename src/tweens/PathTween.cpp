/*
 * Samples the path once on creation, in world space and in the parent's frame, and rebuilds world
 * points from the latter at each execution.
 */
#include "tweens/PathTween.h"

#include <string>

#include "platform/core/log.h"

void PathTween::OnCreate() {
    for (size_t i = 0; i < path.size(); ++i) {
        if (platform::Transform* t = path[i].get())
            pathPos.push_back(t->position());
        else
            platform::Log::Error("PathTween on '" + name() + "': path point " + std::to_string(i) +
                                 " is missing and is left out");
    }
    // With an unrotated, unscaled parent at x = 10, a point at x = 12 is kept as 2; if the parent
    // later stands at 20, PathPoints gives 22.
    if (const platform::Transform* parent = transform().parent())
        for (platform::Vec3 p : pathPos)
            pathInParent.push_back(parent->InverseTransformPoint(p));
}

std::vector<platform::Vec3> PathTween::PathPoints() const {
    const platform::Transform* parent = transform().parent();
    // The sizes differ when the object gained its parent after creation; the recorded world
    // positions then serve as they are.
    if (!parent || pathInParent.size() != pathPos.size())
        return pathPos;
    std::vector<platform::Vec3> points;
    for (platform::Vec3 p : pathInParent)
        points.push_back(parent->TransformPoint(p));
    return points;
}

void PathTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    TweenBase::Execute(straight);
    Adopt(platform::Tweens::Path(transform(), PathPoints(), duration, pathType, pathMode,
                                 kResolution));
}
