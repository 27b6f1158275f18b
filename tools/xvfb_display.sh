# Sourced by the real-window checks: starts a private Xvfb and points DISPLAY at it. Xvfb picks
# a free display itself and names it once it accepts connections. Needs the caller's $work
# folder, $LIFETIME and $STEP_TIMEOUT (seconds) and its fail function; sets xvfb_pid.
open_xvfb_display() {
  exec 3>"$work/display"
  timeout -k 5 "$LIFETIME" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local n
  for ((n = 0; n < STEP_TIMEOUT * 10; n++)); do
    [[ -s $work/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb named no display within $STEP_TIMEOUT s"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}
