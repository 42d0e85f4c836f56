/*
 * Counts frames until their summed delta time passes one second, then shows the count and begins
 * again.
 */
#include "services/FPSCounter.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

void FPSCounter::OnCreate() {
    text = GetComponent<platform::Text>();
    if (!text)
        platform::Log::Error("FPSCounter on '" + name() + "' needs a Text on its object");
}

void FPSCounter::OnFrame() {
    if (currTime > 1.0f) {
        // The refreshing frame is not counted; its delta opens the next window.
        if (auto* t = text.get())
            t->SetText(std::to_string(avgFrameRate) + " FPS");
        avgFrameRate = 0;
        currTime = 0;
    } else {
        ++avgFrameRate;
    }
    // Runs on both branches: at a steady 0.25 s a frame the first window shows 5, later ones 4,
    // because they open at 0.25.
    currTime += platform::Time::deltaTime();
}
