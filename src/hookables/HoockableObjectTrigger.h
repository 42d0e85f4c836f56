// A trigger volume that lists the hookables whose colliders are inside it and names the one
// with the highest priority.
#pragma once

#include <vector>

#include "hookables/BaseHoockableObject.h"

class HoockableObjectTrigger : public platform::Component {
  public:
    /// The highest-priority hookable inside, earliest entered among equals; null when none
    /// (or when every one listed is never to be grabbed).
    BaseHoockableObject* GetGrabbedObject() const;
    const std::vector<platform::Ref<BaseHoockableObject>>& Objects() const { return objects; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    bool ReceivesFrameHooks() const override { return false; }

  private:
    std::vector<platform::Ref<BaseHoockableObject>> objects;
};
