// The editor menu entries every tween component offers ("Execute", "Reverse Execute"), made
// callable by name for authored events. Used beside NUTRUN_COMPONENT in each kind's .cpp.
#pragma once

#include "platform/assets/component_registration.h"
#include "tweens/TweenBase.h"

struct TweenMenu {
    template <class T>
    static platform::ComponentRegistration<T>& Add(platform::ComponentRegistration<T>& r) {
        return r.Method("Execute", &TweenBase::MenuExecute)
            .Method("Reverse Execute", &TweenBase::MenuReverseExecute);
    }
};

/// NUTRUN_COMPONENT(Type) plus the two menu entries.
#define NUTRUN_TWEEN_COMPONENT(Type)                                       \
    [[maybe_unused]] static auto& NUTRUN_CAT(nutrunComponent_, __LINE__) = \
        TweenMenu::Add(*new ::platform::ComponentRegistration<Type>(#Type))
