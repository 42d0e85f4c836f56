// Sets the engine's target frame rate on its first frame.
#pragma once

#include "platform/core/component.h"

class FPSLocker : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("count", count);
    }

  protected:
    void OnFirstFrame() override;

    /// Frames per second.
    int count = 120;
};
