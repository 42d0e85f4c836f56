// Sets the game's time scale while its object is shown (by default 0: paused) and another when
// it is hidden (by default 1). The last enabler shown or hidden decides.
#pragma once

#include "platform/core/component.h"

class TimeScaleEnabler : public platform::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("enableTimeScale", enableTimeScale);
        v("disableTimeScale", disableTimeScale);
    }

  private:
    float enableTimeScale = 0;
    float disableTimeScale = 1;
};

/// Loads the scene after the active one in the build list on its first frame.
class LoadNextSceneOnStart : public platform::Component {
  public:
    void OnFirstFrame() override;
};
