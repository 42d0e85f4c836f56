/*
 * Builds a scene object around its transform and works out whether it is live from its own flags
 * and its ancestors' active flags. Changes of activity are judged by comparing the state before
 * and after, so the engine is called only when the result differs. A component attached to a live
 * object is reported to the engine at once.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : Object(engine.NextObjectId()), engine_(&engine), name_(std::move(name)) {
    // Wired by hand because Attach asks activeInHierarchy, which needs transform_. The list owns
    // the transform; transform_ only points at it.
    auto t = std::make_unique<Transform>();
    t->instanceId_ = engine.NextObjectId();
    transform_ = t.get();
    t->owner_ = this;
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SceneObject '" + name_ + "': layer " + std::to_string(layer) +
                   " is outside 0..31");
        return;
    }
    layer_ = layer;
}

bool SceneObject::activeInHierarchy() const {
    if (held_ || destroying_)
        return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->sceneObject().activeSelf_)
            return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_)
        return;
    // Read before the flag changes. Under an inactive parent both readings are false, so just the
    // flag is stored.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    OnHierarchyActiveChanged(was);
}

void SceneObject::OnHierarchyActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (!wasActive && now)
        engine_->Activate(*this);
    else if (wasActive && !now)
        engine_->Deactivate(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and id are set before the component goes live, so its hooks can use them.
    c->owner_ = this;
    c->instanceId_ = engine_->NextObjectId();
    components_.push_back(std::move(component));
    if (activeInHierarchy())
        engine_->ComponentBecameLive(*c);
}

int SceneObject::sceneHandle() const {
    const Transform* t = transform_;
    while (t->parent())
        t = t->parent();
    return t->sceneObject().sceneHandle_;
}

}  // namespace platform
