/*
 * Reads and writes authored references to window tweens. Reading finds the object by name, then
 * takes its first live component that is a window tween and matches the type, if one was given.
 * Writing gives the object and type form, or null.
 */
#include "ui/WindowManager/IWindowTween.h"

#include "platform/assets/ref_fields.h"
#include "platform/core/scene_object.h"

namespace Brimwell::UserInterfaceManager {

// Both fields are set together or cleared together. get() tests component before it hands out the
// raw tween pointer, which cannot tell by itself that its target is gone.
void WindowTweenRef::Set(platform::Component* c) {
    tween = c ? dynamic_cast<IWindowTween*>(c) : nullptr;
    component = tween ? c : nullptr;
}

void ReadCustom(platform::JsonReader& r, const nlohmann::json& j, WindowTweenRef& ref) {
    if (j.is_null()) {
        ref = {};
        return;
    }
    std::string objectName, type;
    if (j.is_string()) {
        objectName = j.get<std::string>();
    } else if (j.is_object() && j.value("object", nlohmann::json()).is_string() &&
               j.value("component", nlohmann::json()).is_string()) {
        objectName = j["object"].get<std::string>();
        type = j["component"].get<std::string>();
    } else {
        r.Fail("expected an object name or {\"object\": \"id\", \"component\": \"Type\"}");
        return;
    }
    // Object names can be looked up only by an ObjectReader, so any other reader fails here and
    // leaves ref unchanged.
    auto* objects = dynamic_cast<platform::ObjectReader*>(&r);
    if (!objects) {
        r.Fail("object references can only be read in a scene or prefab file");
        return;
    }
    platform::SceneObject* o = objects->FindObject(objectName);
    if (!o) {
        r.Fail("no object '" + objectName + "' in this file");
        return;
    }
    for (auto& c : o->components()) {
        if (!c->IsAlive() || !dynamic_cast<IWindowTween*>(c.get()))
            continue;
        // With the type "ScaleTween", window tweens of other types are skipped even when they come
        // first.
        if (!type.empty() && c->TypeName() != type)
            continue;
        ref.Set(c.get());
        return;
    }
    r.Fail("object '" + objectName + "' has no " + (type.empty() ? "tween" : type) +
           " component that can animate a window");
}

nlohmann::json WriteCustom(platform::FieldWriter& w, const WindowTweenRef& ref) {
    platform::Component* c = ref.component.get();
    if (!c)
        return nullptr;
    return {{"object", w.ObjectName(&c->sceneObject())}, {"component", c->TypeName()}};
}

}  // namespace Brimwell::UserInterfaceManager
