#include "platform/core/object.h"

namespace platform {

namespace {
int64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), alive_(std::make_shared<char>(0)) {}

}  // namespace platform
