// What a tween-animated window asks of each of its tweens: play forward or backward, and tell
// whether the last play has finished. The game's tween components implement it; this module
// does not know them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/serialization/field_write.h"
#include "platform/serialization/json_read.h"

namespace Brimwell::UserInterfaceManager {

class IWindowTween {
  public:
    virtual ~IWindowTween() = default;
    /// Plays forward (true) or backward (false).
    virtual void Execute(bool straight) = 0;
    /// True once the last execution has finished.
    virtual bool IsCompleted() const = 0;
};

/// An authored reference to a tween component: "id" (the object's first component that is a
/// window tween) or {"object": "id", "component": "ScaleTween"} (the first of that type).
struct WindowTweenRef {
    platform::Ref<platform::Component> component;
    IWindowTween* tween = nullptr;
    /// The tween, or null once its component is destroyed.
    IWindowTween* get() const { return component ? tween : nullptr; }
    void Set(platform::Component* c);
};

void ReadCustom(platform::JsonReader& r, const nlohmann::json& j, WindowTweenRef& ref);
nlohmann::json WriteCustom(platform::FieldWriter& w, const WindowTweenRef& ref);

}  // namespace Brimwell::UserInterfaceManager
