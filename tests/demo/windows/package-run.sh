#!/usr/bin/env bash
# The demo's zip as a player gets it: made (zndemo_package), unpacked into
# a folder of a fresh Wine prefix that has nothing else installed, and
# started there; the computer plays a few seconds and the game quits, having
# written its settings and the player's keys where Windows keeps them, not
# beside itself.
# Before that, every DLL its programs and DLLs import is either in the zip or
# one that Windows itself has (system-dlls.txt): Wine has more than Windows.
# The folder it is unpacked into has a name that is not ASCII, and the library
# reads the build number and the launcher's logo there (INSTALLPROBE, put into
# the unpacked game's folder).
#   package-run.sh BUILD ZIP INSTALLPROBE
set -euo pipefail
build=$1 zip=$2 installprobe=$3
here=$(dirname "$(readlink -f "$0")")
wine=${ZN_WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
objdump=${ZN_OBJDUMP:-x86_64-w64-mingw32-objdump}
# File names pass between Linux and Wine as UTF-8.
export LC_ALL=C.UTF-8

cmake --build "$build" --target zndemo_package >/dev/null
unzip -tq "$zip" >/dev/null

work=$(mktemp -d /tmp/zn-package.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$here/own-x-server.sh"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  stop_own_x_server
  rm -rf "$work"
}
trap cleanup EXIT
start_own_x_server "$work"

# What the package imports.
unzip -q "$zip" -d "$work/unpacked"
game=$work/unpacked/Gem\ Catcher
[ -f "$game/zndemo.exe" ] || { echo "no Gem Catcher/zndemo.exe in $zip" >&2; exit 1; }
shipped=$(cd "$game" && ls -- *.dll *.exe | tr 'A-Z' 'a-z')
system=$(grep -v '^#' "$here/system-dlls.txt")
missing=0
for binary in "$game"/*.exe "$game"/*.dll; do
  for dll in $("$objdump" -p "$binary" | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z'); do
    if ! grep -qxF "$dll" <<<"$shipped" && ! grep -qxF "$dll" <<<"$system"; then
      echo "$(basename "$binary") needs $dll, which is neither in the zip nor part of Windows" >&2
      missing=1
    fi
  done
done
[ "$missing" = 0 ]

# Unpacked and started in a fresh prefix, in a folder whose name is not ASCII.
"$wine" wineboot --init >/dev/null 2>&1
programs="$WINEPREFIX/drive_c/Spiele für Zoë/日本"
mkdir -p "$programs"
unzip -q "$zip" -d "$programs"
trace='C:\demo-trace.txt'
# What the library reads there: the build number of version.dat and the logo.
cp "$installprobe" "$programs/Gem Catcher/"
read_there=$("$wine" "$programs/Gem Catcher/$(basename "$installprobe")" 2>&1 | tr -d '\r')
rm "$programs/Gem Catcher/$(basename "$installprobe")"
echo "$read_there"
expected_build=$(unzip -p "$zip" 'Gem Catcher/version.dat' | tr -d '\r\n')
grep -qx "build $expected_build" <<<"$read_there" ||
  { echo "the build number in $programs is not $expected_build" >&2; exit 1; }
grep -qx 'logo read' <<<"$read_there" || { echo "the logo in $programs did not read" >&2; exit 1; }
set +e
ZN_DEMO_AUTOPLAY=1 ZN_DEMO_NO_START_DIALOG=1 ZN_MAX_FRAMES=240 ZN_DEMO_TRACE=$trace \
  "$wine" "$programs/Gem Catcher/zndemo.exe" >"$work/demo.log" 2>&1
rc=$?
set -e
cat "$work/demo.log"
states=$(tr -d '\r' 2>/dev/null <"$WINEPREFIX/drive_c/demo-trace.txt" || true)
echo "$states"
[ "$rc" = 0 ] || { echo "the demo ended with $rc" >&2; exit 1; }
grep -qx 'enter Play' <<<"$states" || { echo "the demo never started a game" >&2; exit 1; }

# Its settings went to the registry and the player's keys to the user's data
# folder; its own folder, which may be read-only, is as it was unpacked.
"$wine" reg query 'HKCU\Software\Gem Catcher' /v EnableSounds >/dev/null 2>&1 ||
  { echo "no settings in the registry (HKCU\Software\Gem Catcher)" >&2; exit 1; }
keys=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Gem Catcher/keys.ini')
[ -n "$keys" ] || { echo "no keys.ini under %APPDATA%\Gem Catcher" >&2; exit 1; }
after=$(cd "$programs" && find 'Gem Catcher' | sort)
before=$(cd "$work/unpacked" && find 'Gem Catcher' | sort)
[ "$after" = "$before" ] || { diff <(echo "$before") <(echo "$after") >&2; echo "the demo wrote into its own folder" >&2; exit 1; }
echo "the demo's zip ran in a fresh Wine prefix"
