// A fresh engine with a physics world, a floor and helpers to place bodies and step.
#pragma once

#include "platform/core/event.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace testing_support {

/// Records every contact callback it receives, in order.
class ContactRecorder : public platform::Component {
  public:
    std::vector<std::string> log;
    void OnTriggerEnter(platform::Collider& c) override { log.push_back("trigger+" + c.name()); }
    void OnTriggerExit(platform::Collider& c) override { log.push_back("trigger-" + c.name()); }
    void OnCollisionEnter(const platform::Collision& c) override {
        log.push_back("collision+" + c.collider->name());
    }
    void OnCollisionExit(const platform::Collision& c) override {
        log.push_back("collision-" + c.collider->name());
    }
};

class PhysicsFixture : public EngineFixture {
  protected:
    platform::PhysicsWorld& world() { return platform::PhysicsWorld::Get(); }

    platform::SceneObject* Floor(float y = 0, int layer = 0) {
        auto* o = engine().CreateObject("Floor");
        o->SetLayer(layer);
        o->transform().SetPosition({0, y - 0.5f, 0});
        o->AddComponent<platform::BoxCollider>()->SetSize({40, 1, 40});
        return o;
    }
    platform::Rigidbody* Ball(const std::string& name, platform::Vec3 at, float radius = 0.5f) {
        auto* o = engine().CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<platform::SphereCollider>()->SetRadius(radius);
        return o->AddComponent<platform::Rigidbody>();
    }
    /// Physics steps of 0.02 s, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine().Frame(0.02f);
    }
};

}  // namespace testing_support
