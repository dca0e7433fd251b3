// The race board under load, over the loopback: 50 clients send 2,000 verified submissions (each a real
// tape the service replays) while 50 more read the board 20,000 times. Reported: throughput, p50 and p99
// of each, and the processor time a replay costs, scaled to a 40-second run. On SQLite (a file in a
// temporary folder) and on PostgreSQL (FL_BENCH_POSTGRES_URL, e.g. from scripts/pg_cluster.sh; skipped
// without it). Each benchmark runs its load once: the figures are its counters.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "board/BoardServer.h"
#include "board/BoardService.h"
#include "board/BoardStore.h"
#include "board/ReplayPool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "frontend/SceneManager.h"
#include "online/BoardWire.h"
#include "session/InputTape.h"
#include "session/RaceSession.h"

namespace {

constexpr int SUBMITTERS = 50;
// Shared out among the submitters, not sent by each: about 40 apiece, and likewise about 400 reads
// per reader.
constexpr int SUBMISSIONS = 2000;
constexpr int READERS = 50;
constexpr int READS = 20000;
// The whole load gives up after this long.
constexpr auto LOAD_LIMIT = std::chrono::minutes(10);

using Clock = std::chrono::steady_clock;

// One recorded run as every submitter sends it. An empty text means the recording failed.
struct Tape {
  std::string text;
  int run = 0;
  float time = 0.0f;
};

// The autopilot's run of today's daily race, recorded once before the replay workers are forked.
const Tape& TodaysTape() {
  // A function-local static is made on the first call only, so both benchmarks submit the same
  // tape and the run is played once per process.
  static const Tape tape = [] {
    Tape t;
    const std::int64_t day = fl::Clock::DaysSinceEpoch(fl::Clock::UtcNow());
    t.run = fl::SceneManager::DailyRun(static_cast<int>(day));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / fmt::format("fallline-board-bench-{}", ::getpid());
    std::filesystem::create_directories(dir);
    fl::RaceSessionOptions o;
    o.run = std::to_string(t.run);
    o.autopilot = true;
    o.swipeMode = false;
    o.pictures = false;
    o.maxSeconds = 300.0f;
    o.recordPath = (dir / "daily.tape").string();
    {
      // The inner block ends the session before its recording is read back and the folder deleted.
      fl::RaceSession session(o, nullptr);
      t.time = session.RunHeadless().time;
      session.SaveRecording();
    }
    // If the file cannot be loaded the text stays empty, which BM_BoardLoad takes as its cue to
    // skip.
    if (auto read = fl::InputTape::Load(o.recordPath)) t.text = read->Serialise();
    std::filesystem::remove_all(dir);
    return t;
  }();
  return tape;
}

// Nearest-rank percentile, with p from 0 to 1; v is a copy, so sorting leaves the caller's order
// alone. For 2,000 values and p = 0.99, 0.99 * 1999 + 0.5 = 1979.51, so it returns the sorted
// value at index 1979. An empty list gives 0.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// Sets up store, replay pool, service and server in this process, then lets client threads drive
// them over HTTP and turns their merged timings into counters. A step that cannot be set up skips
// the benchmark with its reason instead of reporting figures.
void BM_BoardLoad(benchmark::State& state, const std::string& storeKind) {
  std::string url;
  if (storeKind == "postgresql") {
    const char* pg = std::getenv("FL_BENCH_POSTGRES_URL");
    if (pg == nullptr || *pg == '\0') {
      state.SkipWithError("no FL_BENCH_POSTGRES_URL: start a cluster with scripts/pg_cluster.sh");
      return;
    }
    url = pg;
  }
  fl::Log::SetConsole(false);
  // Must come before the replay pool below, so that the recording is finished when the workers
  // start.
  const Tape& tape = TodaysTape();
  if (tape.text.empty()) {
    state.SkipWithError("the autopilot's tape could not be recorded");
    return;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    fmt::format("fallline-board-bench-{}-{}", ::getpid(), storeKind);
  // Clears what an earlier process with the same id may have left, so the store starts from an
  // empty folder.
  std::filesystem::remove_all(dir);
  std::string error;
  // Locals are destroyed in reverse order, so the server goes first, then the service, the pool
  // and last the store they work on.
  std::unique_ptr<fl::BoardStore> store = fl::BoardStore::Open(url, dir, &error);
  if (!store) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Half the hardware threads, leaving the rest to the clients and server: 8 threads give 4
  // workers, 32 are capped at 8. hardware_concurrency may return 0 when unknown, which the clamp
  // raises to 1.
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u));
  fl::ReplayPool replays(workers, std::chrono::seconds(60));
  fl::BoardServiceOptions options;
  fl::BoardService service(*store, replays, options);
  fl::BoardServer server(service, 128);
  // Port 0 lets the system pick a free port; the clients ask the server for the number.
  if (!server.Listen("127.0.0.1", 0)) {
    state.SkipWithError("could not listen on the loopback");
    return;
  }
  server.Start();
  const std::int64_t day = fl::Clock::DaysSinceEpoch(fl::Clock::UtcNow());
  const std::string path = fl::BoardWire::DailyPath(day);
  // Every run of the benchmark is a board of its own players, so PostgreSQL boards from earlier runs do
  // not change what is measured.
  const std::string prefix = fmt::format("{:08x}", static_cast<std::uint32_t>(std::random_device{}()));

  for (auto _ : state) {
    std::mutex mutex;
    std::vector<double> submitMs, readMs, cpuMs;
    std::atomic<int> nextSubmission{0}, nextRead{0}, failures{0}, retries{0};
    const Clock::time_point start = Clock::now();
    const Clock::time_point limit = start + LOAD_LIMIT;
    // End times are kept as raw clock ticks, which the seconds lambda below turns back into time
    // since the start.
    std::atomic<Clock::time_point::rep> submitEnd{0}, readEnd{0};
    // Each client thread runs this loop. The shared counter hands out every index once, so faster
    // clients simply take more, and a thread stops when the indices or the time run out.
    auto submitter = [&] {
      httplib::Client http("127.0.0.1", server.port());
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      // The reply carries the replay's processor time, so it cannot come before the replay is
      // done, and 50 submitters share at most 8 workers: a request may wait its turn for a while.
      http.set_read_timeout(120, 0);
      std::vector<double> mine, cpu;
      for (int i = nextSubmission++; i < SUBMISSIONS && Clock::now() < limit; i = nextSubmission++) {
        // The 8-digit prefix and the 24-digit index make a 32-digit hexadecimal player id,
        // different for every submission.
        nlohmann::json body{{"player", prefix + fmt::format("{:024x}", i)},
                            {"name", fmt::format("Racer{}", i)},
                            {"version", fl::BoardWire::SIMULATION_VERSION},
                            {"run", tape.run},
                            {"time", tape.time},
                            {"tape", tape.text}};
        // The clock runs across the retries and their pauses (100, 200 and 300 ms), so a request
        // sent again shows up in the high percentiles.
        const Clock::time_point t0 = Clock::now();
        httplib::Result r = http.Post(path + "/times", body.dump(), "application/json");
        // A connection dropped by the loaded loopback (a hundred clients connecting at once overflow the
        // accept queue) is sent again a little later, as the game's client sends a kept time again.
        for (int attempt = 1; !r && attempt <= 3; ++attempt) {
          ++retries;
          std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
          r = http.Post(path + "/times", body.dump(), "application/json");
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!r || r->status != 200) {
          // The count goes up for every failure, but only the first three, shared with the
          // readers, are printed.
          if (failures++ < 3)
            std::fprintf(
                stderr, "submission refused after %.2f s: %s\n",
                std::chrono::duration<double>(Clock::now() - start).count(),
                r ? fmt::format("{} {}", r->status, r->body).c_str() : httplib::to_string(r.error()).c_str());
          continue;
        }
        // The reply gives seconds; the list holds milliseconds, and only of accepted submissions.
        cpu.push_back(nlohmann::json::parse(r->body)["cpu"].get<double>() * 1000.0);
      }
      // Timings are gathered per thread and merged once at the end, so the clients do not contend
      // for the lock while being measured.
      std::lock_guard lock(mutex);
      submitMs.insert(submitMs.end(), mine.begin(), mine.end());
      cpuMs.insert(cpuMs.end(), cpu.begin(), cpu.end());
      // The load and the store are two separate steps; the lock held here keeps another thread
      // from slipping a later time in between.
      submitEnd = std::max(submitEnd.load(), Clock::now().time_since_epoch().count());
    };
    auto reader = [&] {
      httplib::Client http("127.0.0.1", server.port());
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      std::vector<double> mine;
      for (int i = nextRead++; i < READS && Clock::now() < limit; i = nextRead++) {
        // The index wraps round the submitted players, so each is asked for ten times in a full
        // load, perhaps before their time has arrived.
        const std::string player = prefix + fmt::format("{:024x}", i % SUBMISSIONS);
        const Clock::time_point t0 = Clock::now();
        httplib::Result r = http.Get(path + "/board?player=" + player);
        for (int attempt = 1; !r && attempt <= 3; ++attempt) {
          ++retries;
          std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
          r = http.Get(path + "/board?player=" + player);
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // failures++ is reached only when the read failed, so good reads leave the count alone.
        if ((!r || r->status != 200) && failures++ < 3)
          std::fprintf(
              stderr, "read refused: %s\n",
              r ? fmt::format("{} {}", r->status, r->body).c_str() : httplib::to_string(r.error()).c_str());
      }
      std::lock_guard lock(mutex);
      readMs.insert(readMs.end(), mine.begin(), mine.end());
      readEnd = std::max(readEnd.load(), Clock::now().time_since_epoch().count());
    };
    std::vector<std::thread> clients;
    for (int i = 0; i < SUBMITTERS; ++i) clients.emplace_back(submitter);
    for (int i = 0; i < READERS; ++i) clients.emplace_back(reader);
    // The clients hold references to this iteration's locals, so all must be joined before those
    // are read without the lock or go out of scope.
    for (std::thread& t : clients) t.join();
    const auto seconds = [&](Clock::time_point::rep end) {
      return std::chrono::duration<double>(Clock::time_point(Clock::duration(end)) - start).count();
    };
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(wall);
    state.counters["submissions"] = static_cast<double>(submitMs.size());
    // Divided by the time until the last submitter finished, not the whole wall time, so a slower
    // reading side does not lower this rate; reads are treated the same way.
    state.counters["submit_per_s"] = static_cast<double>(submitMs.size()) / seconds(submitEnd);
    state.counters["submit_p50_ms"] = Percentile(submitMs, 0.50);
    state.counters["submit_p99_ms"] = Percentile(submitMs, 0.99);
    state.counters["reads"] = static_cast<double>(readMs.size());
    state.counters["read_per_s"] = static_cast<double>(readMs.size()) / seconds(readEnd);
    state.counters["read_p50_ms"] = Percentile(readMs, 0.50);
    state.counters["read_p99_ms"] = Percentile(readMs, 0.99);
    state.counters["replay_cpu_ms_p50"] = Percentile(cpuMs, 0.50);
    // A replay's cost grows with the run's length: what this one cost, for a run of 40 seconds.
    state.counters["replay_cpu_ms_per_40s_run"] =
        Percentile(cpuMs, 0.50) * 40.0 / static_cast<double>(tape.time);
    state.counters["failures"] = failures.load();
    state.counters["retries"] = retries.load();
    state.counters["workers"] = workers;
  }
  server.Stop();
  std::filesystem::remove_all(dir);
}

// One iteration, because a second would send the same player ids again. Manual time makes the
// reported time the wall time set in the loop, with recording and set-up left out.
BENCHMARK_CAPTURE(BM_BoardLoad, sqlite, std::string("sqlite"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BoardLoad, postgresql, std::string("postgresql"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
