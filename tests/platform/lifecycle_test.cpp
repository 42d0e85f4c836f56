/*
 * Pins down the order in which the engine calls component hooks as objects are created, switched
 * on and off, and destroyed. Recorder components append "id.hook" to the shared list calls, and
 * the tests compare that list with the expected sequence, clearing it between stages to look at
 * one stage alone. A callback on a recorder lets a test create or destroy objects from inside a
 * hook. The last two tests cover transform parenting and component searches instead.
 */
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Shared by the recorders and the tests of this file, so SetUp empties it before each test.
std::vector<std::string> calls;

class Recorder : public Component {
  public:
    explicit Recorder(std::string id_ = "") : id(std::move(id_)) {}
    std::string id;
    // Runs after the hook's name is recorded, so whatever it triggers appears later in the list
    // than the hook itself.
    std::function<void(Recorder&, const std::string&)> onHook;
    void Hook(const std::string& h) {
        calls.push_back(id + "." + h);
        if (onHook)
            onHook(*this, h);
    }
    void OnCreate() override { Hook("create"); }
    void OnEnable() override { Hook("enable"); }
    void OnFirstFrame() override { Hook("first"); }
    void OnFrame() override { Hook("frame"); }
    void OnPhysicsStep() override { Hook("physics"); }
    void OnLateFrame() override { Hook("late"); }
    void OnDisable() override { Hook("disable"); }
    void OnDestroy() override { Hook("destroy"); }
};

class LifecycleTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
    // Adds the recorder to the given object, or to a new one named after the id. The id goes
    // through the constructor because OnCreate can already run inside AddComponent and records it.
    Recorder* Make(const std::string& id, SceneObject* on = nullptr) {
        SceneObject* o = on ? on : engine().CreateObject(id);
        return o->AddComponent<Recorder>(id);
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationEnableAndFirstFrameOrder) {
    Make("a");
    Make("b");
    EXPECT_EQ(calls, (Calls{"a.create", "a.enable", "b.create", "b.enable"}));
    calls.clear();
    engine().Frame(0.02f);  // exactly one physics step
    // A pass finishes for both components before the next begins: first-frame hooks, then physics,
    // frame and late frame.
    EXPECT_EQ(calls, (Calls{"a.first", "b.first", "a.physics", "b.physics", "a.frame", "b.frame",
                            "a.late", "b.late"}));
}

TEST_F(LifecycleTest, HooksRunOnlyWhileActiveAndEnabled) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> change;
        Calls expectedOnChange;
    };
    std::vector<Case> cases = {
        {"disable component", [](Recorder& r) { r.SetEnabled(false); }, {"x.disable"}},
        {"deactivate object", [](Recorder& r) { r.sceneObject().SetActive(false); }, {"x.disable"}},
        {"deactivate parent",
         [](Recorder& r) { r.transform().parent()->sceneObject().SetActive(false); },
         {"x.disable"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        SceneObject* parent = engine().CreateObject("parent");
        SceneObject* child = engine().CreateObject("child", &parent->transform());
        Recorder* r = Make("x", child);
        // Gets the first-frame hook out of the way, so that the silence checked below is not just
        // a hook still pending.
        Frames(1);
        calls.clear();
        c.change(*r);
        EXPECT_EQ(calls, c.expectedOnChange);
        calls.clear();
        Frames(2);
        EXPECT_TRUE(calls.empty());
        engine().DestroyImmediate(parent);
        // Destroying the parent takes the child with it. The recorder was already disabled by the
        // change, so no second disable comes before destroy.
        EXPECT_EQ(calls, Calls{"x.destroy"});
    }
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    SceneObject* o = engine().CreateObject("o");
    o->SetActive(false);
    // Adding a component to an inactive object runs no hook at all; create and enable both wait
    // for the activation.
    Recorder* r = Make("r", o);
    Frames(1);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    EXPECT_EQ(calls, (Calls{"r.create", "r.enable"}));
    calls.clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(calls, (Calls{"r.disable", "r.enable"}));  // created once only
    (void)r;
}

TEST_F(LifecycleTest, DisabledComponentStillCreatedButNotEnabled) {
    SceneObject* o = engine().CreateObject("o");
    o->SetActive(false);
    Recorder* r = Make("r", o);
    // Disabled before its object is first activated: activation then brings create alone, and
    // enable and the first-frame hook wait until the component is enabled.
    r->SetEnabled(false);
    o->SetActive(true);
    EXPECT_EQ(calls, Calls{"r.create"});
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());
    r->SetEnabled(true);
    Frames(1);
    // Only the first two entries matter here, since the regular hooks of the frame follow them.
    EXPECT_EQ(calls[0], "r.enable");
    EXPECT_EQ(calls[1], "r.first");
}

TEST_F(LifecycleTest, ObjectsMadeInsideHooksStartNextPass) {
    Recorder* a = Make("a");
    calls.clear();
    // The frame count limits this to the first frame, so just one b is made.
    a->onHook = [this](Recorder&, const std::string& h) {
        if (h == "frame" && Time::frameCount() == 1)
            Make("b");
    };
    engine().Frame(0.001f);  // no physics step
    // Create and enable run at once, inside a's frame hook, but b joins neither the frame pass in
    // progress nor the late pass after it.
    EXPECT_EQ(calls, (Calls{"a.first", "a.frame", "b.create", "b.enable", "a.late"}));
    calls.clear();
    engine().Frame(0.001f);
    // The first-frame hook of b comes before a's frame hook, because that pass is run first.
    EXPECT_EQ(calls, (Calls{"b.first", "a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesReadNull) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // These handles do not keep their objects alive; they must read as null once the objects are
    // destroyed.
    Ref<Recorder> ref(b);
    Ref<SceneObject> objRef(&b->sceneObject());
    calls.clear();
    a->onHook = [&](Recorder&, const std::string& h) {
        if (h == "frame")
            engine().Destroy(&b->sceneObject());
    };
    engine().Frame(0.001f);
    // Destroy only marks the object: b still gets its frame and late hooks, and disable and
    // destroy follow at the end of the frame.
    EXPECT_EQ(calls, (Calls{"a.first", "b.first", "a.frame", "b.frame", "a.late", "b.late",
                            "b.disable", "b.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    // The callback would use b again on the next frame, and b is gone.
    a->onHook = nullptr;
    calls.clear();
    engine().Frame(0.001f);
    EXPECT_EQ(calls, (Calls{"a.frame", "a.late"}));
}

TEST_F(LifecycleTest, DestroyImmediateInsideHookStopsLaterHooksOfVictim) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    calls.clear();
    a->onHook = [&](Recorder&, const std::string& h) {
        if (h == "frame")
            engine().DestroyImmediate(b);
    };
    engine().Frame(0.001f);
    // Here disable and destroy run inside a's frame hook, so b loses the frame and late hooks it
    // was still due.
    EXPECT_EQ(calls, (Calls{"a.first", "b.first", "a.frame", "b.disable", "b.destroy", "a.late"}));
}

TEST_F(LifecycleTest, NoHookAfterDestroyAndNeverCreatedMeansNoDestroy) {
    SceneObject* o = engine().CreateObject("o");
    o->SetActive(false);
    Make("r", o);
    engine().DestroyImmediate(o);
    // Destroy is paired with create: a component that never had its create hook gets no destroy
    // hook either.
    EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, ComponentDestroyedInItsOwnCreateRunsNoFurtherHooks) {
    SceneObject* o = engine().CreateObject("o");
    // Destroys itself while AddComponent is still bringing it up, so the engine must notice this
    // before it goes on to enable. There is no disable to expect, as it was never enabled.
    struct SelfDestroy : Component {
        void OnCreate() override {
            calls.push_back("create");
            sceneObject().engine().DestroyImmediate(this);
        }
        void OnEnable() override { calls.push_back("enable"); }
        void OnDestroy() override { calls.push_back("destroy"); }
    };
    o->AddComponent<SelfDestroy>();
    Frames(1);
    EXPECT_EQ(calls, (Calls{"create", "destroy"}));
}

TEST_F(LifecycleTest, TransformParentingKeepsOrResetsWorldPose) {
    SceneObject* p = engine().CreateObject("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 2});
    SceneObject* c = engine().CreateObject("c");
    c->transform().SetPosition({12, 0, 0});
    // Keeping the world pose means solving for a new local one: (12 - 10) / 2 = 1 under a parent
    // at 10 with scale 2.
    c->transform().SetParent(&p->transform(), true);
    EXPECT_NEAR(c->transform().position().x, 12, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().x, 1, 1e-5);
    // With false the local position of 1 is kept instead, and without a parent it becomes the
    // world position, so x jumps from 12 to 1.
    c->transform().SetParent(nullptr, false);
    EXPECT_NEAR(c->transform().position().x, 1, 1e-5);
    // A cycle is refused.
    c->transform().SetParent(&p->transform());
    p->transform().SetParent(&c->transform());
    // The refused call leaves p without a parent and logs an error.
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "own child"));
}

TEST_F(LifecycleTest, FindsComponentsOnParentsAndChildren) {
    SceneObject* root = engine().CreateObject("root");
    SceneObject* mid = engine().CreateObject("mid", &root->transform());
    SceneObject* leaf = engine().CreateObject("leaf", &mid->transform());
    Recorder* top = Make("top", root);
    Recorder* low = Make("low", leaf);
    // The upward search begins at the object itself, so leaf finds its own recorder before
    // reaching root's.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), low);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), low);
    // Inactive objects drop out of searches unless true is passed.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), low);
    // The two are root's own recorder and the one on the inactive leaf.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(engine().FindObjectOfType<Recorder>(), top);
    // The path is made of child names below root, and it also reaches the inactive leaf.
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

}  // namespace
