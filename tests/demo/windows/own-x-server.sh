# Sourced by the demo's Windows tests: an X server of the test's own, so that
# what the game shows and the keys it gets are not another test's (the
# Windows pass runs its tests side by side on one display otherwise).
#   start_own_x_server DIR   starts Xvfb, exports DISPLAY; XVFB_PID for the cleanup
XVFB_PID=
start_own_x_server() {
  exec 3>"$1/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  local _
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(cat "$1/display")
}
stop_own_x_server() { [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true; }
