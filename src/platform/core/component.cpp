/*
 * Forwards a component's identity and routine calls to its owning object and that object's engine,
 * and turns a change of the enabled flag into life-cycle work. The forwarding calls dereference
 * owner_ untested, so they need an attached component.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace platform {

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return owner_->CompareTag(tag);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // The flag is already stored, so on an inactive object the change waits until Engine::Activate
    // reaches the component and reads enabled_.
    if (!IsAlive() || destroying_ || !owner_->activeInHierarchy())
        return;
    if (enabled)
        owner_->engine().ComponentBecameLive(*this);
    else
        owner_->engine().DisableComponent(*this);
}

std::string Component::TypeName() const {
    // Component is polymorphic, so typeid yields the derived class here.
    if (const auto* info = TypeRegistry::Find(typeid(*this)))
        return info->name;
    return typeid(*this).name();
}

void Component::StartRoutine(Routine routine) {
    owner_->engine().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    owner_->engine().StopRoutines(*this);
}

}  // namespace platform
