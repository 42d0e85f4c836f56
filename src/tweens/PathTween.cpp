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
}

void PathTween::Execute(bool straight) {
    if (!MayExecute())
        return;
    TweenBase::Execute(straight);
    Adopt(platform::Tweens::Path(transform(), pathPos, duration, pathType, pathMode, kResolution));
}
