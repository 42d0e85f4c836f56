// The bare hamster of MovementFixture with the parts its rules write to: an animator with the
// hamster's controller, a ragdoll master with its balance behaviour, and the grab effect.
#pragma once

#include "platform/animation/animator.h"
#include "platform/particles/particle_effect.h"
#include "player/movement_fixture.h"

namespace testing_support {

class HamsterPartsFixture : public MovementFixture {
  protected:
    void SetUp() override {
        MovementFixture::SetUp();
        anim_ = character_->AddComponent<platform::Animator>();
        anim_->builtinController = "Hamster";
        auto* ragdoll = engine().CreateObject("Ragdoll");
        master_ = ragdoll->AddComponent<platform::RagdollMaster>();
        puppet_ = ragdoll->AddComponent<platform::BalanceBehaviour>();
        puppet_->master = master_;
        effect_ = engine().CreateObject("Grab Effect")->AddComponent<platform::ParticleEffect>();
        // Listeners attach on enable: give the parts first, then enable again.
        movement_->SetEnabled(false);
        movement_->anim = anim_;
        movement_->master = master_;
        movement_->puppet = puppet_;
        movement_->grabEffect = effect_;
        movement_->SetEnabled(true);
    }

    platform::Animator* anim_ = nullptr;
    platform::RagdollMaster* master_ = nullptr;
    platform::BalanceBehaviour* puppet_ = nullptr;
    platform::ParticleEffect* effect_ = nullptr;
};

}  // namespace testing_support
