#!/usr/bin/env bash
# Installs the build into a fresh prefix (its public headers only), builds a
# game out of tree against it (with the CMake package, and once more with
# pkg-config; the game includes zngame.h alone) and runs it headless.
set -euo pipefail
build=$1 source=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
"$source/tests/install/check-headers.sh" "$work/prefix/include/zngame" "$source" linux "${ZN_CXX:-g++}"

cmake -S "$source/tests/install/minigame" -B "$work/game" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/game" >/dev/null

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ZN_MAX_FRAMES=30 ZN_WINDOWED=1
export ZN_REGISTRY="$work/registry.db" ZN_DATA_DIR="$work/data/"
out=$("$work/game/minigame")
echo "$out"
[ "$out" = "frames=30 shapes=1 state=1" ]

# As the README says, and nothing more: the flags alone make a game that starts.
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
g++ -o "$work/minigame-pc" "$source/tests/install/minigame/MiniGame.cpp" $(pkg-config --cflags --libs zngame)
mkdir -p "$work/particles" && cp -r "$work/prefix/share/zngame/particles/basic" "$work/particles/"
out=$(cd "$work" && "$work/minigame-pc")
echo "$out"
[ "$out" = "frames=30 shapes=1 state=1" ]

# The installed znfx finds its built-in shapes from its own folder, wherever
# the prefix is, run from any folder.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && SDL_VIDEODRIVER=offscreen "$work/prefix/bin/znfx" render "$source/demo/data/fx_miss.ini" \
  --frames 8 --out "$work/elsewhere/fx.png" 2>"$work/znfx.err") || { cat "$work/znfx.err" >&2; exit 1; }
if grep -q "shape" "$work/znfx.err"; then
  cat "$work/znfx.err" >&2
  echo "the installed znfx did not find its built-in shapes" >&2
  exit 1
fi
[ -s "$work/elsewhere/fx.png" ]
echo "installed game built and ran; the installed znfx found its shapes"
