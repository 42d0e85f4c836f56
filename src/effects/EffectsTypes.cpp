/*
 * Registers the effect components under the names authored data uses, and exposes the spawner's
 * method so that authored events can trigger it by name.
 */
#include "effects/EffectsTypes.h"

#include "effects/LandingSquash.h"
#include "effects/PlayerEffects.h"
#include "effects/PoolEffectSpawner.h"
#include "effects/PooledEffect.h"
#include "platform/assets/component_registration.h"

void RegisterEffectsTypes() {
    platform::RegisterComponent<PooledEffect>("PooledEffect");
    platform::RegisterComponent<PlayerEffects>("PlayerEffects");
    platform::RegisterComponent<LandingSquash>("LandingSquash");
    platform::RegisterComponent<PoolEffectSpawner>("PoolEffectSpawner")
        .Method("Spawn", &PoolEffectSpawner::Spawn);
}
