// The sound of scripted runs, heard through --audio-out: when each sound starts against the
// trace, what the player's settings leave audible, and that the mix repeats sample for sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunNutrun;
using testing_support::RunResult;

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60;
// About -40 dBFS: quieter than this is silence for an onset.
constexpr int kSilence = 330;

// The tutorial from a new save: start, two ropes, the finish, next.
const char* kWinScript =
    "0.5 click Start Button\n1.9 down\n3.1 up\n6.95 down\n8.15 up\n12.4 click Next Button\n";

struct Heard {
    std::vector<int16_t> samples;
    std::multimap<std::string, double> events;  // trace event -> t
    double At(const std::string& event) const {
        auto it = events.find(event);
        return it == events.end() ? -1 : it->second;
    }
};

std::vector<int16_t> ReadWav(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    std::vector<int16_t> out;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return out;
    out.resize((bytes.size() - 44) / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                      (static_cast<uint8_t>(bytes[45 + 2 * i]) << 8));
    return out;
}

class AudioOutTest : public ::testing::Test {
  protected:
    /// A headless run from a new save with these prefs ("Sound 0", ...) and presses.
    Heard Play(const std::map<std::string, int>& prefs, const std::string& script,
               double seconds = 13) {
        const std::string data = (dir.path() / ("d" + std::to_string(runs))).string();
        const auto wav = dir.path() / ("a" + std::to_string(runs) + ".wav");
        const auto trace = dir.path() / ("t" + std::to_string(runs) + ".txt");
        ++runs;
        for (const auto& [key, value] : prefs) {
            RunResult set =
                RunNutrun({"prefs", "set", key, std::to_string(value), "--data-dir", data});
            EXPECT_EQ(set.code, 0) << set.err;
        }
        std::vector<std::string> args = {"--headless", "--seconds", std::to_string(seconds),
                                         "--data-dir", data,        "--audio-out",
                                         wav.string(), "--trace",   trace.string()};
        if (!script.empty())
            args.insert(args.end(), {"--input", dir.Write("s.txt", script).string()});
        RunResult r = RunNutrun(args);
        EXPECT_EQ(r.code, 0) << r.err;
        Heard h;
        h.samples = ReadWav(wav);
        std::ifstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line);
            h.events.emplace(j["event"].get<std::string>(), j["t"].get<double>());
        }
        return h;
    }

    static size_t Sample(double t) { return static_cast<size_t>(std::llround(t * kRate)); }
    /// The first sample from `t` on louder than silence, in seconds; -1 for none.
    static double Onset(const std::vector<int16_t>& s, double t) {
        for (size_t i = Sample(t); i < s.size(); ++i)
            if (std::abs(s[i]) > kSilence)
                return static_cast<double>(i) / kRate;
        return -1;
    }
    static double Rms(const std::vector<int16_t>& s, double t0, double t1) {
        double sum = 0;
        size_t a = Sample(t0), b = std::min(Sample(t1), s.size());
        for (size_t i = a; i < b; ++i)
            sum += static_cast<double>(s[i]) * s[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }

    testing_support::TempDir dir;
    int runs = 0;
};

TEST_F(AudioOutTest, TheMixIsSampleExactAndRepeats) {
    Heard a = Play({}, kWinScript);
    Heard b = Play({}, kWinScript);
    // 13 virtual seconds at 60 frames a second, 800 samples a frame.
    ASSERT_EQ(a.samples.size(), size_t{13 * kRate});
    EXPECT_TRUE(a.samples == b.samples);
    EXPECT_GT(Rms(a.samples, 0, 13), 300);
}

TEST_F(AudioOutTest, SoundsStartWithTheirEvents) {
    // Music off: only the effects are heard.
    Heard h = Play({{"Music", 0}}, kWinScript);
    const double grab = h.At("grab"), win = h.At("win"), release = h.At("release");
    ASSERT_GT(grab, 1.9);
    ASSERT_GT(win, 10);
    // A sound starts at its event's moment, never before it, and is heard within a frame.
    auto startsAt = [&h](double from, double event) {
        double onset = Onset(h.samples, from);
        EXPECT_GE(onset, event - 0.001) << "at " << event;
        EXPECT_LE(onset, event + kFrame) << "at " << event;
    };
    // Quiet from after the start window's sounds until the grab pops.
    startsAt(1.5, grab);
    startsAt(grab + 0.5, release);
    // The jingle follows the win: nothing in the quarter second before it, then the tune.
    EXPECT_LT(Rms(h.samples, win - 0.25, win - kFrame), kSilence);
    startsAt(win - 0.25, win);
    EXPECT_GT(Rms(h.samples, win, win + 0.8), 2000);
}

TEST_F(AudioOutTest, SoundAndMusicAreTurnedOffApart) {
    // Sound off: what the script's actions would sound adds nothing to the music, which plays
    // exactly as in a run where nothing happens.
    Heard acted = Play({{"Sound", 0}}, kWinScript, 10.5);
    Heard idle = Play({{"Sound", 0}}, "", 10.5);
    EXPECT_TRUE(acted.samples == idle.samples);
    EXPECT_GT(Rms(acted.samples, 2, 10), 1000);
    // Music off: after the start window's opening, silence until the first click.
    Heard quiet = Play({{"Music", 0}}, "", 10.5);
    EXPECT_GT(Rms(quiet.samples, 0, 0.2), 300);
    EXPECT_EQ(Onset(quiet.samples, 0.4), -1);
    // Both off: nothing at all.
    Heard none = Play({{"Sound", 0}, {"Music", 0}}, kWinScript, 10.5);
    EXPECT_EQ(Onset(none.samples, 0), -1);
}

TEST_F(AudioOutTest, HalfVolumeHalvesTheEffects) {
    Heard full = Play({{"Music", 0}}, kWinScript);
    Heard half = Play({{"Music", 0}, {"Volume", 50}}, kWinScript);
    const double db = 20 * std::log10(Rms(half.samples, 0, 13) / Rms(full.samples, 0, 13) / 0.5);
    EXPECT_LT(std::fabs(db), 1.0) << db << " dB off half";
}

}  // namespace
