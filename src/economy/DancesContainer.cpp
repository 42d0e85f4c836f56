/*
 * Loads the dance list from JSON and looks dances up by id. A local adapter offers the container's
 * fields to the reader, and the filled list is then checked for entries, so a lookup after a
 * successful read has a first dance to fall back on.
 */
#include "economy/DancesContainer.h"

#include <nlohmann/json.hpp>

#include "platform/serialization/json_read.h"

namespace {
struct ContainerFields {
    DancesContainer& container;
    template <class V>
    void Reflect(V& v) {
        container.Fields(v);
    }
};
}  // namespace

void ReadCustom(platform::JsonReader& r, const nlohmann::json& j, DancesContainer& container) {
    ContainerFields fields{container};
    platform::ReadValue(r, j, fields);
    if (!r.ok())
        return;
    r.Push("dances");
    if (container.dances.empty())
        r.Fail("the container must list at least one dance");
    for (size_t i = 0; i < container.dances.size() && r.ok(); ++i)
        if (!container.dances[i]) {
            r.PushIndex(i);
            r.Fail("expected the path of a dance, found null");
            r.Pop();
        }
    r.Pop();
}

const SellableDance* DancesContainer::GetDance(int32_t id) const {
    for (const DanceRef& dance : dances)
        if (dance && dance->Id() == id)
            return dance.get();
    // With ids 3 and 5 listed, asking for 7 gives dance 3.
    return dances.empty() ? nullptr : dances.front().get();
}
