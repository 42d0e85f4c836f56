// A pool entry: a template and how many copies of it to make at start-up. A data asset
// (assets/data/pool/*.asset.json), read-only at run time.
#pragma once

#include <string>

#include "platform/assets/ref_fields.h"

namespace Brimwell::ObjectPool {

struct PoolableObjectData {
    int initCount = 10;
    platform::PrefabRef prefab;

    int InitCount() const { return initCount; }
    const platform::PrefabRef& Prefab() const { return prefab; }

    template <class V>
    void Reflect(V& v) {
        v("initCount", initCount);
        v("prefab", prefab);
    }
};

using PoolableObjectDataRef = platform::AssetRef<PoolableObjectData>;

}  // namespace Brimwell::ObjectPool
