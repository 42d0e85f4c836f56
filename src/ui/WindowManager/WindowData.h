// A window descriptor: the window's id and the template it is made from. A data asset
// (assets/data/windows/*.asset.json), read-only at run time.
#pragma once

#include <string>

#include "platform/assets/ref_fields.h"

namespace Brimwell::UserInterfaceManager {

struct WindowData {
    /// The window's key, compared as an exact, case-sensitive string.
    std::string id;
    /// Template whose root object carries a Window component.
    platform::PrefabRef windowPrefab;

    const std::string& Id() const { return id; }
    const platform::PrefabRef& WindowPrefab() const { return windowPrefab; }

    template <class V>
    void Reflect(V& v) {
        v("id", id);
        v("windowPrefab", windowPrefab);
    }
};

using WindowDataRef = platform::AssetRef<WindowData>;

/// The asset's name: its file name without folders and extensions ("Win Window" for
/// "data/windows/Win Window.asset.json").
std::string AssetName(const std::string& path);

}  // namespace Brimwell::UserInterfaceManager
