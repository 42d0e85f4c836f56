// One piece of the track: its start and end markers and whether it is deadly (a deadly tile
// under the hamster's ground probe means no ground at all).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

class Tile : public platform::Component {
  public:
    bool NeedDead() const { return needDead; }
    platform::Transform* StartPosition() const { return startPosition.get(); }
    platform::Transform* EndPosition() const { return endPosition.get(); }

    /// Code-built tracks (scene files set the field through Reflect).
    void SetNeedDead(bool dead) { needDead = dead; }

    bool ReceivesFrameHooks() const override { return false; }
    template <class V>
    void Reflect(V& v) {
        v("needDead", needDead);
        v("startPosition", startPosition);
        v("endPosition", endPosition);
    }

  private:
    bool needDead = false;
    platform::Ref<platform::Transform> startPosition;
    platform::Ref<platform::Transform> endPosition;
};
