#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and runs every test suite in both builds: installs
# missing packages, then for the debug build (address and undefined-behaviour sanitizers) and the release
# build (optimised, as players run it, with the benchmarks) configures, builds and runs CTest under a
# virtual X display so the drawing tests have a GL context. Arguments go on to both ctest runs. Both
# builds always run; the script fails when either did.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh || exit 1
jobs="$(nproc)"
failed=()
for preset in debug release; do
  start=$SECONDS
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; }; then
    failed+=("$preset build")
    continue
  fi
  built=$SECONDS
  # xvfb-run gives the drawing tests a display; the headless suites ignore it.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" "$@" || failed+=("$preset tests")
  echo "== $preset: built in $((built - start)) s, tested in $((SECONDS - built)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]}"
  exit 1
fi
