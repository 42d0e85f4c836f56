// Memory of reading the largest save the package accepts (16 MB of text, a list of 600 000
// owned items): the package's read against parsing the whole document and reading that, the
// way saves were read before. Prints the peak heap of each and their ratio to the text's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/serialization/json_read.h"
#include "platform/serialization/json_write.h"
#include "save/GameSaver/SaveRead.h"
#include "save/SaveGame.h"
#include "support/bench_main.h"

namespace {
std::atomic<long long> heapNow{0}, heapPeak{0};
}  // namespace

// Every allocation of this program is counted, so a read's peak is the heap it needed.
void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
    for (long long peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p)
        heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

const std::string& LargestSaveText() {
    static const std::string text = [] {
        SaveGame s;
        s.CurrencyDatas.emplace_back(CurrencyType::Nuts);
        for (int i = 0; i < 600000; ++i) {
            s.SellableDatas.emplace_back(i);
            s.SellableDatas.back().Have = i % 3 == 0;
        }
        return platform::WriteJsonText(s);
    }();
    return text;
}

template <class Read>
void MeasurePeak(benchmark::State& state, Read read) {
    const std::string& text = LargestSaveText();
    long long peak = 0;
    for (auto _ : state) {
        const long long before = heapNow;
        heapPeak = before;
        SaveGame record;
        platform::JsonReader reader("SData.json");
        if (!read(reader, text, record))
            state.SkipWithError(reader.error().c_str());
        benchmark::DoNotOptimize(record);
        peak = heapPeak - before;
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_text_byte"] = static_cast<double>(peak) / text.size();
}

void BM_ReadLargestSave(benchmark::State& state) {
    MeasurePeak(state, [](platform::JsonReader& r, const std::string& text, SaveGame& record) {
        return Orvane::GameSaver::ReadSaveText(r, text, record);
    });
}

void BM_ReadLargestSaveAsOneDocument(benchmark::State& state) {
    MeasurePeak(state, [](platform::JsonReader& r, const std::string& text, SaveGame& record) {
        return platform::ReadJson(r, nlohmann::json::parse(text), record);
    });
}

}  // namespace

BENCHMARK(BM_ReadLargestSave)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestSaveAsOneDocument)->Iterations(3)->Unit(benchmark::kMillisecond);

// Peak heap figures, read from the counters: no time ratio.
const std::vector<nutrun_bench::Ratio> kBenchRatios = {};
