# Helpers for scripts that run the slideshow on a private X server.
# Source it; it defines start_xvfb, pixel, wait_for and friends.

# One check of a test: prints "ok: what" or "FAILED: what" and counts the
# failures in $failures: check "what" command...
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Starts Xvfb on a display it chooses itself (-displayfd: other runs share
# the machine) with the given screen size; sets DISPLAY and XVFB_PID.
# -noreset keeps the server (and the pointer) as it is when the last client
# goes.
start_xvfb() {
  local size=${1:-1280x1024}
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 200); do
    if [ -s "$number_file" ] && grep -q . "$number_file"; then
      export DISPLAY=":$(head -n 1 "$number_file" | tr -dc 0-9)"
      rm -f "$number_file"
      for i in $(seq 1 100); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.05
      done
      break
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  echo "could not start Xvfb" >&2
  return 1
}

stop_xvfb() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null || true; }

# The colour of the screen pixel at (x, y) as "r,g,b".
pixel() {
  import -silent -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9.]*\),\([0-9.]*\),\([0-9.]*\).*/\1,\2,\3/p' | head -n 1 |
    awk -F, '{ printf "%d,%d,%d\n", $1, $2, $3 }'
}

# The colours of an image at (DX + X, DY + Y) for each point X,Y, one "r,g,b"
# a line, read in one pass: pixels_of IMAGE DX DY X,Y...
pixels_of() {
  local image=$1 dx=$2 dy=$3
  shift 3
  local format="" point x y c
  for point in "$@"; do
    x=$((dx + ${point%,*}))
    y=$((dy + ${point#*,}))
    for c in r g b; do format+="%[fx:int(255*p{$x,$y}.$c+0.5)],"; done
    format="${format%,}\n"
  done
  convert "$image" -format "$format" info: 2>/dev/null
}

# The same for the screen, from one screenshot: screen_pixels DX DY X,Y...
screen_pixels() { import -silent -window root miff:- 2>/dev/null | pixels_of miff:- "$@"; }

# True when two "r,g,b" colours differ by at most tolerance per channel.
close_colours() {
  awk -v a="$1" -v b="$2" -v t="${3:-6}" 'BEGIN {
    split(a, x, ","); split(b, y, ",");
    for (i = 1; i <= 3; i++) { d = x[i] - y[i]; if (d < 0) d = -d; if (d > t) exit 1 }
    exit 0 }'
}

# box_check "what" command...: a check that needs a message box on the
# screen. Under a sanitizer (VEMLO_E2E_SANITIZED) a box may never come: its
# allocator is not safe across the fork() SDL shows a box from. There the
# check runs and is told, but does not count.
box_check() {
  if [ -z "${VEMLO_E2E_SANITIZED:-}" ]; then
    check "$@"
    return
  fi
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "not counted under ${VEMLO_E2E_SANITIZED}: $what"; fi
}

now_ms() { date +%s%3N; }

# Runs the command until it succeeds or timeout_ms pass; true on success.
wait_for() {
  local timeout_ms=$1
  shift
  local deadline=$(($(now_ms) + timeout_ms))
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# SDL's message box on a bare X server: centred across the screen, a third of
# the way down, painted in this grey; its OK button sits 27 pixels above its
# bottom edge. Sets BOX_TOP and BOX_BOTTOM (screen rows) when one is shown.
BOX_GREY="#383635"
find_message_box() {
  local centre_x=$(($(xdotool getdisplaygeometry | cut -d' ' -f1) / 2))
  local rows
  rows=$(import -silent -window root -crop "1x10000+$centre_x+0" -depth 8 txt:- 2>/dev/null |
    awk -v grey="$BOX_GREY" 'NR > 1 && $3 == grey { split($1, p, "[,:]"); print p[2] }')
  [ -n "$rows" ] || return 1
  BOX_TOP=$(echo "$rows" | head -n 1)
  BOX_BOTTOM=$(echo "$rows" | tail -n 1)
}

click_message_box_ok() {
  local centre_x=$(($(xdotool getdisplaygeometry | cut -d' ' -f1) / 2))
  xdotool mousemove "$centre_x" $((BOX_BOTTOM - 27)) click 1
}
