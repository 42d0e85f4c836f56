/*
 * Forwards to one registration function per module, the window manager and object pool first and
 * the game's folders after them. Nothing is checked or passed between the calls, so a module left
 * out of this list goes unregistered here without an error.
 */
#include "game/GameTypes.h"

#include "economy/EconomyTypes.h"
#include "effects/EffectsTypes.h"
#include "hookables/HookablesTypes.h"
#include "level/LevelTypes.h"
#include "player/PlayerTypes.h"
#include "pool/ObjectPool/ObjectPoolTypes.h"
#include "services/ServicesTypes.h"
#include "settings/SettingsTypes.h"
#include "tweens/TweensTypes.h"
#include "ui/WindowManager/WindowManagerTypes.h"

void RegisterGameTypes() {
    Brimwell::UserInterfaceManager::RegisterWindowManagerTypes();
    Brimwell::ObjectPool::RegisterObjectPoolTypes();
    RegisterTweensTypes();
    RegisterServicesTypes();
    RegisterPlayerTypes();
    RegisterHookablesTypes();
    RegisterLevelTypes();
    RegisterEconomyTypes();
    RegisterSettingsTypes();
    RegisterEffectsTypes();
}
