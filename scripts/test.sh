#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and runs every test suite:
# installs missing packages, configures and builds the debug build (address and
# undefined-behaviour sanitizers, warnings as errors), runs CTest under a virtual
# X display so the drawing tests have a GL context, then builds the optimised
# game and benchmarks and replays the fuzz inputs in it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# xvfb-run gives the drawing tests a display; the headless suites ignore it.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug -j "$(nproc)" "$@"
# The optimised build is what the players' command builds: it must build too, benchmarks included.
cmake --preset release
cmake --build --preset release -j "$(nproc)"
# The optimised build replays every kept fuzz input too (the sanitizer build did above).
ctest --preset release -j "$(nproc)"
