// The editor menu entries every tween component offers ("Execute", "Reverse Execute"), made
// callable by name for authored events. Used beside each kind's registration.
#pragma once

#include "platform/assets/component_registration.h"
#include "tweens/TweenBase.h"

struct TweenMenu {
    template <class T>
    static platform::ComponentRegistration<T> Add(platform::ComponentRegistration<T> r) {
        r.Method("Execute", &TweenBase::MenuExecute)
            .Method("Reverse Execute", &TweenBase::MenuReverseExecute);
        return r;
    }
};
