/*
 * Both hooks send their authored scale through one helper that sets and then traces it, while the
 * scene loader adds one to the active scene's build index.
 */
#include "level/TimeScaleEnabler.h"

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"

namespace {
void SetScale(float scale) {
    platform::Time::SetTimeScale(scale);
    platform::Trace::Emit("time_scale", {{"scale", scale}});
}
}  // namespace

void TimeScaleEnabler::OnEnable() {
    SetScale(enableTimeScale);
}

void TimeScaleEnabler::OnDisable() {
    SetScale(disableTimeScale);
}

void LoadNextSceneOnStart::OnFirstFrame() {
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveScene().buildIndex + 1);
}
