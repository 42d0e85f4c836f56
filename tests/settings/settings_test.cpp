// The player's settings: the settings window's toggles and slider write the prefs, a restart
// reads them back into the controls, the sound and the haptics; haptics off silences the
// haptics library.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/core/prefs.h"
#include "platform/sdk/haptics.h"
#include "platform/sdk/service_recorder.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "settings/GameSettings.h"
#include "settings/SettingsControls.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using platform::audio::AudioSystem;

struct Controls {
    platform::Toggle* sound;
    platform::Toggle* music;
    platform::Toggle* haptics;
    platform::Slider* volume;
};

/// The settings window's controls on objects of their own, as the window holds them.
Controls MakeControls(platform::Engine& engine) {
    auto toggle = [&engine](GameSetting s) {
        // Set up while inactive, as a window's controls are before the window opens.
        platform::SceneObject* o = engine.CreateObject("Toggle");
        o->SetActive(false);
        auto* t = o->AddComponent<platform::Toggle>();
        t->SetIsOnWithoutNotify(true);  // as authored; the saved value replaces it
        o->AddComponent<SettingToggle>()->setting = s;
        o->SetActive(true);
        return t;
    };
    Controls c{toggle(GameSetting::Sound), toggle(GameSetting::Music), toggle(GameSetting::Haptics),
               nullptr};
    platform::SceneObject* o = engine.CreateObject("Volume");
    o->SetActive(false);
    c.volume = o->AddComponent<platform::Slider>();
    c.volume->SetValueWithoutNotify(1);
    o->AddComponent<VolumeSlider>();
    o->SetActive(true);
    return c;
}

TEST(SettingsTest, ChoicesSurviveARestartThroughThePrefs) {
    testing_support::TempDir data;
    {
        platform::Engine engine;
        platform::App::SetPersistentDataPath(data.path());
        GameSettings::ApplySaved();
        Controls c = MakeControls(engine);
        // Nothing saved yet: everything on, full volume.
        EXPECT_TRUE(c.sound->isOn() && c.music->isOn() && c.haptics->isOn());
        EXPECT_FLOAT_EQ(c.volume->value(), 1);
        c.music->SetIsOn(false);
        c.haptics->SetIsOn(false);
        c.volume->SetValue(0.5f);
        // Applied at once.
        const auto& s = AudioSystem::Get().settings();
        EXPECT_TRUE(s.sound);
        EXPECT_FALSE(s.music);
        EXPECT_FLOAT_EQ(s.volume, 0.5f);
        EXPECT_FALSE(platform::Haptics::enabled());
    }
    platform::Engine engine;
    platform::App::SetPersistentDataPath(data.path());
    EXPECT_EQ(platform::Prefs::GetInt("Music", 1), 0);
    EXPECT_EQ(platform::Prefs::GetInt("Volume", 100), 50);
    // A new engine starts with everything on until the saved choices are read.
    EXPECT_TRUE(platform::Haptics::enabled());
    GameSettings::ApplySaved();
    EXPECT_FALSE(platform::Haptics::enabled());
    EXPECT_FALSE(AudioSystem::Get().settings().music);
    EXPECT_FLOAT_EQ(AudioSystem::Get().mixer().BusVolume(platform::audio::Bus::Effects), 0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().mixer().BusVolume(platform::audio::Bus::Music), 0);
    Controls c = MakeControls(engine);
    EXPECT_TRUE(c.sound->isOn());
    EXPECT_FALSE(c.music->isOn());
    EXPECT_FALSE(c.haptics->isOn());
    EXPECT_FLOAT_EQ(c.volume->value(), 0.5f);
}

TEST(SettingsTest, HapticsOffReachesNoRecorder) {
    platform::Engine engine;
    testing_support::TempDir data;
    platform::App::SetPersistentDataPath(data.path());
    platform::ServiceRecorder::Clear();
    platform::Haptics::Feedback(platform::HapticType::LightImpact);
    EXPECT_EQ(platform::ServiceRecorder::CallsOf("haptics").size(), 1u);
    GameSettings::Set(GameSetting::Haptics, false);
    platform::Haptics::Feedback(platform::HapticType::LightImpact);
    platform::Haptics::Vibrate();
    EXPECT_EQ(platform::ServiceRecorder::CallsOf("haptics").size(), 1u);
    GameSettings::Set(GameSetting::Haptics, true);
    platform::Haptics::Vibrate();
    EXPECT_EQ(platform::ServiceRecorder::CallsOf("haptics").size(), 2u);
}

// Played as a player would: the settings window turns the sound off by its toggles, the choice
// holds in the next run, and with haptics off a whole level plays without one haptic call.
TEST(SettingsTest, TheSettingsWindowInPlay) {
    testing_support::TempDir dir;
    const std::string data = (dir.path() / "d").string();
    auto run = [&](const std::string& script, const std::string& name) {
        auto wav = dir.path() / (name + ".wav");
        auto log = dir.path() / (name + ".log");
        auto r = testing_support::RunNutrun({"--headless", "--seconds", "13", "--data-dir", data,
                                             "--input", dir.Write(name + ".txt", script).string(),
                                             "--audio-out", wav.string(), "--analytics-log",
                                             log.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        std::string logged, audio;
        platform::ReadTextFile(log, logged);
        platform::ReadTextFile(wav, audio);
        return std::make_pair(logged, audio);
    };
    const std::string win = "0.5 click Start Button\n1.9 down\n3.1 up\n6.95 down\n8.15 up\n";
    // Sound on: the tutorial's grabs tap the haptics.
    auto [before, loud] = run(win, "first");
    EXPECT_NE(before.find("\"haptics\""), std::string::npos);
    // Through the window on the start screen: all three off, back, play.
    run("0.5 click Settings Button\n1 click Sound Toggle\n1.2 click Music Toggle\n"
        "1.4 click Haptics Toggle\n1.8 click Close Settings\n",
        "settings");
    EXPECT_EQ(testing_support::RunNutrun({"prefs", "get", "Haptics", "--data-dir", data}).out,
              "0\n");
    // The next run (a restart) hears nothing and feels nothing over the whole level.
    auto [after, quiet] =
        run("0.5 click Start Button\n1.9 down\n3.1 up\n6.95 down\n8.15 up\n", "second");
    EXPECT_EQ(after.find("\"haptics\""), std::string::npos) << after;
    ASSERT_EQ(quiet.size(), loud.size());
    EXPECT_EQ(quiet.find_first_not_of('\0', 44), std::string::npos);
}

}  // namespace
