/*
 * Holds the current engine's screen size, safe area and profile name, starting from the first
 * built-in profile. SetResolution and SetSafeArea check their input before touching the state, so
 * a refused value leaves it as it was. Each accepted call raises version. Applying a profile runs
 * through both of them and then records its name.
 */
#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

namespace {
ScreenState& State() {
    return Engine::Current().State<ScreenState>();
}
}  // namespace

ScreenState::ScreenState() {
    const DeviceProfile& p = Screen::Profiles().front();
    width = p.width;
    height = p.height;
    safeArea = p.safeArea;
    profile = p.name;
}

// Built once, on the first call. Rectangles are x, y, width, height from the bottom-left, so
// phone-notch has a top inset of 2532 - (102 + 2289) = 141 pixels.
const std::vector<DeviceProfile>& Screen::Profiles() {
    // Safe areas of the notched phones: the status-bar inset at the top and the home-indicator
    // inset at the bottom, in pixels.
    static const std::vector<DeviceProfile> profiles = {
        {"phone", 1080, 1920, {0, 0, 1080, 1920}},
        {"phone-notch", 1170, 2532, {0, 102, 1170, 2289}},
        {"phone-landscape", 2532, 1170, {141, 63, 2250, 1107}},
        {"tablet", 1536, 2048, {0, 0, 1536, 2048}},
        {"desktop", 1280, 720, {0, 0, 1280, 720}},
    };
    return profiles;
}

std::optional<DeviceProfile> Screen::FindProfile(const std::string& name) {
    for (const auto& p : Profiles())
        if (p.name == name)
            return p;
    return std::nullopt;
}

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
Rect Screen::safeArea() {
    return State().safeArea;
}
const std::string& Screen::profileName() {
    return State().profile;
}

bool Screen::SetResolution(int w, int h) {
    if (w < 1 || h < 1) {
        Log::Error("Screen: resolution " + std::to_string(w) + "x" + std::to_string(h) +
                   " refused; both sides must be at least 1 pixel");
        return false;
    }
    auto& s = State();
    s.width = w;
    s.height = h;
    s.safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    s.profile = "custom";
    ++s.version;
    return true;
}

bool Screen::SetSafeArea(Rect area) {
    auto& s = State();
    // Clamps the edges, not the width: on a screen 1080 wide, x -10 with width 100 gives edges 0
    // and 90, so the stored width is 90.
    float x0 = std::clamp(area.x, 0.0f, static_cast<float>(s.width));
    float y0 = std::clamp(area.y, 0.0f, static_cast<float>(s.height));
    float x1 = std::clamp(area.x + area.width, 0.0f, static_cast<float>(s.width));
    float y1 = std::clamp(area.y + area.height, 0.0f, static_cast<float>(s.height));
    if (x1 <= x0 || y1 <= y0) {
        Log::Error("Screen: safe area refused; it leaves no part of the screen");
        return false;
    }
    s.safeArea = {x0, y0, x1 - x0, y1 - y0};
    ++s.version;
    return true;
}

bool Screen::ApplyProfile(const DeviceProfile& p) {
    // The size has to come first: it resets the safe area to the whole screen, and SetSafeArea
    // clips against it.
    if (!SetResolution(p.width, p.height))
        return false;
    if (!SetSafeArea(p.safeArea))
        return false;
    // Written last because SetResolution sets the name to "custom".
    State().profile = p.name;
    return true;
}

bool Screen::ApplyProfile(const std::string& name) {
    auto p = FindProfile(name);
    if (!p) {
        std::string known;
        for (const auto& q : Profiles())
            known += (known.empty() ? "" : ", ") + q.name;
        Log::Error("Screen: unknown device profile '" + name + "' (known: " + known + ")");
        return false;
    }
    return ApplyProfile(*p);
}

}  // namespace platform
