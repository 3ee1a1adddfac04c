#!/usr/bin/env bash
# The Windows build as a game maker uses it: installed into a fresh prefix, a
# game cross-built out of tree against its CMake package with the toolchain
# file, and the game run (under Wine, headless) from a folder holding what a
# shipped game's folder holds.
set -euo pipefail
build=$1 source=$2 work=$3 wine=$4
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" >/dev/null

cmake -S "$source/tests/install/minigame" -B "$work/game" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
  -Dzngame_DIR="$work/prefix/lib/cmake/zngame" >/dev/null
cmake --build "$work/game" >/dev/null

# The shipped folder: the game, the DLLs and the C++ runtime beside it, the particle images.
mkdir -p "$work/shipped"
cp "$work/game/minigame.exe" "$work/prefix/bin/"*.dll "$work/shipped/"
cp -r "$work/game/particles" "$work/shipped/"
export ZN_MAX_FRAMES=30 ZN_DIALOG_BACKEND=headless ZN_SOUND=null
out=$(cd "$work/shipped" && "$wine" minigame.exe | tr -d '\r')
echo "$out"
[ "$out" = "frames=30 shapes=1 state=1" ]
echo "installed game built and ran on Windows"
