// Starts the game-analytics SDK when created, after placing the scene object it needs.
#pragma once

#include "platform/assets/prefab.h"
#include "platform/core/component.h"

class ByteBrewInit : public platform::Component {
  public:
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("analyticsObject", analyticsObject);
    }

  protected:
    void OnCreate() override;

    platform::PrefabRef analyticsObject;
};
