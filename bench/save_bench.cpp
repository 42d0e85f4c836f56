// Save costs: a durable SaveChanged() against the same write sequence by hand (and the plain,
// non-durable write), and the text work of a save and a load against nlohmann::json's own
// dump and parse of the same text. Files go to $NUTRUN_BENCH_DIR, else the system temp dir.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/app.h"
#include "platform/serialization/json_read.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver.h"
#include "save/GameSaver/GameSaverSettings.h"
#include "save/GameSaver/SaveText.h"
#include "support/bench_main.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
namespace text = Orvane::GameSaver::text;

// Returns an empty folder for one benchmark, below a root shared by all calls. The library may
// call a benchmark function several times, so whatever an earlier call left under the name is
// removed first.
fs::path BenchDir(const std::string& name) {
    // One folder of this program's (below NUTRUN_BENCH_DIR when set), gone as the program ends.
    static const nutrun_bench::ScratchDir root("save-bench", [] {
        // An empty variable counts as unset, so both cases fall back to the temporary folder.
        const char* env = std::getenv("NUTRUN_BENCH_DIR");
        return env && *env ? fs::path(env) : fs::temp_directory_path();
    }());
    fs::path dir = root.path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A filled record for the text benchmarks: ten currencies with values 37, 1037 up to 9037, and
// fifty items of which every third is owned (0, 3 up to 48, so 17).
SaveGame Catalogue() {
    SaveGame s;
    s.TutorialCompleted = true;
    s.CurrLevelIndex = 17;
    s.CurrLevelView = 123;
    s.ChoosenDance = 3;
    for (int i = 0; i < 10; ++i) {
        s.CurrencyDatas.emplace_back(static_cast<CurrencyType>(i));
        s.CurrencyDatas.back().Value = 1000 * i + 37;
    }
    for (int i = 0; i < 50; ++i) {
        s.SellableDatas.emplace_back(i);
        s.SellableDatas.back().Have = i % 3 == 0;
    }
    return s;
}

// Encoding and decoding must use the same key, or the decipher benchmarks would not get their JSON
// back.
const int kKey = Orvane::GameSaver::GameSaverSettings::kDefaultEncryptionKey;

// ---- durable writes of the first-run record -------------------------------------------------

void BM_SaveChanged(benchmark::State& state) {
    fs::path dir = BenchDir("package");
    platform::Engine engine;
    platform::App::SetPersistentDataPath(dir);
    platform::App::SetDevelopmentBuild(true);  // plain text: the same bytes as by hand
    GameSaver::ResetStaticState();
    // One save before the loop stays out of the timing, so the iterations measure SaveChanged()
    // alone.
    GameSaver::Save();
    for (auto _ : state)
        GameSaver::SaveChanged();
    GameSaver::ResetStaticState();
    fs::remove_all(dir);
}

/// Temporary file, write, fsync, close, rename over the save, fsync of the directory.
void WriteDurablyByHand(const std::string& dir, const std::string& path, const std::string& tmp,
                        const std::string& bytes) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // The data reaches the disk before the rename gives it the save's name, so a crash cannot
    // leave that name on half-written bytes. A short write counts as a failure, and any failure
    // ends the program rather than timing an incomplete sequence.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0)
        std::abort();
    // The rename changes the directory, not the file's data, so it needs an fsync of its own.
    int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(d);
    ::close(d);
}

void BM_DurableWriteByHand(benchmark::State& state) {
    fs::path dir = BenchDir("hand");
    const std::string bytes = platform::WriteJsonText(SaveGame{});
    const std::string path = (dir / "SData.json").string();
    // The temporary file shares the save's folder because rename() works only within one file
    // system.
    const std::string tmp = (dir / ".SData.json.tmp").string();
    for (auto _ : state)
        WriteDurablyByHand(dir.string(), path, tmp, bytes);
    fs::remove_all(dir);
}

void BM_PlainWriteByHand(benchmark::State& state) {
    fs::path dir = BenchDir("plain");
    const std::string bytes = platform::WriteJsonText(SaveGame{});
    const fs::path path = dir / "SData.json";
    for (auto _ : state) {
        // The stream closes at the end of each iteration, so the flush to the kernel is timed, but
        // nothing waits for the disk.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::remove_all(dir);
}

// ---- text work of a save and of a load -------------------------------------------------------

void BM_SerialiseAndCipher(benchmark::State& state) {
    const SaveGame record = Catalogue();
    for (auto _ : state) {
        // Times both steps; subtracting BM_Serialise leaves roughly the cipher's share.
        std::string bytes = text::EncodeFileText(platform::WriteJsonText(record), kKey);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_Serialise(benchmark::State& state) {
    const SaveGame record = Catalogue();
    for (auto _ : state) {
        std::string json = platform::WriteJsonText(record);
        benchmark::DoNotOptimize(json);
    }
}

void BM_DecipherAndParse(benchmark::State& state) {
    const std::string bytes = text::EncodeFileText(platform::WriteJsonText(Catalogue()), kKey);
    for (auto _ : state) {
        // Strings, record and reader are made anew in each iteration, so their allocations count
        // as in a single load.
        std::string plain, error;
        text::DecodeFileText(bytes, kKey, plain, error);
        SaveGame record;
        platform::JsonReader reader;
        platform::ReadJson(reader, nlohmann::json::parse(plain), record);
        benchmark::DoNotOptimize(record);
    }
}

void BM_Decipher(benchmark::State& state) {
    const std::string bytes = text::EncodeFileText(platform::WriteJsonText(Catalogue()), kKey);
    for (auto _ : state) {
        std::string plain, error;
        text::DecodeFileText(bytes, kKey, plain, error);
        benchmark::DoNotOptimize(plain);
    }
}

void BM_Parse(benchmark::State& state) {
    const std::string json = platform::WriteJsonText(Catalogue());
    for (auto _ : state) {
        SaveGame record;
        platform::JsonReader reader;
        // The whole document is built first and then read into the record, so the ratio to
        // BM_NlohmannParse shows what filling the record adds.
        platform::ReadJson(reader, nlohmann::json::parse(json), record);
        benchmark::DoNotOptimize(record);
    }
}

void BM_NlohmannDump(benchmark::State& state) {
    const nlohmann::json doc = nlohmann::json::parse(platform::WriteJsonText(Catalogue()));
    for (auto _ : state) {
        std::string json = doc.dump();
        benchmark::DoNotOptimize(json);
    }
}

void BM_NlohmannParse(benchmark::State& state) {
    const std::string json = platform::WriteJsonText(Catalogue());
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(json);
        benchmark::DoNotOptimize(doc);
    }
}

}  // namespace

// An fsync mostly waits and uses little CPU time, so the file benchmarks are measured by wall
// clock.
BENCHMARK(BM_SaveChanged)->UseRealTime();
BENCHMARK(BM_DurableWriteByHand)->UseRealTime();
BENCHMARK(BM_PlainWriteByHand)->UseRealTime();
BENCHMARK(BM_SerialiseAndCipher);
BENCHMARK(BM_Serialise);
BENCHMARK(BM_NlohmannDump);
BENCHMARK(BM_DecipherAndParse);
BENCHMARK(BM_Decipher);
BENCHMARK(BM_Parse);
BENCHMARK(BM_NlohmannParse);

// Names must match the function names exactly, without the /real_time suffix, as the reporter
// skips a pair it has no time for. Both sides of a pair also need the same time unit: 3 ms against
// 2 ms prints 1.50, but 3 against 2000 would not.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {
    {"BM_SaveChanged", "BM_DurableWriteByHand"},  {"BM_DurableWriteByHand", "BM_PlainWriteByHand"},
    {"BM_SerialiseAndCipher", "BM_NlohmannDump"}, {"BM_Serialise", "BM_NlohmannDump"},
    {"BM_DecipherAndParse", "BM_NlohmannParse"},  {"BM_Parse", "BM_NlohmannParse"},
};
