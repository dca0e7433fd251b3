#!/usr/bin/env bash
# The layers of the source tree, lowest first: the engine, the foundation, the game's folders, the authored
# content, the drivers that play it from outside (session), the race board service that replays through them
# (board). A file may include its own layer and those below
# it, never one above: the engine knows nothing of skiing, the foundation sees only the engine.
# Exits non-zero, naming every include that crosses a layer upward.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

game_folders="race skier cameras world audio progress story online course frontend hazards"
status=0

# check <folder> <allowed top folders...>: every quoted include under src/<folder> starts with one of them.
check() {
  local folder=$1
  shift
  local allowed
  allowed=$(printf '%s|' "$@")
  allowed=${allowed%|}
  local bad
  bad=$(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "src/$folder" --include='*.h' --include='*.cpp' \
    | grep -v -E "#[[:space:]]*include[[:space:]]*\"($allowed)/" || true)
  if [ -n "$bad" ]; then
    echo "src/$folder may include only $*; these cross a layer:"
    echo "$bad"
    status=1
  fi
}

check engine engine
check foundation engine foundation
for folder in $game_folders; do
  # shellcheck disable=SC2086
  check "$folder" engine foundation $game_folders
done
# shellcheck disable=SC2086
check content engine foundation $game_folders content
# shellcheck disable=SC2086
check session engine foundation $game_folders content session
# The race board service replays tapes through the session, so it sits above it.
# shellcheck disable=SC2086
check board engine foundation $game_folders content session board

if [ $status -eq 0 ]; then echo "layers: every include stays in its layer or below"; fi
exit $status
