// The mixer, the sound files and the sound components: what the samples hold, how loud the sum
// may get, how a loop joins, and which files are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_on_event.h"
#include "platform/audio/sound_source.h"
#include "platform/serialization/bounded_read.h"
#include "support/assets_fixture.h"

namespace {

using platform::audio::AudioOutput;
using platform::audio::AudioSystem;
using platform::audio::Bus;
using platform::audio::Mixer;
using platform::audio::SoundClip;

// Builds a one-channel clip that starts at phase zero, so clips of the same frequency begin in
// step. The sample count is seconds times rate, cut to a whole number: 0.01 s at 48000 gives 480
// samples.
std::shared_ptr<const SoundClip> Sine(double freq, double seconds, float amp = 1,
                                      int rate = 48000) {
    auto c = std::make_shared<SoundClip>();
    c->sampleRate = rate;
    c->samples.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < c->samples.size(); ++i)
        c->samples[i] = amp * static_cast<float>(std::sin(2 * M_PI * freq * i / rate));
    return c;
}

// Mixes the next n samples. The mixer keeps its position between calls, so two calls in a row give
// adjoining stretches of the same sound.
std::vector<int16_t> MixFor(Mixer& m, size_t n) {
    std::vector<int16_t> out(n);
    m.Mix(out.data(), n);
    return out;
}

// Root mean square over samples a up to but not including b, in 16-bit units, so a full-scale sine
// gives about 23170. The end is clamped to the vector, but a must lie below it: an empty range
// would divide zero by zero.
double Rms(const std::vector<int16_t>& s, size_t a = 0, size_t b = SIZE_MAX) {
    b = std::min(b, s.size());
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// The voices start in phase and then drift apart, as their pitches run from 1.00 to 1.31. The mix
// is taken in two halves so that the limiter's gain can be read while all of them still sound:
// even the fastest lasts about 36600 samples.
TEST(MixerTest, ThirtyTwoVoicesNeverClip) {
    Mixer m;
    // Every voice at full scale and in phase: the plain sum would be 32 times full scale.
    for (int i = 0; i < 32; ++i)
        m.Play(Sine(220, 1), 1, 1 + 0.01f * static_cast<float>(i));
    EXPECT_EQ(m.PlayingVoices(), 32);
    auto out = MixFor(m, 24000);
    // Well into the limiting, half a second in.
    EXPECT_LT(m.limiterGain(), 0.5f);
    auto rest = MixFor(m, 24000);
    out.insert(out.end(), rest.begin(), rest.end());
    // The highest sample value allowed, rounded the same way for the upper bound and for the
    // nine-tenths lower bound below.
    const int ceiling = static_cast<int>(std::lrint(Mixer::kCeiling * 32767));
    int peak = 0;
    for (int16_t s : out)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, ceiling);
    // Still loud: the limiter brings the sum down to full scale, not to a whisper.
    EXPECT_GT(peak, ceiling * 9 / 10);
    EXPECT_GT(Rms(out), 0.3 * 32767);
    // Once they have ended the gain recovers.
    MixFor(m, 48000);
    EXPECT_GT(m.limiterGain(), 0.99f);
}

// Two mixers get the same voices and differ only in the effects volume, so the ratio of their
// loudness shows that setting alone. Music is muted in both; if it leaked through, the absolute
// level checked at the end would be off.
TEST(MixerTest, BusVolumesScaleTheirOwnBusOnly) {
    auto tone = Sine(440, 2, 0.25f);
    Mixer full, half;
    for (Mixer* m : {&full, &half}) {
        m->Play(tone);
        m->PlayMusic(Sine(110, 2, 0.25f));
        m->SetBusVolume(Bus::Music, 0);
    }
    half.SetBusVolume(Bus::Effects, 0.5f);
    auto a = MixFor(full, 48000), b = MixFor(half, 48000);
    // After the first block's ramp, exactly half (to rounding), with the music bus silent.
    EXPECT_NEAR(Rms(b, 1024) / Rms(a, 1024), 0.5, 0.001);
    // A sine's RMS is its amplitude over the square root of two: 0.25 / 1.414 * 32767 is about
    // 5792, so the effects bus at its default volume passes the tone unchanged.
    EXPECT_NEAR(Rms(a, 1024), 0.25 / std::sqrt(2) * 32767, 50);
}

// The output length is the clip's duration over its pitch, counted at 48 kHz. A 24000 Hz clip of
// 0.1 s holds 2400 samples; at pitch 0.5 it lasts 0.2 s, which makes 9600 output samples.
TEST(MixerTest, ClipsOfOtherRatesAndPitchesPlayForTheirLength) {
    struct Case {
        int rate;
        float pitch;
        size_t expectSamples;  // at 48 kHz
    };
    for (Case c : {Case{48000, 1, 4800}, Case{24000, 1, 4800}, Case{48000, 2, 2400},
                   Case{24000, 0.5f, 9600}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz at pitch " + std::to_string(c.pitch));
        auto clip = std::make_shared<SoundClip>();
        clip->sampleRate = c.rate;
        // A constant level never crosses zero, so the last non-zero output sample marks where the
        // voice ended. A sine could pass through zero there and blur the measurement.
        clip->samples.assign(static_cast<size_t>(c.rate / 10), 0.5f);  // 0.1 s of DC
        Mixer m;
        m.Play(clip, 1, c.pitch);
        auto out = MixFor(m, 24000);
        size_t last = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != 0)
                last = i + 1;
        EXPECT_NEAR(static_cast<double>(last), static_cast<double>(c.expectSamples), 2);
        EXPECT_FALSE(m.PlayingVoices());
    }
}

// Both clips are 480 samples long and 4800 are mixed, so the single one has ended while the loop
// has gone round about ten times. Stop must take effect at once, without another Mix, and leave
// complete silence behind it.
TEST(MixerTest, StoppedAndLoopingVoices) {
    Mixer m;
    uint32_t loop = m.Play(Sine(1000, 0.01), 1, 1, true);
    uint32_t once = m.Play(Sine(1000, 0.01));
    MixFor(m, 4800);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_FALSE(m.IsPlaying(once));
    m.Stop(loop);
    EXPECT_FALSE(m.IsPlaying(loop));
    auto after = MixFor(m, 4800);
    EXPECT_EQ(Rms(after), 0);
    // Past the voice limit the oldest gives way.
    uint32_t first = m.Play(Sine(100, 1));
    // Together with the first voice this makes one more than the limit, so exactly one has to be
    // dropped.
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        m.Play(Sine(100, 1));
    EXPECT_FALSE(m.IsPlaying(first));
    EXPECT_EQ(m.PlayingVoices(), Mixer::kMaxVoices);
}

// The shipped music loops with no click: the step from the last sample to the first is no
// larger than the track's own steps, also when the mixer plays across the seam.
TEST(MixerTest, TheMusicLoopsWithoutAClick) {
    for (const char* track : {"music_play.ogg", "music_finish.ogg"}) {
        SCOPED_TRACE(track);
        std::string bytes;
        ASSERT_TRUE(platform::ReadBoundedFile(std::string(NUTRUN_ASSETS_DIR) + "/sounds/" + track,
                                              platform::kMegabyte * 8, bytes));
        auto clip = std::make_shared<SoundClip>();
        std::string error;
        ASSERT_TRUE(platform::audio::DecodeOgg(bytes, *clip, error)) << error;
        // At the mixer's own rate one clip sample becomes one output sample, which is why the seam
        // can be looked for at index s.size() below.
        ASSERT_EQ(clip->sampleRate, 48000);
        const auto& s = clip->samples;
        float typical = 0;  // the 99.9th percentile of the steps inside the track
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        // nth_element puts only the element at this index in its sorted place, which is all that
        // is needed. With 100000 steps that is index 99900. A percentile is used rather than the
        // maximum, so one lone jump inside the track cannot loosen the bound.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        typical = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(s.front() - s.back()), typical);

        Mixer m;
        m.PlayMusic(clip);
        std::vector<int16_t> out(s.size() + 4800);
        m.Mix(out.data(), out.size());
        int seam = 0;
        // Covers 100 samples on either side of the seam, each compared with the one before it. The
        // 4800 extra samples mixed above keep the upper end inside the buffer.
        for (size_t i = s.size() - 100; i < s.size() + 100; ++i)
            seam = std::max(seam, std::abs(out[i] - out[i - 1]));
        // The clip's steps are floats up to 1, so the bound is scaled to 16-bit units; the 2
        // leaves room for rounding in the two samples.
        EXPECT_LE(seam, static_cast<int>(typical * 32767) + 2);
        // And past the seam the track plays on from its start.
        std::vector<int16_t> head(out.begin(), out.begin() + 4800);
        std::vector<int16_t> again(out.begin() + static_cast<long>(s.size()), out.end());
        EXPECT_NEAR(Rms(again), Rms(head), Rms(head) * 0.05);
        // Without this, two silent stretches would pass the comparison above.
        EXPECT_GT(Rms(head), 1000);
    }
}

TEST(SoundFileTest, WavFormatsDecodeToTheSameSignal) {
    // Builds a WAV in memory at 8000 Hz with the given sample format. The fmt chunk ends at byte
    // 36, the LIST chunk takes 12 more and the data chunk's header 8, so the frames start at byte
    // 56. The RIFF size is left at zero, and the good cases must decode all the same.
    auto wav = [](uint16_t format, uint16_t channels, uint16_t bits, const std::string& frames) {
        std::string h = "RIFF" + std::string(4, '\0') + "WAVEfmt ";
        // Appends the low n bytes of v, lowest first, as WAV stores its numbers.
        auto put = [&h](uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                h += static_cast<char>(v >> (8 * i));
        };
        put(16, 4);
        put(format, 2);
        put(channels, 2);
        put(8000, 4);
        put(8000 * channels * bits / 8, 4);
        put(channels * bits / 8, 2);
        put(bits, 2);
        h += "LIST";  // a chunk the reader skips
        // The length says 3 but four bytes follow: a reader that skips only the stated length
        // lands on the padding byte and misses the data chunk.
        put(3, 4);
        h += std::string("abc") + '\0';  // odd length, padded
        h += "data";
        put(static_cast<uint32_t>(frames.size()), 4);
        return h + frames;
    };
    auto le = [](std::initializer_list<int> bytes) {
        std::string s;
        for (int b : bytes)
            s += static_cast<char>(b);
        return s;
    };
    float half = 0.5f;
    std::string f32(4, '\0');
    std::memcpy(f32.data(), &half, 4);
    // Each entry is one frame worth 0.5. 8-bit samples are unsigned around 128, so 192 gives 64 /
    // 128; 0x4000 is 16384 / 32768; 0x400000 is half of the 24-bit range. The stereo frame holds
    // 0x6000 and 0x2000, 0.75 and 0.25, whose mean is 0.5.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"8-bit", wav(1, 1, 8, le({192}))},
        {"16-bit", wav(1, 1, 16, le({0x00, 0x40}))},
        {"24-bit", wav(1, 1, 24, le({0, 0, 0x40}))},
        {"float", wav(3, 1, 32, f32)},
        {"stereo mixed down", wav(1, 2, 16, le({0x00, 0x60, 0x00, 0x20}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundClip clip;
        std::string error;
        ASSERT_TRUE(platform::audio::DecodeSound(c.bytes, clip, error)) << error;
        EXPECT_EQ(clip.sampleRate, 8000);
        // One frame gives one sample, for the stereo file too, since its channels are merged
        // rather than kept side by side.
        ASSERT_EQ(clip.samples.size(), 1u);
        EXPECT_NEAR(clip.samples[0], 0.5f, 1e-6);
    }
    // Damaged ones say why.
    std::string good = wav(1, 1, 16, le({0, 0x40, 0, 0x40}));
    // Each damage hits a different check: one byte short makes the data chunk claim 4 bytes where
    // 3 remain, and a cut at 36 ends right after the fmt chunk. The text is matched as a part of
    // the message, so its wording around it may change.
    struct Bad {
        std::string bytes;
        const char* says;
    } bad[] = {
        {good.substr(0, good.size() - 1), "past the end"},
        {good.substr(0, 36), "no data chunk"},
        {wav(2, 1, 4, le({0})), "unsupported sample format 2"},
        {"RIFX" + good.substr(4), "neither a WAV"},
        {"", "neither a WAV"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.says);
        SoundClip clip;
        std::string error;
        EXPECT_FALSE(platform::audio::DecodeSound(b.bytes, clip, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(SoundFileTest, DamagedOggIsRefused) {
    std::string bytes;
    ASSERT_TRUE(
        platform::ReadBoundedFile(std::string(NUTRUN_ASSETS_DIR) + "/sounds/music_finish.ogg",
                                  platform::kMegabyte * 8, bytes));
    // Cut inside its headers, or its set-up header wiped.
    std::string wiped = bytes;
    // Keeps the first 60 bytes and the total length, so the file still starts like an Ogg and must
    // fail further in.
    std::fill(wiped.begin() + 60, wiped.begin() + 4000, '\0');
    for (const std::string& damaged : {bytes.substr(0, 200), bytes.substr(0, 4), wiped}) {
        SCOPED_TRACE(damaged.size());
        SoundClip clip;
        std::string error;
        // Goes through DecodeSound rather than DecodeOgg, so recognising the format is tested
        // along with decoding.
        EXPECT_FALSE(platform::audio::DecodeSound(damaged, clip, error));
        EXPECT_FALSE(error.empty());
    }
}

/// Keeps what the engine mixed.
struct Capture : AudioOutput {
    std::vector<int16_t> samples;
    // Appends every block, so an index into samples is the sample's position since the capture was
    // attached; the tests below rely on that to check timing.
    void Write(const int16_t* s, size_t n) override { samples.insert(samples.end(), s, s + n); }
};

// Gives each test a scene folder with one real sound, sounds/click.wav, and records the engine's
// output. The audio system is shared and is handed a plain pointer to capture, so TearDown takes
// it out again before the fixture goes.
class SoundSceneTest : public testing_support::AssetsFixture {
  protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        std::filesystem::create_directories(dir.path() / "sounds");
        std::filesystem::copy_file(std::string(NUTRUN_ASSETS_DIR) + "/sounds/button_click.wav",
                                   dir.path() / "sounds/click.wav");
        AudioSystem::Get().AddOutput(&capture);
    }
    void TearDown() override {
        AudioSystem::Get().RemoveOutput(&capture);
        AssetsFixture::TearDown();
    }
    Capture capture;
};

TEST_F(SoundSceneTest, AMissingOrDamagedSoundFailsTheLoadNamingTheFile) {
    // Starts like a WAV but has junk where its chunks should be, so the file is found and the
    // decoder has to refuse it.
    dir.Write("sounds/bad.wav", "RIFF....WAVEjunk");
    struct Case {
        const char* sound;
        const char* says;
    } cases[] = {
        {"sounds/none.wav", "sounds/none.wav: "},
        {"sounds/bad.wav", "sounds/bad.wav: "},
        {"../outside.wav", "not a path inside the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        std::string error;
        EXPECT_FALSE(LoadScene(std::string(R"({"objects": [{"name": "S", "components": [
            {"type": "SoundSource", "fields": {"sound": ")") +
                                   c.sound + R"("}}]}]})",
                               error));
        // The message must name both the scene that asked for the sound and the sound at fault.
        EXPECT_NE(error.find("scenes/Test.scene.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Each frame mixes 800 samples, 1/60 s at 48 kHz, so the checks find a sound's start by its index:
// 10 frames end at 8000, 20 at 16000 and the last one at 16800.
TEST_F(SoundSceneTest, SourcesPlayAtTheirFrameAndNotWhenSwitchedOffAtOnce) {
    std::string error;
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "Now", "components": [
            {"type": "SoundSource", "fields": {"sound": "sounds/click.wav", "playOnEnable": true}}]},
        {"name": "Later", "active": false, "components": [
            {"type": "SoundSource", "fields": {"sound": "sounds/click.wav", "playOnEnable": true,
                                                "playOnDisable": true}}]}]})",
                          error))
        << error;
    std::vector<std::string> started;
    AudioSystem::Get().SetStartListener([&started](const std::string& path, bool music) {
        started.push_back(path + (music ? " (music)" : ""));
    });
    Frames(10);
    EXPECT_EQ(started, std::vector<std::string>{"sounds/click.wav"});
    ASSERT_EQ(capture.samples.size(), 8000u);
    // Played as the scene came up: sound from the first sample.
    EXPECT_GT(Rms(capture.samples, 0, 400), 300);
    // The click is over before sample 3000 and does not repeat.
    EXPECT_EQ(Rms(capture.samples, 3000, 8000), 0);
    // On and off within one frame: silence, neither the opening nor the closing sound.
    platform::SceneObject* later = nullptr;
    // The true argument matters because Later is still inactive here and has to be found all the
    // same.
    for (auto* source : engine().FindObjectsOfType<platform::audio::SoundSource>(true))
        if (source->sceneObject().name() == "Later")
            later = &source->sceneObject();
    ASSERT_TRUE(later);
    later->SetActive(true);
    later->SetActive(false);
    Frames(10);
    EXPECT_EQ(Rms(capture.samples, 8000), 0);
    // The listener heard nothing either, so the two sounds were never started, not merely mixed as
    // silence.
    EXPECT_EQ(started.size(), 1u);
    // Switched on at a moment: its sound starts at that moment's sample.
    later->SetActive(true);
    Frames(1);
    ASSERT_EQ(capture.samples.size(), 16800u);
    EXPECT_EQ(Rms(capture.samples, 8000, 16000), 0);
    EXPECT_GT(Rms(capture.samples, 16000, 16200), 300);
    EXPECT_EQ(started.size(), 2u);
    // The listener refers to the local vector started, so it is taken off before that vector goes
    // away.
    AudioSystem::Get().SetStartListener(nullptr);
}

// Matches is called on components built by hand, with no scene needed. The upper bound is
// exclusive and the lower one inclusive, so a speed of exactly 10.5 belongs to hard alone and no
// value plays both. A field that is missing or not a number matches neither, while a component
// with no field set goes by the event name alone.
TEST_F(SoundSceneTest, EventsPlayTheSoundsWhoseRangeTheyFall) {
    platform::audio::SoundOnEvent soft, hard, any;
    soft.event = hard.event = "land";
    any.event = "grab";
    soft.field = hard.field = "speed";
    soft.below = hard.above = 10.5f;
    struct Case {
        const char* event;
        nlohmann::json fields;
        bool soft, hard, any;
    } cases[] = {
        {"land", {{"speed", 3.0}}, true, false, false},
        {"land", {{"speed", 10.5}}, false, true, false},
        {"land", {{"speed", 14.0}}, false, true, false},
        {"land", {{"speed", "fast"}}, false, false, false},
        {"land", nlohmann::json::object(), false, false, false},
        {"grab", {{"name", "Rope"}}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + c.fields.dump());
        EXPECT_EQ(soft.Matches(c.event, c.fields), c.soft);
        EXPECT_EQ(hard.Matches(c.event, c.fields), c.hard);
        EXPECT_EQ(any.Matches(c.event, c.fields), c.any);
    }
}

TEST_F(SoundSceneTest, AStreakRaisesThePitch) {
    AudioSystem& audio = AudioSystem::Get();
    std::vector<int> steps;
    for (double t : {0.0, 0.3, 0.6, 0.9, 2.0, 2.1}) {
        // Runs whole frames until the clock reaches t; the small margin keeps rounding in the
        // summed time from costing an extra frame.
        while (platform::Time::time() < t - 1e-9)
            Frames(1);
        steps.push_back(audio.Streak("nut", 0.5f, 2));
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 2, 0, 1}));
}

}  // namespace
