// A hookable that only carries: the anchor rides its carrier, however the scene moves it.
#pragma once

#include "hookables/BaseHoockableObject.h"

class SimpleParentHoockableObject : public BaseHoockableObject {
  public:
    template <class V>
    void Reflect(V& v) {
        BaseHoockableObject::Reflect(v);
    }
};
