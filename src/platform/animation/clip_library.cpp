// The clip registry, with the built-in clips of UI windows; game code registers its own.
#include "platform/animation/clip_library.h"

#include <map>
#include <memory>

#include "platform/core/log.h"

namespace platform {
namespace {

// Windows open and close by scaling their own transform; the crossfade between the two
// states carries the motion.
void WindowOpen(float, int, Pose& p) {
    p.driveRoot = true;
}
void WindowClosed(float, int, Pose& p) {
    p.driveRoot = true;
    p[Bone::Root].scale = {0, 0, 0};
}

using ClipMap = std::map<std::string, std::shared_ptr<const ClipInfo>>;

ClipMap& Clips() {
    static ClipMap clips = [] {
        ClipMap m;
        auto add = [&](const char* name, float length, ClipFunction fn) {
            m[name] = std::make_shared<const ClipInfo>(ClipInfo{name, length, fn});
        };
        add("window_open", 1.0f, WindowOpen);
        add("window_closed", 1.0f, WindowClosed);
        return m;
    }();
    return clips;
}

}  // namespace

std::shared_ptr<const ClipInfo> ClipLibrary::Find(const std::string& name) {
    auto& clips = Clips();
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

void ClipLibrary::Register(ClipInfo clip) {
    if (!clip.evaluate || !(clip.length > 0)) {
        Log::Error("Animator: clip '" + clip.name + "' needs a function and a length > 0");
        return;
    }
    std::string name = clip.name;
    Clips()[name] = std::make_shared<const ClipInfo>(std::move(clip));
}

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> names;
    for (auto& [name, clip] : Clips())
        names.push_back(name);
    return names;
}

}  // namespace platform
