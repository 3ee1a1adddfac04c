#!/usr/bin/env bash
# The Windows build as a game's developer uses it: installed into a fresh
# folder, a game (tests/install/minigame) cross-built out of tree against it
# with the installed toolchain file and CMake package, run under Wine from its
# build folder, then installed on its own and run from there, as shipped
# (every DLL it needs beside it).
#   install-and-build.sh BUILD SOURCE WORK
# Wine comes from the environment (WINEPREFIX, WINEDEBUG), as for every
# Windows test.
set -euo pipefail
build=$1 source=$2 work=$3
wine=${ZN_WINE:-/usr/lib/wine/wine64}
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
"$source/tests/install/check-headers.sh" "$work/prefix/include/zngame" "$source" windows "$ZN_CXX"

package=$work/prefix/lib/cmake/zngame
cmake -S "$source/tests/install/windows/minigame" -B "$work/game" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$package/mingw-w64-x86_64.cmake" -Dzngame_DIR="$package" >/dev/null
cmake --build "$work/game" >/dev/null
cmake --install "$work/game" --prefix "$work/shipped" >/dev/null
# Its version resource and manifest, and an installer of its own.
texts=$(strings -a -el "$work/game/minigame.exe") bytes=$(strings -a "$work/game/minigame.exe")
grep -qx 'Mini Game' <<<"$texts" || { echo "no ProductName in minigame.exe" >&2; exit 1; }
grep -q 'PerMonitorV2' <<<"$bytes" || { echo "no manifest in minigame.exe" >&2; exit 1; }
cmake --build "$work/game" --target minigame_installer >/dev/null
[ -s "$work/game/minigame_installer.exe" ] || { echo "no installer" >&2; exit 1; }

run() {  # run FOLDER: the game, headless, a few frames
  (cd "$1" && ZN_MAX_FRAMES=30 ZN_WINDOWED=1 ZN_DIALOG_BACKEND=headless ZN_SOUND=null "$wine" ./minigame.exe | tr -d '\r')
}
for folder in "$work/game" "$work/shipped"; do
  out=$(run "$folder")
  echo "$folder: $out"
  [ "$out" = "frames=30 shapes=1 state=1" ]
done
out=$(cd "$work/shipped" && "$wine" ./settings.exe | tr -d '\r')
echo "settings: $out"
[ "$out" = "ok level=7 player=Zoë" ]
echo "installed game built and ran under Wine"
