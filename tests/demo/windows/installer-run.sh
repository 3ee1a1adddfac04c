#!/usr/bin/env bash
# The demo's installer as a player uses it, in a fresh Wine prefix: made
# unsigned (it says so) and then signed with a certificate made here, every
# program, DLL, the uninstaller and the installer checked by osslsigncode;
# installed silently for the current user; its files, Start-menu entry and
# "Apps & features" entry there; the game started from the entry's target;
# installed again over itself (an upgrade keeps the player's data);
# uninstalled silently: program files, entries and keys gone, the player's
# data under %APPDATA% kept; the same for all users (/ALLUSERS).
#   installer-run.sh BUILD INSTALLER
set -euo pipefail
build=$1 installer=$2
here=$(dirname "$(readlink -f "$0")")
wine=${ZN_WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
export LC_ALL=C.UTF-8

work=$(mktemp -d /tmp/zn-installer.XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$here/own-x-server.sh"
cleanup() {
  "$wineserver" -k >/dev/null 2>&1 || true
  stop_own_x_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*" >&2; exit 1; }
# waitfor SECONDS COMMAND...: polls until COMMAND succeeds.
waitfor() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Unsigned, it says so in one line.
unset ZN_SIGN_PFX ZN_SIGN_PASSWORD_FILE ZN_SIGN_TIMESTAMP
said=$(cmake --build "$build" --target zndemo_installer 2>&1)
[ "$(grep -c 'not signed' <<<"$said")" = 1 ] || fail "an unsigned installer does not say so: $said"

# Signed with a certificate of our own; its password is in a file only.
umask 077
printf 'pa55 wörd\n' >"$work/password"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=zngame test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passout "file:$work/password" \
  -out "$work/signer.pfx"
export ZN_SIGN_PFX=$work/signer.pfx ZN_SIGN_PASSWORD_FILE=$work/password
said=$(cmake --build "$build" --target zndemo_installer 2>&1) || fail "the signed build failed: $said"
grep -q 'signed with' <<<"$said" || fail "the signed build does not say so: $said"
! grep -q 'pa55' <<<"$said" || fail "the password was shown"
unset ZN_SIGN_PFX ZN_SIGN_PASSWORD_FILE
verify() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
  { cat "$work/verify.log" >&2; fail "$1 is not signed"; }; }
verify "$installer"

start_own_x_server "$work"
"$wine" wineboot --init >/dev/null 2>&1
appdata=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Roaming' | head -1)
user_home=${appdata%/AppData/Roaming}
programs="$user_home/AppData/Local/Programs/Gem Catcher"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gem Catcher'
menu_entry="$appdata/Microsoft/Windows/Start Menu/Programs/Gem Catcher.lnk"

# Installed silently, for this user only.
"$wine" "$installer" /S
waitfor 60 test -f "$programs/Uninstall.exe" || fail "nothing installed in $programs"
for file in zndemo.exe zngame.dll libstdc++-6.dll game.ini particles/basic/dot.png; do
  [ -f "$programs/$file" ] || fail "$file was not installed"
done
for binary in "$programs"/*.exe "$programs"/*.dll; do verify "$binary"; done
[ -f "$menu_entry" ] || fail "no Start-menu entry"
for value in DisplayName DisplayVersion Publisher DisplayIcon EstimatedSize UninstallString; do
  "$wine" reg query "$uninstall_key" /v "$value" >/dev/null 2>&1 || fail "no $value in $uninstall_key"
done
name=$("$wine" reg query "$uninstall_key" /v DisplayName | tr -d '\r')
grep -q 'Gem Catcher$' <<<"$name" || fail "wrong DisplayName: $name"

# The game, from the Start-menu entry's target (the entry's link names it as
# a Windows path): it plays by itself for a few seconds.
link=$(strings -a "$menu_entry")
target=$(grep -m1 -i '^[a-z]:\\.*\.exe$' <<<"$link" || true)
[ "${target,,}" = 'c:\users\'"${user_home##*/}"'\appdata\local\programs\gem catcher\zndemo.exe' ] ||
  fail "the Start-menu entry points at '$target'"
trace='C:\demo-trace.txt'
(cd "$programs" && ZN_DEMO_AUTOPLAY=1 ZN_DEMO_NO_START_DIALOG=1 ZN_MAX_FRAMES=240 ZN_DEMO_TRACE=$trace \
  "$wine" "$target" >"$work/demo.log" 2>&1) || { cat "$work/demo.log"; fail "the game failed"; }
states=$(tr -d '\r' <"$WINEPREFIX/drive_c/demo-trace.txt")
grep -qx 'enter Play' <<<"$states" || fail "the game did not start a game"
waitfor 30 test -f "$appdata/Gem Catcher/keys.ini" || fail "the game wrote no player's data"
echo "my notes" >"$appdata/Gem Catcher/notes.txt"

# Installed again: an upgrade in place, the player's data kept.
"$wine" "$installer" /S
waitfor 60 test -f "$programs/zndemo.exe" || fail "the upgrade lost the game"
[ -f "$appdata/Gem Catcher/notes.txt" ] || fail "the upgrade lost the player's data"

# Uninstalled silently (the uninstaller runs from a copy of itself: wait).
"$wine" "$programs/Uninstall.exe" /S
waitfor 60 test ! -e "$programs" || { find "$programs" >&2; fail "program files left behind"; }
waitfor 30 test ! -e "$menu_entry" || fail "the Start-menu entry is left"
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Apps & features entry is left"
[ -f "$appdata/Gem Catcher/notes.txt" ] && [ -f "$appdata/Gem Catcher/keys.ini" ] ||
  fail "the uninstaller took the player's data"
"$wine" reg query 'HKCU\Software\Gem Catcher' >/dev/null 2>&1 || fail "the uninstaller took the player's settings"
# For all users: into Program Files, the machine's entries; and out again.
machine_programs="$WINEPREFIX/drive_c/Program Files/Gem Catcher"
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gem Catcher'
"$wine" "$installer" /S /ALLUSERS
waitfor 60 test -f "$machine_programs/Uninstall.exe" || fail "/ALLUSERS did not install into Program Files"
[ ! -e "$programs" ] || fail "/ALLUSERS installed into the user's folder"
location=$("$wine" reg query "$machine_key" /v InstallLocation | tr -d '\r')
grep -q 'C:\\Program Files\\Gem Catcher$' <<<"$location" || fail "the machine's entry names: $location"
"$wine" "$machine_programs/Uninstall.exe" /S
waitfor 60 test ! -e "$machine_programs" || fail "program files left in Program Files"
! "$wine" reg query "$machine_key" >/dev/null 2>&1 || fail "the machine's Apps & features entry is left"
echo "the demo's installer installed, upgraded and uninstalled in a fresh Wine prefix"
