// What a player waits for and what the game holds: the built `fallline` launched as a player starts it,
// in a window (SDL's offscreen driver: the same GL drawing as a window on a display, with no display
// needed), with its own data and cache folders.
//
//   BM_StartToFirstFrame/warm: launch to exit after the first frame is shown (--frames 1), with the
//     rasterised art already in the cache, as on every launch but the first. Goal: 0.25 s.
//   BM_StartToFirstFrame/cold: the same with an empty cache: the art is rasterised and cached.
//   BM_WindowedRacePeakRss: a windowed race (story run 480 with the autopilot, 300 frames); the figure
//     is the peak resident memory of the game's process, in MB. Goal: 135 MB.
//
// Every launch is one iteration; run with --benchmark_repetitions=5 for medians of five.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

struct Launch {
  bool ok = false;
  double seconds = 0.0;
  double peakMegabytes = 0.0;
};

// Runs the game with `args` and waits for it; its output goes nowhere.
Launch RunGame(const std::vector<std::string>& args, const std::filesystem::path& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
        entry.rfind("XDG_CACHE_HOME=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv = {FL_FALLLINE_EXE, "--data-dir", (home / "data").string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Launch launch;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], &files, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return launch;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return launch;
  launch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  launch.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
  launch.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return launch;
}

std::filesystem::path Home(const char* what) {
  std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("fallline-bench-" + std::to_string(getpid()) + "-" + what);
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  std::filesystem::create_directories(home / "data");
  return home;
}

void StartToFirstFrame(benchmark::State& state, bool warm) {
  const std::filesystem::path home = Home(warm ? "warm" : "cold");
  const std::vector<std::string> args = {"--frames", "1"};
  // One launch first: it fills the cache (and the system's file cache) for the warm runs.
  if (!RunGame(args, home).ok) {
    state.SkipWithError("the game did not start");
    return;
  }
  double peak = 0.0;
  for (auto _ : state) {
    if (!warm) {
      std::error_code ec;
      std::filesystem::remove_all(home / "cache", ec);
    }
    const Launch launch = RunGame(args, home);
    if (!launch.ok) {
      state.SkipWithError("the game failed");
      break;
    }
    state.SetIterationTime(launch.seconds);
    peak = launch.peakMegabytes;
  }
  state.counters["peak_MB"] = peak;
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

void BM_StartToFirstFrame_warm(benchmark::State& state) {
  StartToFirstFrame(state, true);
}
BENCHMARK(BM_StartToFirstFrame_warm)
    ->Name("BM_StartToFirstFrame/warm")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame_cold(benchmark::State& state) {
  StartToFirstFrame(state, false);
}
BENCHMARK(BM_StartToFirstFrame_cold)
    ->Name("BM_StartToFirstFrame/cold")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WindowedRacePeakRss(benchmark::State& state) {
  const std::filesystem::path home = Home("race");
  const std::vector<std::string> args = {"--run", "480", "--autopilot", "--frames", "300"};
  // As a player's game: the art was cached by an earlier launch.
  if (!RunGame({"--frames", "1"}, home).ok) {
    state.SkipWithError("the game did not start");
    return;
  }
  double peak = 0.0;
  for (auto _ : state) {
    const Launch launch = RunGame(args, home);
    if (!launch.ok) {
      state.SkipWithError("the game failed");
      break;
    }
    state.SetIterationTime(launch.seconds);
    peak = launch.peakMegabytes;
  }
  state.counters["peak_MB"] = peak;
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_WindowedRacePeakRss)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
