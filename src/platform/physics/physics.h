// The physics module's public headers in one include.
#pragma once

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
