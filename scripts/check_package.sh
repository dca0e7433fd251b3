#!/usr/bin/env bash
# Makes the .deb of a build and checks it as a fresh machine would see it: the package's name, version,
# section and dependencies; every file of the desktop install in its place; the menu entry and the
# metainfo valid; and the game unpacked into an empty root starting headless from there, finding its own
# assets, and skiing a run to the finish. Everything happens in a temporary folder of its own.
#   scripts/check_package.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: check_package.sh BUILD_DIR}"
work="$(mktemp -d "${TMPDIR:-/tmp}/fallline-package-XXXXXX")"
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
deb="$(ls "$work"/out/fallline_*.deb)"
echo "package: $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = fallline ] || { echo "wrong package name"; exit 1; }
[ "$(field Section)" = games ] || { echo "wrong section: $(field Section)"; exit 1; }
depends="$(field Depends)"
for needed in libsdl2 librsvg2 libbox2d fonts-dejavu-core; do
  case "$depends" in *"$needed"*) ;; *) echo "Depends lacks $needed: $depends"; exit 1 ;; esac
done

root="$work/root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/fallline usr/share/applications/fallline.desktop \
  usr/share/metainfo/com.fallline.FallLine.metainfo.xml usr/share/man/man6/fallline.6 \
  usr/share/icons/hicolor/scalable/apps/fallline.svg usr/share/fallline/assets/levels \
  usr/share/fallline/assets/art/ski.svg; do
  [ -e "$root/$file" ] || { echo "missing from the package: /$file"; exit 1; }
done
for size in 48 64 128 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/fallline.png" ] || { echo "no ${size}px icon"; exit 1; }
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/usr/share/applications/fallline.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.fallline.FallLine.metainfo.xml" \
    > "$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; exit 1; }
fi

# Started from the unpacked root, with nothing pointing it at the source tree.
game="$root/usr/bin/fallline"
"$game" --version | grep -q "^Fall Line " || { echo "--version printed nothing"; exit 1; }
result="$(cd "$work" && env -u FL_ASSETS_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$game" --headless --run 0 --autopilot --data-dir "$work/data" 2> "$work/game.log")" || {
  cat "$work/game.log"
  exit 1
}
echo "$result"
case "$result" in *"finished=1"*) ;; *) echo "the installed game did not finish its run"; exit 1 ;; esac
grep -q "$root/usr/share/fallline/assets" "$work/game.log" || {
  echo "the installed game did not read its installed assets:"
  grep -i "asset" "$work/game.log" | head -5
  exit 1
}
echo "package ok"
