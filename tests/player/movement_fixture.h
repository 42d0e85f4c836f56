// A PlayerMovement on a bare character (capsule, two kinematic hands, a pelvis body) with a
// tuning asset the test may change, for the rules that need no ragdoll.
#pragma once

#include <nlohmann/json.hpp>

#include "hookables/SimpleParentHoockableObject.h"
#include "level/GameOverListener.h"
#include "level/Tile.h"
#include "platform/core/scene_object.h"
#include "platform/physics_fixture.h"
#include "player/GameLayers.h"
#include "player/PlayerMovement.h"

namespace testing_support {

// SetUp builds everything and fills the raw pointers below, which refer to objects of the current
// engine. A test that calls TearDown and SetUp again gets new ones, so pointers it took earlier
// must not be used afterwards.
class MovementFixture : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        GameLayers::Configure(world());
        data_ = std::make_shared<PlayerCharacteristics>();
        // A new asset has empty masks, with which neither probe would find anything.
        Tune({{"groundCheckMask", GameLayers::Mask(GameLayers::Ground)},
              {"grabCheckMask", GameLayers::Mask(GameLayers::Hookable)}});
        listener_ = engine().CreateObject("Game Over")->AddComponent<GameOverListener>();
        character_ = engine().CreateObject("Character");
        // Kept inactive until the data, controller, hands and pelvis are assigned, so
        // PlayerMovement is not active while its references are still empty.
        character_->SetActive(false);
        character_->SetLayer(GameLayers::Player);
        character_->transform().SetPosition({0, 0.08f, 0});
        auto* cc = character_->AddComponent<platform::CharacterController>();
        // 0.6 is half the height of 1.2, which puts the middle of the capsule that far above the
        // object's origin.
        cc->SetCenter({0, 0.6f, 0});
        cc->SetRadius(0.3f);
        cc->SetHeight(1.2f);
        movement_ = character_->AddComponent<PlayerMovement>();
        movement_->data = platform::AssetRef<PlayerCharacteristics>{"test", data_};
        movement_->controller = cc;
        movement_->gameOverListener = listener_;
        // The hands are 2 apart and the default probe radius is 0.9, so a small hookable beside
        // one hand is out of the other's reach.
        movement_->leftHand = Hand("Left Hand", {-1, 1, 0});
        movement_->rightHand = Hand("Right Hand", {1, 1, 0});
        auto* pelvisObj = engine().CreateObject("Pelvis");
        // High above the ground and without gravity, so that falling does not alter the velocities
        // the tests set and read.
        pelvisObj->transform().SetPosition({0, 5, 0});
        pelvisObj->AddComponent<platform::SphereCollider>()->SetRadius(0.2f);
        movement_->pelvis = pelvisObj->AddComponent<platform::Rigidbody>();
        movement_->pelvis->SetUseGravity(false);
        character_->SetActive(true);
    }
    /// Changes fields of the tuning asset, as a designer editing it would.
    void Tune(const nlohmann::json& fields) {
        struct NoObjects : platform::FieldWriter {
            std::string ObjectName(const platform::SceneObject*) override { return ""; }
        } writer;
        // ReadValue reports a missing field as an error, so the current values are written out in
        // full first and the changes laid over them.
        nlohmann::json all = platform::WriteValue(writer, *data_);
        // A merge patch replaces just the fields it names and merges nested records field by
        // field. An array is replaced whole, and a null removes the field, which the read below
        // would then reject.
        all.merge_patch(fields);
        platform::JsonReader r("test");
        // Reads into the same object that `movement_->data` shares, so the change needs no new
        // assignment.
        platform::ReadValue(r, all, *data_);
        ASSERT_TRUE(r.ok()) << r.error();
    }
    platform::Rigidbody* Hand(const char* name, platform::Vec3 at) {
        auto* o = engine().CreateObject(name);
        o->SetLayer(GameLayers::Ragdoll);
        o->transform().SetPosition(at);
        o->AddComponent<platform::SphereCollider>()->SetRadius(0.07f);
        auto* rb = o->AddComponent<platform::Rigidbody>();
        // Kinematic, so gravity and contacts leave the hand where it was put.
        rb->SetIsKinematic(true);
        return rb;
    }
    /// A hookable with one solid collider (a box) at `at`.
    template <class H = SimpleParentHoockableObject>
    H* Hookable(const char* name, platform::Vec3 at, int32_t priority = 0, bool trigger = false) {
        auto* o = engine().CreateObject(name);
        o->SetLayer(GameLayers::Hookable);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<platform::BoxCollider>();
        // Each face lies 0.1 from the centre: a box at y 1.7 has its underside at 1.6.
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(trigger);
        auto* h = o->AddComponent<H>();
        h->SetPriority(priority);
        h->SetNameForAnalitycs(name);
        // The hookable's own transform is the parent for whatever hangs on it.
        h->SetParentForPlayer(&o->transform());
        return h;
    }
    platform::SceneObject* Ground(platform::Vec3 at, bool trigger = false, bool deadly = false) {
        auto* o = engine().CreateObject("Ground");
        o->SetLayer(GameLayers::Ground);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<platform::BoxCollider>();
        // The top lies 0.5 above `at`, so a centre at y -0.5 gives a surface at 0. The box reaches
        // 2 to each side in x and z.
        box->SetSize({4, 1, 4});
        box->SetIsTrigger(trigger);
        if (deadly)
            o->AddComponent<Tile>()->SetNeedDead(true);
        return o;
    }

    std::shared_ptr<PlayerCharacteristics> data_;
    GameOverListener* listener_ = nullptr;
    platform::SceneObject* character_ = nullptr;
    PlayerMovement* movement_ = nullptr;
};

}  // namespace testing_support
