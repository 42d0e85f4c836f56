// Shows on the text label of its object how many frames ran in each window of just over one
// second of scaled time, as "<n> FPS".
#pragma once

#include "platform/core/component.h"
#include "platform/ui/text.h"

class FPSCounter : public platform::Component {
  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    platform::Ref<platform::Text> text;
    int avgFrameRate = 0;  // frames counted in the current window
    float currTime = 0;    // scaled seconds in the current window
};
