/*
 * A marker entering the trigger has its step traced and broadcast through a static event, which
 * enabled views turn into text, a sprite and a visible hint. Pointer events then toggle the hint
 * according to the last step received. The enabler works apart from this, from the saved
 * completion flag.
 */
#include "level/Tutorial.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "platform/physics/collider.h"
#include "player/PlayerInput.h"
#include "save/GameSaver.h"

void TutorialTrigger::OnTriggerEnter(platform::Collider& other) {
    auto* marker = other.sceneObject().GetComponent<TutorialObject>();
    // Steps are compared by number, not by marker: two markers with step 3 raise it once.
    if (!marker || std::find(steps.begin(), steps.end(), marker->Step()) != steps.end())
        return;
    platform::Trace::Emit("tutorial_step", {{"step", marker->Step()}});
    onTriggerStep.Invoke(marker->Step());
    steps.push_back(marker->Step());
}

void TutorialView::OnEnable() {
    PlayerInput::onPointerDown.Subscribe(this, &TutorialView::OnPointerDown);
    PlayerInput::onPointerUp.Subscribe(this, &TutorialView::OnPointerUp);
    TutorialTrigger::onTriggerStep.Subscribe(this, &TutorialView::OnTriggerStep);
}

void TutorialView::OnDisable() {
    PlayerInput::onPointerDown.Unsubscribe(this, &TutorialView::OnPointerDown);
    PlayerInput::onPointerUp.Unsubscribe(this, &TutorialView::OnPointerUp);
    TutorialTrigger::onTriggerStep.Unsubscribe(this, &TutorialView::OnTriggerStep);
}

void TutorialView::OnTriggerStep(int step) {
    lastStep = step;
    if (auto* t = text.get())
        t->SetText(GetText(step));
    if (auto* i = handImage.get())
        i->SetSprite(GetSprite(lastStep));
    if (auto* o = mainObject.get())
        o->SetActive(true);
}

void TutorialView::Hide() {
    if (auto* o = mainObject.get())
        o->SetActive(false);
    // Hiding alone would not be enough: while still subscribed, the next pointer up on an odd step
    // would show the hint again.
    SetEnabled(false);
}

void TutorialView::OnPointerDown() {
    if (!IsReleaseStep(lastStep))
        if (auto* o = mainObject.get())
            o->SetActive(false);
}

void TutorialView::OnPointerUp() {
    // On step 1 letting go brings the hint back; on step 2 it hides it.
    if (auto* o = mainObject.get())
        o->SetActive(!IsReleaseStep(lastStep));
}

void TutorialEnabler::OnCreate() {
    bool completed = GameSaver::Save()->TutorialCompleted;
    for (auto& ref : objects)
        if (auto* o = ref.get())
            o->SetActive(enableOnComplited == completed);
}
