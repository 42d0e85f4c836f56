// The dances window's stage: a hamster standing in front of the camera, inside an area of the
// window that the panel leaves clear, dancing the dance of the row last tapped (the chosen dance
// when the window opens), looping, until the window closes. It only shows: the chosen dance, the
// wallet and the save stay as they are.
#pragma once

#include <cstdint>

#include "economy/DancesContainer.h"
#include "platform/assets/prefab.h"
#include "platform/assets/ref_fields.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
class Animator;
class Camera;
}  // namespace platform

class DancePreview : public platform::Component {
  public:
    /// The animator's integer parameter that picks the dance, and the state that plays it.
    static constexpr const char* DANCE_KEY = "DancingId";
    static constexpr const char* DANCE_STATE = "Dance";

    /// Brings the character out (made from `character` the first time) and plays the chosen
    /// dance.
    void OnEnable() override;
    /// Puts the character away: nothing of the preview stays in the picture.
    void OnDisable() override;
    /// Keeps the character standing in `area` as the camera, the screen and the window's pop
    /// change.
    void OnLateFrame() override;

    /// Plays `dance` from its start, looping, and marks its row.
    void Preview(const SellableDance& dance);
    /// The id of the dance playing; -1 while nothing is shown.
    int32_t PreviewedId() const { return previewed; }
    /// The character while it is shown, else null.
    platform::SceneObject* Character() const;

    template <class V>
    void Reflect(V& v) {
        v("container", container);
        v("character", character);
        v("area", area);
        v("characterHeight", characterHeight);
        v("footroom", footroom);
        v("turn", turn);
        v("tilt", tilt);
    }

  private:
    /// Shows the dancer playing the chosen dance; false when it cannot be shown.
    bool BringOut();
    void Place();
    platform::Animator* Anim() const;

    platform::AssetRef<DancesContainer> container;
    /// The dancer: a hamster puppet with the hamster's animator, and no physics.
    platform::PrefabRef character;
    /// Where on screen the dancer stands: feet `footroom` of the way up from the area's bottom
    /// (room for the floor it dances on), the top of its ears at the area's top.
    platform::Ref<platform::RectTransform> area;
    /// World units from the dancer's feet to the top of its ears, fitted to the area's height
    /// above `footroom`.
    float characterHeight = 1.3f;
    float footroom = 0.1f;
    /// Degrees the dancer turns away from facing the camera straight on (a three-quarter view).
    float turn = 20;
    /// Degrees the dancer leans its top toward the camera, so the camera sees its stage from a
    /// little above.
    float tilt = 12;

    platform::Ref<platform::SceneObject> dancer;
    int32_t previewed = -1;
    bool warnedNoDancer = false;
    bool broken = false;  // the dancer could not be made
};
