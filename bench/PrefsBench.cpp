// What saving costs the player: every change of money or progress is one write-through to the
// preference store, so a write must stay far below a frame; reads come from memory.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a temporary folder for one benchmark, removed when it ends.
class TemporaryStore {
 public:
  explicit TemporaryStore(const char* name)
      : dir_(fs::temp_directory_path() / fmt::format("fallline-prefs-bench-{}-{}", getpid(), name)) {
    fs::remove_all(dir_);
    ok_ = fl::Prefs::Open(dir_);
  }
  ~TemporaryStore() {
    fl::Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }

 private:
  fs::path dir_;
  bool ok_ = false;
};

void BM_SetIntWriteThrough(benchmark::State& state) {
  TemporaryStore store("set");
  if (!store.ok()) {
    state.SkipWithError("could not open a temporary store");
    return;
  }
  int money = 0;
  for (auto _ : state) fl::Prefs::SetInt("currency", ++money);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntWriteThrough)->Unit(benchmark::kMicrosecond);

void BM_GetIntCached(benchmark::State& state) {
  TemporaryStore store("get");
  for (int i = 0; i < 100; ++i) fl::Prefs::SetInt(fmt::format("Level {}", i), i);
  fl::Prefs::SetInt("currency", 1250);
  for (auto _ : state) benchmark::DoNotOptimize(fl::Prefs::GetInt("currency", 0));
}
BENCHMARK(BM_GetIntCached)->Unit(benchmark::kNanosecond);

// A finished run saves several keys as one group.
void BM_TransactionOfTenKeys(benchmark::State& state) {
  TemporaryStore store("group");
  if (!store.ok()) {
    state.SkipWithError("could not open a temporary store");
    return;
  }
  std::string keys[10];
  for (int k = 0; k < 10; ++k) keys[k] = fmt::format("key {}", k);
  int value = 0;
  for (auto _ : state) {
    fl::Prefs::Transaction t;
    ++value;
    for (const std::string& key : keys) fl::Prefs::SetInt(key, value);
    t.Commit();
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TransactionOfTenKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
