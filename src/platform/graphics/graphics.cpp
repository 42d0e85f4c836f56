/*
 * Connects the program to an optional graphics backend and carries window changes into the engine.
 * The backend is reached through a provider function that must be installed first; until then
 * requests fail with an error text. Window signals are applied with the resize ahead of the
 * pointers.
 */
#include "platform/graphics/graphics.h"

#include <atomic>

#include "platform/core/trace.h"
#include "platform/ui/input.h"

namespace platform::graphics {

namespace {
std::atomic<Provider> gProvider{nullptr};
}  // namespace

void SetProvider(Provider provider) {
    gProvider.store(provider);
}

const Backend* GetBackend(std::string& error) {
    Provider provider = gProvider.load();
    if (!provider) {
        error = "this program is built without graphics";
        return nullptr;
    }
    return provider(error);
}

void ApplySize(int width, int height, const std::optional<DeviceProfile>& profile) {
    if (width < 1 || height < 1)
        return;
    Screen::SetResolution(width, height);
    // The safe area is scaled from the profile's size to the drawable's, each axis by itself. With
    // a 1000 x 2000 profile whose area starts at y 100 and is 1800 high, a 500 x 1000 window gets
    // y 50 and height 900.
    if (profile && profile->width > 0 && profile->height > 0) {
        const Rect& s = profile->safeArea;
        float fx = static_cast<float>(width) / static_cast<float>(profile->width);
        float fy = static_cast<float>(height) / static_cast<float>(profile->height);
        Screen::SetSafeArea({s.x * fx, s.y * fy, s.width * fx, s.height * fy});
    }
}

void ApplySignals(const WindowSignals& signals, int width, int height,
                  const std::optional<DeviceProfile>& profile) {
    if (signals.resized)
        ApplySize(width, height, profile);
    for (const PointerEvent& p : signals.pointers) {
        // Drags are left out of the trace, yet they still reach the input with their position and
        // held state.
        if (!p.moved)
            Trace::Emit(p.down ? "pointer_down" : "pointer_up");
        Input::SetPointer(p.pointer, p.position, p.down);
    }
}

}  // namespace platform::graphics
