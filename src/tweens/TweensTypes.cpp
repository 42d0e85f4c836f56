/*
 * Binds each tween component class to the type name that scene and prefab files give it. Each
 * registration passes through TweenMenu::Add, so all seven types, TweenBase included, also offer
 * the two menu methods by name.
 */
#include "tweens/TweensTypes.h"

#include "platform/assets/component_registration.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "tweens/MoveAnchoredTween.h"
#include "tweens/MoveTween.h"
#include "tweens/PathTween.h"
#include "tweens/RotationTween.h"
#include "tweens/ScaleTween.h"
#include "tweens/TransformTween.h"
#include "tweens/TweenBase.h"
#include "tweens/TweenMenu.h"

// The strings are what authored files store, so a renamed one no longer matches files that use the
// old name.
void RegisterTweensTypes() {
    TweenMenu::Add(platform::RegisterComponent<MoveAnchoredTween>("MoveAnchoredTween"));
    TweenMenu::Add(platform::RegisterComponent<MoveTween>("MoveTween"));
    TweenMenu::Add(platform::RegisterComponent<PathTween>("PathTween"));
    TweenMenu::Add(platform::RegisterComponent<RotationTween>("RotationTween"));
    TweenMenu::Add(platform::RegisterComponent<ScaleTween>("ScaleTween"));
    TweenMenu::Add(platform::RegisterComponent<TransformTween>("TransformTween"));
    TweenMenu::Add(platform::RegisterComponent<TweenBase>("TweenBase"));
}
