#include "platform/core/object.h"

namespace platform {

// A component's id is set when its scene object takes it (SceneObject::Attach).
Object::Object() : Object(0) {}

Object::Object(int64_t instanceId) : instanceId_(instanceId), alive_(std::make_shared<char>(0)) {}

}  // namespace platform
