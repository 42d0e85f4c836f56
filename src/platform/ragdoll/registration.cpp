// Scene and prefab files create the ragdoll's components by these names.
#include "platform/assets/component_registration.h"
#include "platform/ragdoll/balance_behaviour.h"
#include "platform/ragdoll/ragdoll_master.h"

NUTRUN_COMPONENT_NAMED(platform::RagdollMaster, "RagdollMaster");
NUTRUN_COMPONENT_NAMED(platform::BalanceBehaviour, "BalanceBehaviour");
