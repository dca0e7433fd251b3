// What pacing the window's frames costs the CPU: the frame pacer alone, at 60 frames a second, with the
// process's CPU time read around each EndFrame (the wait it does is the cost: sleeping is free,
// spinning is not).
//
//   BM_FramePacer/work_ms:0: frames with no work of their own, so the pacer waits out nearly all of each.
//   BM_FramePacer/work_ms:8: frames whose own work (slept here, so it costs no CPU) takes 8 ms.
//   Counters: pacer_cpu_us (CPU per frame inside the pacer, goal under 200 us), late_us (how far past
//   its slot each frame ended, on average) and fps.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <thread>

#include "engine/platform/FramePacer.h"

namespace {

double Clock(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_FramePacer(benchmark::State& state) {
  const auto work = std::chrono::milliseconds(state.range(0));
  fl::FramePacer pacer(60.0);
  const double target = pacer.targetSeconds();
  pacer.EndFrame();
  double cpu = 0.0, late = 0.0;
  double last = Clock(CLOCK_MONOTONIC);
  const double start = last;
  int frames = 0;
  for (auto _ : state) {
    if (work.count() > 0) std::this_thread::sleep_for(work);
    const double cpu0 = Clock(CLOCK_PROCESS_CPUTIME_ID);
    pacer.EndFrame();
    cpu += Clock(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double now = Clock(CLOCK_MONOTONIC);
    late += std::max(0.0, now - last - target);
    last = now;
    ++frames;
  }
  state.counters["pacer_cpu_us"] = cpu / frames * 1e6;
  state.counters["late_us"] = late / frames * 1e6;
  state.counters["fps"] = frames / (last - start);
}
BENCHMARK(BM_FramePacer)->ArgName("work_ms")->Arg(0)->Arg(8)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
