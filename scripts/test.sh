#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and runs every test suite in both builds: installs
# missing packages, then for the debug build (address and undefined-behaviour sanitizers) and the release
# build (optimised, as players run it, with the benchmarks) configures, builds and runs CTest under a
# virtual X display so the drawing tests have a GL context; the race board's tests also run against a
# PostgreSQL cluster of their own (scripts/pg_cluster.sh). Arguments go on to both ctest runs. Both
# builds always run; the script fails when either did.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh || exit 1
# A throw-away PostgreSQL cluster for the race board's tests, removed however the script ends; without
# one (FL_TEST_POSTGRES_URL empty) the board's PostgreSQL cases are skipped.
pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/fallline-pg-XXXXXX")
trap 'scripts/pg_cluster.sh stop "$pg_dir"' EXIT
if FL_TEST_POSTGRES_URL=$(scripts/pg_cluster.sh start "$pg_dir"); then
  export FL_TEST_POSTGRES_URL
else
  echo "== no PostgreSQL cluster could be started: the board's PostgreSQL cases are skipped"
  unset FL_TEST_POSTGRES_URL
fi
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
  # A test that fails is run once more before it counts: the sanitizer's leak check at a windowed game's
  # exit has crashed its own tracer once in many runs on a loaded machine (a crash of the tool, not a
  # leak). A test that fails twice fails the run, and ctest's summary names every test that needed the
  # second try.
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs" --repeat until-pass:2 "$@" ||
    failed+=("$preset tests")
  echo "== $preset: built in $((built - start)) s, tested in $((SECONDS - built)) s"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== FAILED: ${failed[*]}"
  exit 1
fi
