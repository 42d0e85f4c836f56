// Screen size and safe area in pixels, as the platform reports them: the desktop window sets
// them from its size, headless runs from a chosen device profile. State belongs to the current
// engine, so every test starts from the default profile.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/geometry.h"

namespace platform {

/// A device a headless run can pretend to be.
struct DeviceProfile {
    std::string name;
    int width = 0, height = 0;
    /// Part of the screen free of notches and rounded corners, in pixels from the bottom-left.
    Rect safeArea;
};

class Screen {
  public:
    static int width();
    static int height();
    static Rect safeArea();
    /// Name of the profile last applied, or "custom" after SetResolution.
    static const std::string& profileName();

    /// Sets the size; the safe area becomes the whole screen. Sizes below 1 pixel are refused
    /// (logged) and change nothing.
    static bool SetResolution(int width, int height);
    /// Sets the safe area; it is clipped to the screen. An empty result is refused (logged).
    static bool SetSafeArea(Rect area);
    static bool ApplyProfile(const DeviceProfile& profile);
    /// Applies the built-in profile `name`; false (logged, nothing changed) for an unknown name.
    static bool ApplyProfile(const std::string& name);

    /// The built-in profiles; the first is the default of a new engine.
    static const std::vector<DeviceProfile>& Profiles();
    static std::optional<DeviceProfile> FindProfile(const std::string& name);
};

/// The per-engine state behind Screen.
class ScreenState {
  public:
    ScreenState();
    int width = 0, height = 0;
    Rect safeArea;
    std::string profile;
    /// Bumped on every change, so canvases know when to recompute their scale.
    int version = 0;
};

}  // namespace platform
