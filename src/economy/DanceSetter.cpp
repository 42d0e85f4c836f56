/*
 * Feeds the id of the chosen dance into an animator parameter, first from the save and then on
 * every selection event, both through the same handler.
 */
#include "economy/DanceSetter.h"

#include "platform/core/log.h"
#include "save/GameSaver.h"

void DanceSetter::OnFirstFrame() {
    const SellableDance* dance =
        container ? container->GetDance(GameSaver::Save()->ChoosenDance) : nullptr;
    if (dance)
        OnSelected(dance->Id());
    else
        platform::Log::Error("DanceSetter '" + name() + "': no dances container with a dance");
    SellableDance::onSelected.Subscribe(this, &DanceSetter::OnSelected);
}

void DanceSetter::OnDestroy() {
    // The event is static and outlives this component, so the subscription has to end here.
    SellableDance::onSelected.Unsubscribe(this, &DanceSetter::OnSelected);
}

void DanceSetter::OnSelected(int32_t id) {
    if (platform::Animator* a = anim.get())
        a->SetInteger(DANCE_KEY, id);
}
