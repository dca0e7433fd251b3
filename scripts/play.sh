#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and starts the game:
# installs missing packages, configures and builds the optimised build, runs it.
# Arguments are passed to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target fallline
exec build/release/app/fallline "$@"
