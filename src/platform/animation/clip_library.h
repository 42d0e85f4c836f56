// Procedural animation clips by name: each computes a pose as a function of clip time and a
// variant number. Controllers refer to clips by these names; the engine's own are a UI
// window's (window_open, window_closed), and game code registers the rest.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/pose.h"

namespace platform {

/// Fills `out` (which starts at rest) for `time` seconds into the clip, 0 <= time <= length.
using ClipFunction = void (*)(float time, int variant, Pose& out);

struct ClipInfo {
    std::string name;
    /// Seconds of one cycle at speed 1; normalized time 1 is one length.
    float length = 1;
    ClipFunction evaluate = nullptr;
};

class ClipLibrary {
  public:
    /// The clip of that name, or null. Holders keep it alive across a later Register.
    static std::shared_ptr<const ClipInfo> Find(const std::string& name);
    /// Adds or replaces a clip (a clip without a function or with a length <= 0 is refused
    /// with an error logged). Animators keep the clip they resolved until their next controller.
    static void Register(ClipInfo clip);
    static std::vector<std::string> Names();
};

}  // namespace platform
