#!/usr/bin/env bash
# What a game sees of an installed zngame: the public headers only. None says
# it is internal to a library, none lies in a folder of a back end that only
# other platforms have (their choice files, cmake/platforms/*.cmake, name
# them), a Linux install never reaches for <windows.h>, and each compiles on
# its own (every header it includes was installed too).
#   check-headers.sh INCLUDE_DIR SOURCE_DIR PLATFORM COMPILER [FLAGS...]
set -euo pipefail
include=$1 source=$2 platform=$3
shift 3
compiler=("$@")
[ -f "$include/zngame.h" ] || { echo "zngame.h is not installed in $include" >&2; exit 1; }
[ -f "$source/cmake/platforms/$platform.cmake" ] || { echo "no choice file for $platform" >&2; exit 2; }

# The back ends a choice file names: set(ZN_<LAYER>_<JOB> folder).
backends() { sed -n 's/^set(ZN_[A-Z]*_[A-Z_]* \([a-z0-9_]*\)).*/\1/p' "$@" | sort -u; }
ours=$(backends "$source/cmake/platforms/$platform.cmake")
others=$(for file in "$source"/cmake/platforms/*.cmake; do
  [ "$file" = "$source/cmake/platforms/$platform.cmake" ] || backends "$file"; done | sort -u)
foreign=$(comm -23 <(echo "$others") <(echo "$ours") | paste -sd'|')

cd "$include"
mapfile -t headers < <(find . -name '*.h' -printf '%P\n' | sort)

failed=0
fail() { echo "installed headers: $*" | paste -sd" " >&2; failed=1; }
internal=$(grep -lE '^ *//.*\b[Ii]nternal\b' "${headers[@]}" || true)
[ -z "$internal" ] || fail "internal headers installed: $internal"
if [ -n "$foreign" ]; then
  back_ends=$(printf '%s\n' "${headers[@]}" | grep -E "(^|/)($foreign)/" || true)
  [ -z "$back_ends" ] || fail "other platforms' back ends installed: $back_ends"
fi
if [ "$platform" = linux ]; then
  windows=$(grep -lE '^ *# *include *<windows\.h>' "${headers[@]}" || true)
  [ -z "$windows" ] || fail "headers that include <windows.h> on Linux: $windows"
fi
for header in "${headers[@]}"; do
  printf '#include "%s"\n' "$header" | "${compiler[@]}" -std=c++20 -fsyntax-only -I"$include" -x c++ - ||
    fail "$header does not compile on its own"
done
[ "$failed" = 0 ] && echo "${#headers[@]} installed headers, each public and complete"
exit $failed
