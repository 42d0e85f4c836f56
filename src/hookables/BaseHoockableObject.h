// Base of everything the hamster's hands can grab. A grab hands it the hand's anchor, which
// it parents under its carrier so the hamster moves with it; it brings its own view in, taps
// a light haptic and reports the grab by name. A release gives every anchor back to the scene.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

// Abstract: only its kinds are placed.
class BaseHoockableObject : public platform::Component {
  public:
    ~BaseHoockableObject() override = 0;

    /// Raised on every grab with the hookable's analytics name.
    static inline platform::Event<std::string> onGrab;
    /// The priority that hands never take.
    static constexpr int32_t NEVER_GRABBED = std::numeric_limits<int32_t>::min();

    int32_t Priority() const { return priority; }
    const std::string& NameForAnalitycs() const { return nameForAnalitycs; }

    /// Takes the given transforms (the hand's anchor) and carries them.
    virtual void Grab(const std::vector<platform::Transform*>& objs);
    /// Returns everything it carries to the scene root, where it is.
    virtual void Release();

    void OnFirstFrame() override { FirstFrameSetup(); }
    bool ReceivesFrameHooks() const override { return true; }

    template <class V>
    void Reflect(V& v) {
        v("nameForAnalitycs", nameForAnalitycs);
        v("parentForPlayer", parentForPlayer);
        v("priority", priority);
        v("cam", cam);
        v("highlight", highlight);
    }

    // Authored set-up for code-built scenes (scene files set these through Reflect).
    void SetNameForAnalitycs(std::string n) { nameForAnalitycs = std::move(n); }
    void SetParentForPlayer(platform::Transform* t) { parentForPlayer = t; }
    void SetPriority(int32_t p) { priority = p; }
    /// This hookable's own virtual camera.
    void SetCam(platform::VirtualCamera* c) { cam = c; }
    const std::vector<platform::Ref<platform::Transform>>& Objects() const { return objects; }
    /// Shows or hides the authored highlight (a glow around the hookable, shown while a press
    /// would grab it). Without one, nothing shows.
    void SetHighlighted(bool on);
    bool IsHighlighted() const;
    void SetHighlight(platform::SceneObject* o) { highlight = o; }

  protected:
    /// Run on the first frame: the hookable's own view starts off.
    virtual void FirstFrameSetup();

    platform::Ref<platform::Transform> parentForPlayer;
    int32_t priority = 0;
    platform::Ref<platform::VirtualCamera> cam;
    platform::Ref<platform::SceneObject> highlight;
    std::vector<platform::Ref<platform::Transform>> objects;

  private:
    std::string nameForAnalitycs;
};
