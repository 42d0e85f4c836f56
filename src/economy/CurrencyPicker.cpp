#include "economy/CurrencyPicker.h"

#include "economy/Currency.h"
#include "economy/CurrencyObject.h"
#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

void CurrencyPicker::OnTriggerEnter(platform::Collider& other) {
    platform::SceneObject& pickup = other.sceneObject();
    // Only the pickup's own object counts; a pickup already taken in this step (touched by a
    // second collider of the collector) gives nothing more.
    auto* object = pickup.GetComponent<CurrencyObject>();
    if (!object || !pickup.activeInHierarchy())
        return;
    onPicked.Invoke(object->Type(), pickup.transform().position());
    Currency::IncreaseValue(object->Type(), object->Value());
    pickup.SetActive(false);
    platform::Trace::Emit("pickup", {{"type", static_cast<int>(object->Type())},
                                     {"value", object->Value()},
                                     {"balance", Currency::GetValue(object->Type())}});
    onPickup.Invoke();
}
