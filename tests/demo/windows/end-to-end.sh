#!/usr/bin/env bash
# Gem Catcher on Windows as a player meets it, under Wine: the start dialog
# (its options and keyboard settings opened, "Play Now!" clicked), Enter and
# the Pause key in the game window, the computer playing to game over, the
# options and keyboard settings opened from the high-score screen, U sending
# the table to the score server (when ZN_SCORE_SERVER_SITE names one), Esc
# and "No thanks" to leave. Every input is a real X event (xdotool) that Wine
# turns into Win32 input; windowprobe.exe tells where a control is. The high
# score and the player's progress are then read where Windows keeps them:
# the registry (Wine's `reg query`) and the player file under %APPDATA%.
# A fresh Wine prefix on an X server of its own, so nothing else shows or
# types there; a picture of each step (the window's part of the screen) goes
# to SHOTS, and one of the whole screen when a step fails.
#   end-to-end.sh GAME_FOLDER WINDOWPROBE_EXE SHOTS
set -Eeuo pipefail
folder=$1 probe=$2 shots=$3
wine=${ZN_WINE:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine")/wineserver
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 77; }
done

work=$(mktemp -d /tmp/zn-demo-e2e.XXXXXX)
source "$(dirname "$(readlink -f "$0")")/own-x-server.sh"
cleanup() {
  WINEPREFIX=$work/prefix "$wineserver" -k >/dev/null 2>&1 || true
  stop_own_x_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  echo "--- trace"; tr -d '\r' 2>/dev/null <"$trace" || true
  echo "--- game"; cat "$work/game.log" 2>/dev/null || true
  import -window root "$shots/failed.png" 2>/dev/null || true
  exit 1
}
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds or time is up.
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

start_own_x_server "$work" || fail "no X server"
export WINEPREFIX=$work/prefix WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv="
"$wine" wineboot --init >/dev/null 2>&1
# Wine draws the windows' frames and captions itself, as Windows does (there
# is no window manager to draw them).
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# Wine's own fonts (Tahoma, MS Sans Serif, Marlett for the caption buttons),
# which Debian's Wine does not find by itself.
[ -d /usr/share/wine/fonts ] && cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

# The game installed into C:\Games: the build's game folder, its game.ini
# pointed at the score server.
game=$WINEPREFIX/drive_c/Games/Gem\ Catcher
mkdir -p "$game"
cp -r "$folder"/. "$game"/
rm -rf "$game/CMakeFiles" "$game"/*.cmake
site=${ZN_SCORE_SERVER_SITE:-}
if [ -n "$site" ]; then
  sed -i '/^\[URLS\]/,$d' "$game/game.ini"
  printf '[URLS]\nScoreSite=%s\nHighscores=%sscoredb/highscores?game=GemCatcher1.0\n' "$site" "$site" >>"$game/game.ini"
fi
trace=$WINEPREFIX/drive_c/trace.txt
opened=$WINEPREFIX/drive_c/opened.txt
mkdir -p "$shots"
rm -f "$shots"/*.png

traced() { tr -d '\r' 2>/dev/null <"$trace" | grep -qx "$1"; }
# The last state entered.
state() { tr -d '\r' 2>/dev/null <"$trace" | sed -n 's/^enter //p' | tail -n 1; }
in_state() { [ "$(state)" = "$1" ]; }
# The X window of the shown Win32 window with this whole caption.
xwindow() {
  local name
  name=$(sed 's/[][().*^$+?{}|\\]/\\&/g' <<<"$1")
  { xdotool search --onlyvisible --name "^$name\$" 2>/dev/null || true; } | head -n 1
}
shown() { [ -n "$(xwindow "$1")" ]; }
gone() { ! shown "$1"; }
# The screen point of control TEXT in window CAPTION, once it is enabled.
center() { "$wine" "$probe" center "$1" "$2" 2>/dev/null | tr -d '\r'; }
has_control() { [ -n "$(center "$1" "$2")" ]; }
click() {
  local at
  wait_for 10 has_control "$1" "$2" || fail "no \"$2\" in \"$1\""
  at=$(center "$1" "$2")
  xdotool mousemove --sync ${at% *} ${at#* } click 1
}
# Real keys go to the window that has X's focus: given, and then seen there.
focused() { xdotool windowfocus --sync "$1" 2>/dev/null && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
key() {
  local id
  wait_for 10 shown "$1" || fail "no window \"$1\" for the key $2"
  id=$(xwindow "$1")
  wait_for 10 focused "$id" || fail "X's focus does not go to \"$1\" for the key $2"
  xdotool key "$2"
}
# Whether the window's part of the screen is drawn (more than one colour);
# that part is then in $work/part.png.
drawn() {
  local id geometry
  id=$(xwindow "$1")
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  geometry=${WIDTH}x${HEIGHT}+${X}+${Y}
  import -window root -crop "$geometry" +repage "$work/part.png" 2>/dev/null || return 1
  [ "$(convert "$work/part.png" -colorspace Gray -format '%[fx:standard_deviation>0.02]' info: 2>/dev/null)" = 1 ]
}
# The same, and a dialog's part is as it was at the last look (all painted).
last_look=
steady() {
  local look
  drawn "$1" || return 1
  look=$(identify -format '%#' "$work/part.png")
  [ "$look" = "$last_look" ] && return 0
  last_look=$look
  return 1
}
# shot NAME CAPTION [steady]: window CAPTION's part of the screen, once it is
# drawn (and steady: a dialog; the game's window moves all the time).
shot() {
  last_look=
  wait_for 10 "${3:-drawn}" "$2" || fail "\"$2\" was not drawn for $1"
  mv "$work/part.png" "$shots/$1.png"
}
# The keyboard settings' list of actions holds the game's actions.
actions_listed() { [[ "$("$wine" "$probe" lists "Keyboard Settings" 2>/dev/null | tr -d '\r')" =~ ^[1-9] ]]; }

start=$(date +%s)
set +e
ZN_DEMO_TRACE='C:\trace.txt' ZN_OPEN_RECORDER='C:\opened.txt' ZN_DEMO_AUTOPLAY=1 ZN_WINDOWED=1 \
  "$wine" 'C:\Games\Gem Catcher\zndemo.exe' >"$work/game.log" 2>&1 &
game_pid=$!
set -e

# 1. The start dialog; its options and, through "Advanced ...", the keys.
launcher="Gem Catcher (Version: 1.0)"
wait_for 30 shown "$launcher" || fail "no start dialog"
shot 1-start-dialog "$launcher" steady
# "Help/Instructions" opens the game's instructions (in the recorder's file).
click "$launcher" "Help/Instructions"
recorded() { tr -d '\r' 2>/dev/null <"$opened" | grep -q "$1"; }
wait_for 10 recorded '^open	.*	.*Docs.Instructions\.html$' || fail "no instructions opened: $(cat "$opened" 2>/dev/null)"
click "$launcher" "Options"
wait_for 10 shown "Options" || fail "the start dialog's \"Options\" opened nothing"
shot 1-launcher-options "Options" steady
click "Options" "Advanced ..."
wait_for 10 shown "Keyboard Settings" || fail "\"Advanced ...\" opened nothing"
wait_for 10 actions_listed || fail "the keyboard settings list no actions: $("$wine" "$probe" lists "Keyboard Settings")"
key "Keyboard Settings" Return  # "Done"
wait_for 10 gone "Keyboard Settings" || fail "Enter left the keyboard settings open"
key "Options" Escape  # "Cancel"
wait_for 10 gone "Options" || fail "Esc left the options open"
click "$launcher" "Play Now!"

# 2. The game's window; Enter there starts a game (the computer would, too).
wait_for 30 shown "Gem Catcher" || fail "no game window"
wait_for 10 traced "enter Title" || fail "no title screen"
gone "$launcher" || fail "the start dialog stayed open"
key "Gem Catcher" Return
wait_for 10 traced "enter Play" || fail "no game started"

# 3. Playing: a first gem caught; the Pause key (P) pauses and goes on.
caught() { tr -d '\r' 2>/dev/null <"$trace" | grep -q '^caught '; }
wait_for 30 caught || fail "no gem caught"
shot 2-playing "Gem Catcher"
key "Gem Catcher" p
wait_for 10 in_state Paused || fail "P did not pause"
shot 3-paused "Gem Catcher"
key "Gem Catcher" p
wait_for 10 in_state Play || fail "P did not end the pause"

# 4. The computer plays to game over; then the high scores.
wait_for 180 traced "enter GameOver" || fail "no game over"
shot 4-game-over "Gem Catcher"
wait_for 20 in_state HighScores || fail "no high scores after the game"
shot 5-high-scores "Gem Catcher"
score=$(tr -d '\r' <"$trace" | sed -n 's/^score //p')
level=$(tr -d '\r' <"$trace" | sed -n 's/^level //p')
[ "${score:-0}" -gt 0 ] || fail "no score"

# 5. Options ("O") and, through "Advanced ...", the keyboard settings.
key "Gem Catcher" o
wait_for 10 shown "Options" || fail "O opened no options"
shot 6-options "Options" steady
click "Options" "Advanced ..."
wait_for 10 shown "Keyboard Settings" || fail "\"Advanced ...\" opened nothing"
wait_for 10 actions_listed || fail "the keyboard settings list no actions"
shot 7-keyboard-settings "Keyboard Settings" steady
key "Keyboard Settings" Return
wait_for 10 gone "Keyboard Settings" || fail "Enter left the keyboard settings open"
key "Options" Escape
wait_for 10 gone "Options" || fail "Esc left the options open"

# 6. U sends the table; the score server's page then shows it.
if [ -n "$site" ]; then
  key "Gem Catcher" u
  wait_for 10 shown "Internet Highscores" || fail "U opened nothing"
  on_board() {
    curl -fsS "${site}scoredb/highscores?game=GemCatcher1.0" 2>/dev/null >"$work/board.html" &&
      grep -q "Default Player" "$work/board.html" && grep -q ">$score<" "$work/board.html"
  }
  wait_for 30 on_board || fail "the score server's page does not show $score"
  wait_for 10 has_control "Internet Highscores" "Completed." || fail "the score dialog does not say \"Completed.\""
  shot 8-internet-highscores "Internet Highscores" steady
  click "Internet Highscores" "View Internet Scores"
  wait_for 10 recorded "^open	${site}scoredb/highscores?game=GemCatcher1.0	" ||
    fail "\"View Internet Scores\" opened no leaderboard: $(cat "$opened" 2>/dev/null)"
  click "Internet Highscores" "Done"
  wait_for 10 gone "Internet Highscores" || fail "\"Done\" left the score dialog open"
fi

# 7. Esc ends the game, which then offers the newsletter: "No thanks".
key "Gem Catcher" Escape
wait_for 20 shown "Quillmar Newsletter" || fail "no newsletter offer after Esc"
click "Quillmar Newsletter" "No thanks"
ended() { ! kill -0 "$game_pid" 2>/dev/null; }
wait_for 20 ended || fail "the game did not end"
wait "$game_pid" || fail "the game ended with $?"
echo "played in $(($(date +%s) - start)) s: score $score, level $level"

# The table and the player where Windows keeps them.
query() { "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r'; }
table=$(query 'HKCU\Software\Gem Catcher\HighScores' Normal)
grep -q "REG_SZ *Default Player?$score?" <<<"$table" || fail "no table with $score in the registry: $table"
query 'HKCU\Software\Gem Catcher\HighScores' NormalCheck | grep -q REG_ || fail "no check value of the table"
query 'HKCU\Software\Gem Catcher' CurrentPlayerFile | grep -q 'Default Player.plr' ||
  fail "no current player in the registry"
player=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/Gem Catcher/Default Player.plr')
[ -n "$player" ] || fail "no Default Player.plr under %APPDATA%\\Gem Catcher"
for line in "BestLevel=$level" "GamesPlayed=1" "BestScore=$score"; do
  tr -d '\r' <"$player" | grep -qx "$line" || fail "no $line in the player file: $(cat "$player")"
done
[ -z "$(find "$game" -newer "$game/zndemo.exe" -name '*.plr')" ] || fail "a player file beside the game"
echo "the demo played end to end under Wine"
