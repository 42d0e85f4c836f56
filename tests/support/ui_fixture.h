// A fresh engine with a screen-filling canvas (1080 x 1920 reference on the 1080 x 1920 default
// screen, so canvas units are pixels) and helpers to build elements and press them.
#pragma once

#include <string>

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "support/engine_fixture.h"

namespace testing_support {

class UiFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        canvasObject = engine().CreateObject("Canvas");
        canvas = canvasObject->AddComponent<platform::Canvas>();
    }
    /// An element with an image, its pivot at the bottom-left corner, anchored to the parent's
    /// bottom-left corner at `pos` with `size`.
    platform::SceneObject* Element(const std::string& name, platform::Vec2 pos, platform::Vec2 size,
                                   platform::SceneObject* parent = nullptr) {
        auto* o = engine().CreateObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = o->AddComponent<platform::RectTransform>();
        rt->Set({0, 0}, {0, 0}, {0, 0}, pos, size);
        o->AddComponent<platform::Image>();
        return o;
    }
    /// Presses and releases pointer 0 at `down`, then `up` (default: same place), one frame each.
    void Click(platform::Vec2 down, platform::Vec2 up) {
        platform::Input::SetPointer(down, true);
        Frames(1);
        platform::Input::SetPointer(up, false);
        Frames(1);
    }
    void Click(platform::Vec2 at) { Click(at, at); }

    platform::SceneObject* canvasObject = nullptr;
    platform::Canvas* canvas = nullptr;
};

}  // namespace testing_support
