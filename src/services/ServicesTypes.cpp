/*
 * Ties each service component type to the string that authored files use for it, and exposes the
 * haptic calls to authored events. The strings are therefore part of the data format: changing one
 * here breaks the files that still hold the old name.
 */
#include "services/ServicesTypes.h"

#include "platform/assets/component_registration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/publisher_analytics_sdk.h"
#include "platform/sdk/social_sdk.h"
#include "services/ActivateHaptic.h"
#include "services/AdjustInit.h"
#include "services/ButtonHaptic.h"
#include "services/ByteBrewInit.h"
#include "services/DevelopmentOnly.h"
#include "services/FBInit.h"
#include "services/FPSCounter.h"
#include "services/FPSLocker.h"
#include "services/MaxSDKInit.h"
#include "services/ServiceSettings.h"
#include "services/TarsenInitializer.h"

void RegisterServicesTypes() {
    // Both overloads are offered under one event name. The cast picks the one without arguments,
    // since the bare address of an overloaded method is ambiguous.
    platform::RegisterComponent<ActivateHaptic>("ActivateHaptic")
        .Method("Activate", static_cast<void (ActivateHaptic::*)()>(&ActivateHaptic::Activate))
        .MethodWithInt(
            "Activate",
            [](ActivateHaptic& h, int type) {
                // Events carry a plain integer, turned into the enum here without a check; the
                // bounds passed after the lambda run from Selection (0) to None (9).
                h.Activate(static_cast<platform::HapticType>(type));
            },
            static_cast<int>(platform::HapticType::Selection),
            static_cast<int>(platform::HapticType::None));
    platform::RegisterComponent<AdjustInit>("AdjustInit");
    platform::RegisterComponent<ButtonHaptic>("ButtonHaptic");
    platform::RegisterComponent<ByteBrewInit>("ByteBrewInit");
    platform::RegisterComponent<DevelopmentOnly>("DevelopmentOnly");
    platform::RegisterComponent<FBInit>("FBInit");
    platform::RegisterComponent<FPSCounter>("FPSCounter");
    platform::RegisterComponent<FPSLocker>("FPSLocker");
    platform::RegisterComponent<MaxSDKInit>("MaxSDKInit");
    platform::RegisterComponent<TarsenInitializer>("TarsenInitializer");
}
