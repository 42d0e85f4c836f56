// The tutorial: step markers on the track, the player's trigger that raises each step once, the
// hint that shows "hold" on odd steps and "release" on even ones and hides on the player's own
// presses, and the enabler that keeps objects only during or only after the tutorial.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

/// A step marker on a track collider.
class TutorialObject : public platform::Component {
  public:
    int Step() const { return step; }
    bool ReceivesFrameHooks() const override { return false; }
    template <class V>
    void Reflect(V& v) {
        v("step", step);
    }

  private:
    int step = 0;
};

/// On the player character: raises each step number once per level scene.
class TutorialTrigger : public platform::Component {
  public:
    static inline platform::Event<int> onTriggerStep;

    void OnTriggerEnter(platform::Collider& other) override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    std::vector<int> steps;
};

class TutorialView : public platform::Component {
  public:
    static constexpr const char* GRAB_TEXT = "Hold To Grab\nAnd Not Fall";
    static constexpr const char* RELEASE_TEXT = "Release To Unhook";

    /// Even steps (0 included) teach letting go, odd ones holding on.
    bool IsReleaseStep(int step) const { return step % 2 == 0; }
    std::string GetText(int step) const { return IsReleaseStep(step) ? RELEASE_TEXT : GRAB_TEXT; }
    const std::string& GetSprite(int step) const {
        return IsReleaseStep(step) ? releaseSprite : pressSprite;
    }

    /// Puts the hint away for the rest of the level and stops listening: called when the
    /// level is won or lost, so no hint about holding or letting go stays over the result.
    void Hide();

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("mainObject", mainObject);
        v("handImage", handImage);
        v("pressSprite", pressSprite);
        v("releaseSprite", releaseSprite);
        v("text", text);
    }

  private:
    void OnPointerDown();
    void OnPointerUp();
    void OnTriggerStep(int step);

    platform::Ref<platform::SceneObject> mainObject;
    platform::Ref<platform::Image> handImage;
    /// Sprite paths below assets/.
    std::string pressSprite;
    std::string releaseSprite;
    platform::Ref<platform::Text> text;
    int lastStep = 0;
};

/// At creation, activates its objects only during the tutorial or only after it.
class TutorialEnabler : public platform::Component {
  public:
    void OnCreate() override;
    bool ReceivesFrameHooks() const override { return false; }

    template <class V>
    void Reflect(V& v) {
        v("enableOnComplited", enableOnComplited);
        v("objects", objects);
    }

  private:
    bool enableOnComplited = false;
    std::vector<platform::Ref<platform::SceneObject>> objects;
};
