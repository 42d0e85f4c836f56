/*
 * Turns the safe area from pixels into anchors, which are fractions of the screen.
 */
#include "ui/WindowManager/SafeArea.h"

#include "platform/core/scene_object.h"
#include "platform/ui/screen.h"

namespace Brimwell {

void SafeArea::OnCreate() {
    auto* r = GetComponent<platform::RectTransform>();
    rect = r ? r : sceneObject().AddComponent<platform::RectTransform>();
    SetSafeArea();
}

void SafeArea::SetSafeArea() {
    platform::Rect area = platform::Screen::safeArea();
    float w = static_cast<float>(platform::Screen::width());
    float h = static_cast<float>(platform::Screen::height());
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    rect->SetAnchorMin({area.x / w, area.y / h});
    rect->SetAnchorMax({(area.x + area.width) / w, (area.y + area.height) / h});
}

}  // namespace Brimwell
