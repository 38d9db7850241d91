#include "engine/store/KeyValueStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace lumora {
namespace {

constexpr int keyCount = 10'000;

// A store in a fresh temp folder (on the disk TMPDIR points at, since fsync cost is the point).
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create " + pattern);
        }
        folder_ = pattern;
        store_.emplace(folder_ / "settings.db");
    }
    ~BenchStore() {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    KeyValueStore& store() { return *store_; }

private:
    std::filesystem::path folder_;
    std::optional<KeyValueStore> store_;
};

std::string keyFor(int i) {
    return "AtivComp_" + std::to_string(i);
}

// One iteration is one durable write; the reported time is the time per write.
void setString(benchmark::State& state) {
    BenchStore bench;
    int i = 0;
    for (auto _ : state) {
        bench.store().setString(keyFor(i % keyCount), "S|N|N|N|N|N|N|N|N|S");
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(setString)->Iterations(keyCount)->Unit(benchmark::kMicrosecond);

void getString(benchmark::State& state) {
    BenchStore bench;
    for (int i = 0; i < keyCount; ++i) {
        bench.store().setString(keyFor(i), "S|N|N|N|N|N|N|N|N|S");
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store().getString(keyFor(i % keyCount)));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(getString)->Iterations(keyCount)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumora
