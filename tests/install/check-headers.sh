#!/usr/bin/env bash
# What a game sees of an installed zngame: the public headers only. None says
# it is internal to a library, none belongs to the other platform's back ends,
# a Linux install never reaches for <windows.h>, and each compiles on its own
# (every header it includes was installed too).
#   check-headers.sh INCLUDE_DIR posix|windows COMPILER [FLAGS...]
set -euo pipefail
include=$1 platform=$2
shift 2
compiler=("$@")
[ -f "$include/zngame.h" ] || { echo "zngame.h is not installed in $include" >&2; exit 1; }
cd "$include"
mapfile -t headers < <(find . -name '*.h' -printf '%P\n' | sort)

failed=0
fail() { echo "installed headers: $*" >&2; failed=1; }
internal=$(grep -lE '^ *//.*\b[Ii]nternal\b' "${headers[@]}" || true)
[ -z "$internal" ] || fail "internal headers installed: $internal"
case $platform in
  posix) other='(^|/)(windows|d3d9|winmm)/' ;;
  windows) other='(^|/)(posix|sdl|sdl_mixer|fltk|headless)/' ;;
  *) echo "unknown platform $platform" >&2; exit 2 ;;
esac
back_ends=$(printf '%s\n' "${headers[@]}" | grep -E "$other" || true)
[ -z "$back_ends" ] || fail "the other platform's back ends installed: $back_ends"
if [ "$platform" = posix ]; then
  windows=$(grep -lE '^ *# *include *<windows\.h>' "${headers[@]}" || true)
  [ -z "$windows" ] || fail "headers that include <windows.h> on Linux: $windows"
fi
for header in "${headers[@]}"; do
  printf '#include "%s"\n' "$header" | "${compiler[@]}" -std=c++20 -fsyntax-only -I"$include" -x c++ - ||
    fail "$header does not compile on its own"
done
[ "$failed" = 0 ] && echo "${#headers[@]} installed headers, each public and complete"
exit $failed
