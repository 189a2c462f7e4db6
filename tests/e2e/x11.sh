# shellcheck shell=bash disable=SC2034 # it sets variables for the scripts that source it
# Helpers for scripts that run the slideshow on a private X server.
# Source it; it defines e2e_start, start_xvfb, pixel, wait_for and friends,
# and sets here to the folder of the end-to-end scripts.
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")

# One check of a test: prints "ok: what" or "FAILED: what" and counts the
# failures in $failures: check "what" command...
failures=0
check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# The start of an end-to-end script: e2e_start PROGRAM copies the program
# into a temporary folder of its own ($work/program, its pictures beside it in
# $pictures) and sets binary (the program's path), program (the copy) and
# the settings file; on exit the script's background jobs still running are
# killed, the X server stopped and the folder removed.
e2e_start() {
  binary=$(readlink -f "$1")
  work=$(mktemp -d)
  trap e2e_finish EXIT
  mkdir "$work/program"
  program=$work/program/vemlo-slideshow
  pictures=$work/program/vemlo
  cp "$binary" "$program"
  export VEMLO_SETTINGS="$work/settings.reg"
  # (A sanitizer build would add its list of suppressions used.)
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
}

e2e_finish() {
  local pid
  for pid in $(jobs -p); do
    [ "$pid" = "${XVFB_PID:-}" ] || kill -KILL "$pid" 2>/dev/null
  done
  stop_xvfb
  release_display
  rm -rf "$work"
}

# True when display N is served by our Xvfb alone: every socket listening
# under its name (the file and the abstract one) is XVFB_PID's. Another run's
# server on the same number would not be.
display_is_ours() {
  local listeners
  listeners=$(ss -xlpH 2>/dev/null |
    awk -v file="/tmp/.X11-unix/X$1" -v abstract="@/tmp/.X11-unix/X$1" '$5 == file || $5 == abstract')
  [ -n "$listeners" ] && ! grep -qv "pid=$XVFB_PID," <<<"$listeners"
}

# Starts Xvfb on a display it chooses itself (-displayfd: other runs share
# the machine) with the given screen size; sets DISPLAY and XVFB_PID once the
# display is our server's and answers. -noreset keeps the server (and the
# pointer) as it is when the last client goes.
start_xvfb() {
  local size=${1:-1280x1024}
  local number_file number=""
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    if grep -q '^[0-9][0-9]*$' "$number_file"; then
      number=$(head -n 1 "$number_file")
      break
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    echo "could not start Xvfb" >&2
    return 1
  fi
  if ! display_is_ours "$number"; then
    echo "display :$number is not served by our Xvfb (pid $XVFB_PID):" >&2
    ss -xlpH | grep -F "X11-unix/X$number " >&2
    return 1
  fi
  export DISPLAY=":$number"
  wait_for 5000 xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
  echo "Xvfb on :$number does not answer" >&2
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
}

# Sets UNANSWERED_DISPLAY to a display no server answers while the script
# runs: one of :200 to :299 with no socket, whose lock file (that a server
# for a fixed display takes before it listens) this script takes first; an
# Xvfb choosing its own display starts from :0. release_display gives it back.
claim_unanswered_display() {
  local n
  for n in $(seq 200 299); do
    [ -e "/tmp/.X11-unix/X$n" ] && continue
    ss -xlH 2>/dev/null | awk -v a="@/tmp/.X11-unix/X$n" '$5 == a { found = 1 } END { exit !found }' &&
      continue
    # noclobber: the lock is made only if nobody has it.
    if (set -C && printf '%10d\n' "$$" >"/tmp/.X$n-lock") 2>/dev/null; then
      UNANSWERED_DISPLAY=":$n"
      UNANSWERED_LOCK="/tmp/.X$n-lock"
      return 0
    fi
  done
  echo "no display number free in :200 to :299" >&2
  return 1
}

release_display() {
  [ -n "${UNANSWERED_LOCK:-}" ] && rm -f "$UNANSWERED_LOCK"
  UNANSWERED_LOCK=""
}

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
