// The play HUD's word after a fall: shows its notice ("Oops!") once the hamster has dropped
// below the track into a gap, so the restart that follows does not come without a word.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

class PlayerMovement;

class FallNotice : public platform::Component {
  public:
    void OnFrame() override;

    template <class V>
    void Reflect(V& v) {
        v("notice", notice);
        v("depth", depth);
    }

  private:
    /// Authored hidden; shown on a fall.
    platform::Ref<platform::SceneObject> notice;
    /// How far below its height at the start the hamster must drop (world units). Nothing on
    /// the track takes it this low but a gap.
    float depth = 1.5f;
    platform::Ref<PlayerMovement> player;
    bool started = false;
    float startY = 0;
};
