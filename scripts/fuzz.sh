#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds (default 60), four at a time (FUZZ_JOBS to change it).
#
#   scripts/fuzz.sh 600          # ten minutes each
#   FUZZ_TARGETS="input_tape" scripts/fuzz.sh 30
#
# Installs clang and its fuzzer runtime when missing (only this script needs them), builds the `fuzz`
# preset (libFuzzer with the address and undefined-behaviour sanitizers) and fuzzes each target from its
# kept corpus, tests/fuzz/<target>/corpus. An input that breaks a target is written to
# tests/fuzz/<target>/found/, where the suite replays it from then on (FuzzReplayTest); the run then
# fails. At the end the corpus grown is merged back, minimised, into tests/fuzz/<target>/corpus, and one
# line per target gives the executions, the corpus size and the findings.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
jobs="${FUZZ_JOBS:-4}"
targets=(${FUZZ_TARGETS:-level_table table_course input_tape prefs_readers})

scripts/setup.sh
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz
build_targets=()
for t in "${targets[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-8}" --target "${build_targets[@]}"

work=build/fuzz/work
mkdir -p "$work"
run_one() {
  local t="$1"
  local corpus="$work/$t/corpus"
  rm -rf "$work/$t"
  mkdir -p "$corpus" "tests/fuzz/$t/found"
  cp -r "tests/fuzz/$t/corpus/." "$corpus/"
  # -timeout: an input that takes longer is a hang, and is kept as a finding like a crash.
  "build/fuzz/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="tests/fuzz/$t/found/" >"$work/$t.log" 2>&1 || true
  # The grown corpus, minimised, becomes the kept one.
  mkdir -p "$work/$t/merged"
  "build/fuzz/tests/fuzz/fuzz_$t" -merge=1 "$work/$t/merged" "tests/fuzz/$t/corpus" "$corpus" \
    >"$work/$t.merge.log" 2>&1 || true
  if [ -n "$(ls -A "$work/$t/merged")" ]; then
    rm -rf "tests/fuzz/$t/corpus"
    mkdir -p "tests/fuzz/$t/corpus"
    cp "$work/$t/merged/"* "tests/fuzz/$t/corpus/"
  fi
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for t in "${targets[@]}"; do
  log="$work/$t.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
  corpus=$(ls "tests/fuzz/$t/corpus" | wc -l)
  findings=$(grep -c 'Test unit written to' "$log" || true)
  echo "fuzz $t: ${seconds}s, ${execs} executions (${speed}/s), coverage ${cov}, corpus ${corpus} inputs, findings ${findings}"
  if [ "$findings" != "0" ]; then
    failed=1
    echo "  see $log and tests/fuzz/$t/found/"
  fi
done
exit "$failed"
