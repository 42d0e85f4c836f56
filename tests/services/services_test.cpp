/*
 * Checks the components that start the third-party services, play haptics, and set or show the
 * frame rate, by running them in a test engine and looking at what reaches the outside. Components
 * are usually built on an inactive object, given their authored fields as JSON and then activated,
 * so their start code sees the final values. Service calls end up in ServiceRecorder and are
 * compared as text, including their order; other effects are read from the log, the time settings,
 * the scene or a label. Recorder, log and time are static, so a later check in a test also sees
 * what its earlier steps did.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/assets/authored_event.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/sdk/ad_mediation_sdk.h"
#include "platform/sdk/attribution_sdk.h"
#include "platform/sdk/service_recorder.h"
#include "platform/serialization/json_read.h"
#include "platform/ui/text.h"
#include "services/ActivateHaptic.h"
#include "services/AdjustInit.h"
#include "services/ByteBrewInit.h"
#include "services/FBInit.h"
#include "services/FPSCounter.h"
#include "services/FPSLocker.h"
#include "services/MaxSDKInit.h"
#include "services/ServiceSettings.h"
#include "services/TarsenInitializer.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

using namespace platform;
using nlohmann::json;

namespace {

class ServicesTest : public testing_support::EngineFixture {
  protected:
    /// "method args" of every recorded call of `service`, in order.
    static std::vector<std::string> Calls(const std::string& service) {
        // The JSON library writes object keys in alphabetical order, so the expected strings in
        // the tests must list the arguments that way.
        std::vector<std::string> out;
        for (const auto& c : ServiceRecorder::CallsOf(service))
            out.push_back(c.method + " " + c.args.dump());
        return out;
    }
    template <class T>
    T* Make(const std::string& fields = "{}") {
        SceneObject* o = engine().CreateObject(std::string("with ") + typeid(T).name());
        // The object stays inactive until the fields are read; activating it earlier would let the
        // component start with its default values.
        o->SetActive(false);
        T* c = o->AddComponent<T>();
        // Types without reflected fields take no JSON, and for them `fields` is ignored.
        if constexpr (Reflectable<T>) {
            JsonReader reader("test");
            EXPECT_TRUE(ReadJson(reader, json::parse(fields), *c)) << reader.error();
        }
        o->SetActive(true);
        return c;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(ServicesTest, TheShippedSettingsHaveTheExpectedShapes) {
    auto settings = ServiceSettings::Load();
    ASSERT_TRUE(settings);
    // regex_match has to match the entire string, so a token that is too long fails just like one
    // with a wrong character.
    EXPECT_TRUE(std::regex_match(settings->attributionAppTokenAndroid, std::regex("[a-z0-9]{12}")))
        << settings->attributionAppTokenAndroid;
    EXPECT_EQ(settings->attributionAppTokenIos, "");
    EXPECT_TRUE(std::regex_match(settings->adSdkKey, std::regex("[A-Za-z0-9-]{86}")))
        << settings->adSdkKey;
}

TEST_F(ServicesTest, AdjustInitConfiguresAndStartsTheAttributionSdkOnEachCreation) {
    auto settings = ServiceSettings::Load();
    ASSERT_TRUE(settings);
    Make<AdjustInit>();
    // The token comes from the loaded settings, so replacing it in the asset does not break this
    // test.
    const json start = {{"appToken", settings->attributionAppTokenAndroid},
                        {"environment", 1},
                        {"allowSuppressLogLevel", true},
                        {"logLevel", 3},
                        {"sendInBackground", true}};
    // The session parameter comes before Start, and comparing the complete list fixes that order
    // as well as the number of calls.
    const Strings once = {R"(AddSessionCallbackParameter {"key":"foo","value":"bar"})",
                          "Start " + start.dump()};
    EXPECT_EQ(Calls("attribution"), once);
    SceneObject* sdk = engine().Find("Adjust");
    ASSERT_NE(sdk, nullptr);
    EXPECT_NE(sdk->GetComponent<AttributionSdkComponent>(), nullptr);

    Make<AdjustInit>();  // nothing tests whether the SDK already runs
    // Two calls for each of the two creations.
    EXPECT_EQ(Calls("attribution").size(), 4u);
    // Find returns a single object, so duplicates only show by going through all objects and
    // counting the name.
    int adjustObjects = 0;
    for (SceneObject* o : engine().AllObjects())
        adjustObjects += o->name() == "Adjust";
    EXPECT_EQ(adjustObjects, 2);
}

TEST_F(ServicesTest, WithoutTheSettingsAssetTheSdksAreNotStartedAndTheErrorNamesTheFile) {
    // The directory exists but holds no config, so loading the settings fails. Both components
    // must then log the error and make no call at all, not even one with an empty key.
    testing_support::TempDir empty;
    App::SetAssetsPath(empty.path());
    Make<AdjustInit>();
    Make<MaxSDKInit>();
    EXPECT_TRUE(Calls("attribution").empty());
    EXPECT_TRUE(Calls("ad_mediation").empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "config/services.json"));
}

TEST_F(ServicesTest, MaxSdkInitSubscribesTheSharedHandlerThenSetsTheKeyAndInitialises) {
    auto settings = ServiceSettings::Load();
    ASSERT_TRUE(settings);
    // The event is static and may already have listeners, so the test checks how much the count
    // grows and not its value.
    const size_t listeners = AdMediationSdk::onSdkInitialized.ListenerCount();
    Make<MaxSDKInit>();
    // The key has to be set before the SDK is initialised; comparing the ordered list would catch
    // a swap.
    EXPECT_EQ(Calls("ad_mediation"),
              (Strings{"SetSdkKey " + json{{"key", settings->adSdkKey}}.dump(),
                       R"(InitializeSdk {"adUnitIds":[]})"}));
    EXPECT_EQ(AdMediationSdk::onSdkInitialized.ListenerCount(), listeners + 1);
    Make<MaxSDKInit>();  // every creation subscribes the same handler once more
    EXPECT_EQ(AdMediationSdk::onSdkInitialized.ListenerCount(), listeners + 2);
    EXPECT_EQ(Calls("ad_mediation").size(), 4u);
}

TEST_F(ServicesTest, ByteBrewInitPlacesItsObjectUnderItselfThenInitialises) {
    SceneObject* templ = engine().CreateObject("Analytics Template");
    templ->SetActive(false);
    SceneObject* o = engine().CreateObject("ByteBrew");
    o->SetActive(false);
    // The using-declaration makes the component's field accessible to the test. It holds a
    // reference to a scene object, so it is set directly and not through Make's JSON, and this
    // must happen before activation, when the component uses it.
    struct Probe : ByteBrewInit {
        using ByteBrewInit::analyticsObject;
    };
    auto* probe = o->AddComponent<Probe>();
    probe->analyticsObject.object = templ;
    o->SetActive(true);
    // Exactly one child, under the template's unchanged name.
    ASSERT_EQ(o->transform().childCount(), 1);
    EXPECT_EQ(o->transform().GetChild(0)->name(), "Analytics Template");
    EXPECT_EQ(Calls("game_analytics"), (Strings{"Initialize {}"}));
}

TEST_F(ServicesTest, FBInitAndTarsenInitializerMakeTheirOneCall) {
    Make<FBInit>();
    EXPECT_EQ(
        Calls("social"),
        (Strings{R"(Init {"authResponse":false,"onHideGame":false,"onInitComplete":false})"}));
    Make<TarsenInitializer>();
    EXPECT_TRUE(Calls("publisher_analytics").empty());  // waits for its first frame
    // The second frame shows that the call is made once and not on every frame.
    engine().Frame(1.0f / 60);
    engine().Frame(1.0f / 60);
    EXPECT_EQ(Calls("publisher_analytics"), (Strings{"GameStarted {}"}));
}

TEST_F(ServicesTest, FpsLockerSetsTheTargetFrameRateOnItsFirstFrame) {
    Make<FPSLocker>();
    engine().Frame(1.0f / 60);
    EXPECT_EQ(Time::targetFrameRate(), 120);  // unless authored otherwise
    // Puts back a value neither component sets, so the check after the two creations proves that
    // creating them changes nothing yet.
    Time::SetTargetFrameRate(-1);
    Make<FPSLocker>();
    Make<FPSLocker>(R"({"count": 30})");
    EXPECT_EQ(Time::targetFrameRate(), -1);
    engine().Frame(1.0f / 60);
    // Both run in this frame, in order of creation: the first sets its default of 120, then the
    // second overwrites it with 30.
    EXPECT_EQ(Time::targetFrameRate(), 30);  // the later one's first frame ran last
}

TEST_F(ServicesTest, ActivateHapticPlaysItsTypeWithoutFallbacks) {
    auto* h = Make<ActivateHaptic>(R"({"hapticType": 6})");
    h->Activate();
    h->Activate(HapticType::Failure);
    // Every field but the type is the same for both calls. "type" follows them because keys are
    // sorted, which is why it can be appended to this shared part.
    const char* fixed =
        R"("allowRumble":false,"controllerId":-1,"defaultToRegularVibrate":false,"routineHost":false)";
    // The call without an argument plays the authored type 6, while the one with an argument plays
    // what it was given.
    EXPECT_EQ(Calls("haptics"), (Strings{std::string("Feedback {") + fixed + R"(,"type":6})",
                                         std::string("Feedback {") + fixed + R"(,"type":3})"}));
    Make<ActivateHaptic>()->Activate();  // selection unless set
    EXPECT_EQ(ServiceRecorder::CallsOf("haptics").back().args["type"], 0);
}

// Authored events reach the feedback through "Activate", with the type authored on the
// component they call.
TEST_F(ServicesTest, AuthoredEventsPlayTheTypeSetOnTheComponent) {
    // Two components with different types show that each call reads the type from its own target
    // and not from a shared setting.
    auto* heavy = Make<ActivateHaptic>(R"({"hapticType": 6})");
    auto* soft = Make<ActivateHaptic>(R"({"hapticType": 8})");
    AuthoredEvent onClick;
    onClick.AddCall({&heavy->sceneObject(), "ActivateHaptic", "Activate"});
    onClick.AddCall({&soft->sceneObject(), "ActivateHaptic", "Activate"});
    onClick.Invoke();
    const auto& calls = ServiceRecorder::CallsOf("haptics");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args["type"], 6);
    EXPECT_EQ(calls[1].args["type"], 8);
    EXPECT_EQ(calls[1].args["defaultToRegularVibrate"], false);
}

// An authored event may pass the type to play, so one component serves every type an event
// wants; an argument outside the library's types, or on a method that takes none, is refused
// when the event is read.
TEST_F(ServicesTest, AuthoredEventsMayPassTheHapticType) {
    auto* h = Make<ActivateHaptic>(R"({"hapticType": 6})");
    AuthoredEvent onWin;
    // With an argument the call plays that type; with nullopt it falls back to the authored 6. The
    // 0 in the third call is a real type and must not be taken for a missing argument, so the
    // result is 1, 6, 0.
    onWin.AddCall({&h->sceneObject(), "ActivateHaptic", "Activate", 1});
    onWin.AddCall({&h->sceneObject(), "ActivateHaptic", "Activate", std::nullopt});
    onWin.AddCall({&h->sceneObject(), "ActivateHaptic", "Activate", 0});
    onWin.Invoke();
    Strings types;
    for (const auto& c : ServiceRecorder::CallsOf("haptics"))
        types.push_back(c.args["type"].dump());
    EXPECT_EQ(types, (Strings{"1", "6", "0"}));

    struct Case {
        const char* argument;
        const char* method;
        const char* error;  // empty: read
    };
    // 9 is the last accepted type, and 10 and -1 are the first values outside on either side. The
    // last two rows are refused for the argument's JSON type and for a method that takes no
    // argument.
    for (const Case& c : {
             Case{"1", "Activate", ""},
             Case{"9", "Activate", ""},
             Case{"10", "Activate", "argument': 10 is outside 0..9"},
             Case{"-1", "Activate", "argument': -1 is outside 0..9"},
             Case{"\"heavy\"", "Activate", "argument': expected a whole number, found string"},
             Case{"1", "MainfestPermissionHolder",
                  "ActivateHaptic has no event method 'MainfestPermissionHolder' taking an "
                  "argument"},
         }) {
        AuthoredEvent e;
        JsonReader reader("prefabs/windows/WinWindow.prefab.json");
        // The target is null in every row, so the argument is checked from the component and
        // method names alone, without an object in a scene.
        ReadCustom(
            reader,
            json::parse(std::string(R"([{"target": null, "component": "ActivateHaptic",)") +
                        R"("method": ")" + c.method + R"(", "argument": )" + c.argument + "}]"),
            e);
        // A refused entry must leave the event without calls, so that no call with a wrong
        // argument can run later.
        if (*c.error) {
            EXPECT_NE(reader.error().find(c.error), std::string::npos) << reader.error();
            EXPECT_TRUE(e.calls().empty());
        } else {
            ASSERT_TRUE(reader.ok()) << reader.error();
            ASSERT_EQ(e.calls().size(), 1u);
            EXPECT_EQ(e.calls()[0].argument, std::stoi(c.argument));
        }
    }
}

// The range that holds for event arguments also holds for the authored field: 10 is the first
// value past the last type. The object stays inactive, so the component never starts with it.
TEST_F(ServicesTest, AnUnknownHapticTypeIsALoadError) {
    SceneObject* o = engine().CreateObject("o");
    o->SetActive(false);
    auto* h = o->AddComponent<ActivateHaptic>();
    JsonReader reader("scenes/Level_2.scene.json");
    EXPECT_FALSE(ReadJson(reader, json::parse(R"({"hapticType": 10})"), *h));
    EXPECT_NE(reader.error().find("'hapticType'"), std::string::npos) << reader.error();
}

class FpsCounterTest : public ServicesTest {
  protected:
    // The label is on the object before it is activated, so the counter finds it at its start. The
    // text "untouched" tells a counter that has not written yet from one that wrote some number.
    Text* MakeCounter() {
        SceneObject* o = engine().CreateObject("fps");
        o->SetActive(false);
        Text* label = o->AddComponent<Text>();
        label->SetText("untouched");
        o->AddComponent<FPSCounter>();
        o->SetActive(true);
        return label;
    }
};

TEST_F(FpsCounterTest, ShowsTheFramesOfEachWindowBeforeTheRefreshingFrame) {
    // 0.25 is exact in binary, so the sums have no rounding error. Four frames make exactly 1.0,
    // which does not count as passed; the fifth brings the window to 1.25.
    Text* label = MakeCounter();
    // Frames of 0.25 s: the window passes 1.0 after the fifth frame, so the sixth refreshes
    // with the five frames counted before it.
    for (int i = 0; i < 5; ++i)
        engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "untouched");
    engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "5 FPS");
    // The refreshing frame's delta opened the next window: 0.25 + 4 x 0.25 passes 1.0 after
    // four counted frames.
    for (int i = 0; i < 4; ++i)
        engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "5 FPS");
    engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "4 FPS");
}

TEST_F(FpsCounterTest, AtTimeScaleZeroTheWindowStaysOpenAndKeepsCounting) {
    Text* label = MakeCounter();
    for (int i = 0; i < 6; ++i)
        engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "5 FPS");
    // At scale 0 a frame adds no time to the window but is still counted, so the label stays as it
    // is however many frames run.
    Time::SetTimeScale(0);
    for (int i = 0; i < 100; ++i)
        engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "5 FPS");
    Time::SetTimeScale(1);
    // 0.25 s before the pause, 100 counted frames without time, then four more with time
    // pass 1.0; the next frame shows 104.
    for (int i = 0; i < 4; ++i)
        engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "5 FPS");
    engine().Frame(0.25f);
    EXPECT_EQ(label->text(), "104 FPS");
}

// The object is active when the counter is added, so the missing label is reported at once. Eight
// frames of 0.25 s go past the sixth, where the first refresh would write to the label.
TEST_F(FpsCounterTest, WithoutALabelItLogsAndNeverCrashes) {
    engine().CreateObject("bare")->AddComponent<FPSCounter>();
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "needs a Text"));
    for (int i = 0; i < 8; ++i)
        engine().Frame(0.25f);
}

}  // namespace
