// Pickups on the track and the on-screen counter: collecting raises the balance, writes the
// save and punches every counter of that currency; a shortfall flashes it red.
#include <gtest/gtest.h>

#include <sstream>

#include "economy/CurrencyObject.h"
#include "economy/CurrencyPicker.h"
#include "economy/CurrencyView.h"
#include "economy_fixture.h"
#include "platform/assets/prefab.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/trace.h"
#include "platform/physics/physics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

using platform::Color;
using platform::Vec3;
constexpr CurrencyType kNuts = CurrencyType::Nuts;
const auto kOtherCurrency = static_cast<CurrencyType>(1);

class PickupTest : public economy_test::EconomyFixture {
  protected:
    /// The shipped nut with `value`, standing on the floor at z.
    platform::SceneObject* Nut(float z, int value) {
        auto* nut = platform::Instantiate({"prefabs/pickups/Nut.prefab.json", {}});
        EXPECT_NE(nut, nullptr);
        nut->transform().SetPosition({0, 0, z});
        Author(*nut->GetComponent<CurrencyObject>(), {{"value", value}});
        return nut;
    }
    /// A ball with a picker, rolling along +z from z = 0 at `speed`.
    platform::Rigidbody* Collector(float speed) {
        auto* body = Ball("Collector", {0, 0.5f, 0}, 0.3f);
        body->SetUseGravity(false);
        body->SetVelocity({0, 0, speed});
        body->sceneObject().AddComponent<CurrencyPicker>();
        return body;
    }
    CurrencyView* View(CurrencyType type = kNuts) {
        auto* o = engine().CreateObject("Nuts Counter");
        o->SetActive(false);
        auto* view = o->AddComponent<CurrencyView>();
        Author(*view, {{"type", static_cast<int>(type)}});
        o->SetActive(true);
        return view;
    }
    static platform::Text& Label(CurrencyView* view) {
        return *view->GetComponent<platform::Text>();
    }
    static float Scale(CurrencyView* view) { return view->transform().localScale().x; }
};

TEST_F(PickupTest, CollectingRaisesTheBalanceWritesTheSaveAndPunchesTheCounters) {
    SetNuts(2);
    CurrencyView* views[] = {View(), View(), View(kOtherCurrency)};
    EXPECT_EQ(Label(views[0]).text(), "2");
    views[1]->sceneObject().SetActive(false);  // a hidden counter does not follow
    platform::SceneObject* nut = Nut(1.5f, 5);
    std::ostringstream trace;
    platform::Trace::SetStream(&trace);
    Collector(5);
    writes = 0;
    for (int step = 0; step < 25 && nut->activeSelf(); ++step)
        Steps(1);
    Steps(3);
    platform::Trace::SetStream(nullptr);

    EXPECT_EQ(Currency::GetValue(kNuts), 7);
    EXPECT_EQ(writes, 1);
    EXPECT_NE(SaveFileText().find(R"({"Type":0,"Value":7})"), std::string::npos);
    EXPECT_EQ(events, std::vector<std::string>{"change 0 after 1 writes"});
    EXPECT_FALSE(nut->activeSelf());
    EXPECT_TRUE(nut->IsAlive());
    // The save written by the pickup has a trace line of its own.
    nlohmann::json line;
    std::istringstream lines(trace.str());
    for (std::string l; std::getline(lines, l);)
        if (auto j = nlohmann::json::parse(l); j["event"] == "pickup")
            line = j;
    EXPECT_EQ(line["event"], "pickup");
    EXPECT_EQ(line["type"], 0);
    EXPECT_EQ(line["value"], 5);
    EXPECT_EQ(line["balance"], 7);
    EXPECT_EQ(Label(views[0]).text(), "7");
    EXPECT_EQ(Label(views[1]).text(), "2");
    EXPECT_EQ(Label(views[2]).text(), "0");
    EXPECT_GT(Scale(views[0]), 1.0f);
    EXPECT_EQ(Scale(views[1]), 1.0f);
    EXPECT_EQ(Scale(views[2]), 1.0f);
    views[1]->sceneObject().SetActive(true);
    EXPECT_EQ(Label(views[1]).text(), "7");
}

TEST_F(PickupTest, OnlyAPickupOnTheTouchedObjectCountsAndOnlyOnce) {
    auto* picker = engine().CreateObject("Picker")->AddComponent<CurrencyPicker>();
    SetNuts(0);
    // A collider whose parent or child is a pickup is not one.
    for (bool onParent : {true, false}) {
        SCOPED_TRACE(onParent ? "pickup on the parent" : "pickup on a child");
        auto* parent = engine().CreateObject("Parent");
        auto* child = engine().CreateObject("Child", &parent->transform());
        (onParent ? parent : child)->AddComponent<CurrencyObject>();
        auto* collider = (onParent ? child : parent)->AddComponent<platform::SphereCollider>();
        collider->SetIsTrigger(true);
        picker->OnTriggerEnter(*collider);
        EXPECT_EQ(Currency::GetValue(kNuts), 0);
        EXPECT_TRUE(events.empty());
    }

    platform::SceneObject* nut = Nut(0, 3);
    auto* nutCollider = nut->GetComponent<platform::SphereCollider>();
    picker->OnTriggerEnter(*nutCollider);
    picker->OnTriggerEnter(*nutCollider);  // a second collider of the collector, same step
    EXPECT_EQ(Currency::GetValue(kNuts), 3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PickupTest, APunchGrowsToItsScaleInHalfTheDurationAndIsBackByTheEnd) {
    CurrencyView* view = View();
    Currency::IncreaseValue(kNuts, 1);
    float top = 0;
    for (int frame = 1; frame <= 9; ++frame) {  // 0.15 s
        Frames(1);
        top = std::max(top, Scale(view));
    }
    EXPECT_NEAR(top, 1.2f, 1e-4f);
    Frames(9);
    EXPECT_NEAR(Scale(view), 1.0f, 1e-4f);
    EXPECT_EQ(view->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(PickupTest, ChangesDuringAPunchUpdateTheNumberWithoutANewPunch) {
    CurrencyView* view = View();
    Currency::IncreaseValue(kNuts, 1);
    Frames(4);
    Currency::IncreaseValue(kNuts, 4);
    EXPECT_EQ(Label(view).text(), "5");
    // One punch: back at 1 when the first one ends, and it stays there.
    Frames(16);
    EXPECT_NEAR(Scale(view), 1.0f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(Scale(view), 1.0f, 1e-4f);
    // The next change after the punch punches again.
    Currency::IncreaseValue(kNuts, 1);
    Frames(9);
    EXPECT_GT(Scale(view), 1.1f);
}

TEST_F(PickupTest, AShortfallFlashesRedAndOnlyItsOwnPunchTurnsItWhite) {
    CurrencyView* view = View();
    CurrencyView* other = View(kOtherCurrency);
    Currency::NotEnoughMoney(kNuts);
    EXPECT_EQ(Label(view).color(), Color::Red());
    EXPECT_EQ(Label(other).color(), Color::White());
    Frames(19);  // the whole punch
    EXPECT_EQ(Label(view).color(), Color::White());

    // A shortfall during a punch of a change: red, and it stays red after that punch.
    Currency::IncreaseValue(kNuts, 1);
    Frames(3);
    Currency::NotEnoughMoney(kNuts);
    EXPECT_EQ(Label(view).color(), Color::Red());
    Frames(30);
    EXPECT_NEAR(Scale(view), 1.0f, 1e-4f);
    EXPECT_EQ(Label(view).color(), Color::Red());
    Currency::NotEnoughMoney(kNuts);
    Frames(19);
    EXPECT_EQ(Label(view).color(), Color::White());
    EXPECT_EQ(Scale(other), 1.0f);
}

TEST_F(PickupTest, AViewDestroyedDuringItsPunchIsLeftAlone) {
    CurrencyView* view = View();
    platform::SceneObject& object = view->sceneObject();
    Currency::NotEnoughMoney(kNuts);
    Frames(4);
    engine().DestroyImmediate(view);
    Frames(20);
    EXPECT_EQ(object.GetComponent<platform::Text>()->color(), Color::Red());
    Currency::IncreaseValue(kNuts, 1);
}

}  // namespace

namespace {

TEST_F(PickupTest, TheShippedCounterShowsTheBalanceAndFollowsIt) {
    SetNuts(12);
    auto* counter = platform::Instantiate({"prefabs/ui/NutsCounter.prefab.json", {}});
    ASSERT_NE(counter, nullptr);
    // The number beside a nut icon, on a plate of its own.
    auto* view = counter->GetComponentInChildren<CurrencyView>();
    ASSERT_NE(view, nullptr);
    auto* icon = counter->transform().Find("Nut Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sceneObject().GetComponent<platform::Image>()->sprite(), "ui/nut.png");
    EXPECT_EQ(platform::Log::Count(platform::LogLevel::Error), 0);
    EXPECT_EQ(Label(view).text(), "12");
    Currency::DecreaseValue(kNuts, 20);
    EXPECT_EQ(Label(view).text(), "-8");
}

}  // namespace
