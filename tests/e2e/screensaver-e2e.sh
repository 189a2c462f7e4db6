#!/usr/bin/env bash
# End to end: vemlo-slideshow as a screensaver on a private X server. It
# draws into a window another program made, handed over by --window-id or by
# XSCREENSAVER_WINDOW, each picture fitted to that window and to its new size
# when it changes; input does not end it; SIGTERM does, within a second, with
# its pictures deleted. Two run side by side on one pictures folder, and the
# first to end leaves the other its pictures. One whose window is destroyed
# under it ends as for SIGTERM; one whose display goes ends at once. --root
# draws on the root window.
#   screensaver-e2e.sh VEMLO_SLIDESHOW VEMLO_TEST_WINDOW
set -uo pipefail
# shellcheck source=SCRIPTDIR/x11.sh
. "$(dirname "$(readlink -f "$0")")/x11.sh"
e2e_start "$1"
test_window=$(readlink -f "$2")
unset XSCREENSAVER_WINDOW

start_xvfb 1024x768 || exit 1

# make_window X Y W H: starts a window of another program; sets WINDOW (its
# id) and WINDOW_PID.
windows=0
make_window() {
  windows=$((windows + 1))
  local id_file="$work/window-$windows"
  "$test_window" "$@" >"$id_file" &
  WINDOW_PID=$!
  wait_for 5000 test -s "$id_file" || { echo "no test window" >&2; exit 1; }
  WINDOW=$(cat "$id_file")
}

# start_saver NAME ARGS...: starts the slideshow (a job of its own); sets SAVER.
start_saver() {
  local name=$1
  shift
  "$program" "$@" 2>"$work/stderr-$name.txt" &
  SAVER=$!
}

pictures_left() { find "$pictures" -maxdepth 1 -name "[01][0-9].jpg" 2>/dev/null | wc -l; }
ended() { ! kill -0 "$1" 2>/dev/null; }
magenta() { close_colours "$1" 255,0,255 30; }
black() { close_colours "$1" 0,0,0 12; }

# A picture shows at the window's centre, at (X, Y) of the screen, W x H.
picture_at_centre() {
  local c
  c=$(pixel $(($1 + $3 / 2)) $(($2 + $4 / 2)))
  ! magenta "$c" && ! black "$c"
}
# The whole window X Y W H is drawn over (no magenta at its corners and
# centre) and a picture fitted to it shows: its centre and the inside of the
# picture's rectangle (aspect 774 x 600, centred) are no black, the bars
# beside or above it are.
fitted_in() {
  local x=$1 y=$2 w=$3 h=$4 pw ph left top
  if [ $((w * 600)) -ge $((h * 774)) ]; then
    ph=$h pw=$((h * 774 / 600))
  else
    pw=$w ph=$((w * 600 / 774))
  fi
  left=$(((w - pw) / 2)) top=$(((h - ph) / 2))
  # shellcheck disable=SC2054 # points X,Y, one an element
  local points=(2,2 $((w - 3)),2 2,$((h - 3)) $((w - 3)),$((h - 3))
    $((w / 2)),$((h / 2)) $((left + 6)),$((h / 2)) $((left + pw - 7)),$((h / 2))
    $((w / 2)),$((top + 6)) $((w / 2)),$((top + ph - 7)))
  local colours
  mapfile -t colours < <(screen_pixels "$x" "$y" "${points[@]}")
  [ ${#colours[@]} -eq ${#points[@]} ] || return 1
  local i
  for i in 0 1 2 3; do magenta "${colours[$i]}" && return 1; done
  for i in 4 5 6 7 8; do black "${colours[$i]}" && return 1; done
  # The bars: black beside a picture narrower than the window, above and
  # below one that is lower.
  if [ "$left" -gt 4 ]; then black "${colours[0]}" && black "${colours[3]}" || return 1; fi
  if [ "$top" -gt 4 ]; then black "${colours[0]}" && black "${colours[3]}" || return 1; fi
  return 0
}

# --window-id: a 400 x 200 window at (100, 100); a picture fitted to it,
# black bars left and right.
make_window 100 100 400 200
first_window=$WINDOW
start_saver window-id --window-id "$WINDOW" --interval 1
saver=$SAVER
check "--window-id: a picture shows in the window within two seconds" \
  wait_for 2000 picture_at_centre 100 100 400 200
check "--window-id: fitted to the window" wait_for 5000 fitted_in 100 100 400 200
check "--window-id: nothing drawn outside the window" black "$(pixel 520 150)"
xdotool mousemove 300 200 sleep 0.1 mousemove 900 700 click 1 key a
sleep 0.5
check "--window-id: input leaves it running" kill -0 "$saver"
check "--window-id: it wrote its sixteen pictures" test "$(pictures_left)" = 16

# The screensaver's window grows: what it shows follows at once, and the
# next picture is fitted to the new size (bars above and below now).
xdotool windowsize "$first_window" 420 500
check "after a resize: the whole window is drawn over within a second" \
  wait_for 1000 picture_at_centre 100 100 420 500
check "after a resize: pictures are fitted to the new size" wait_for 6000 fitted_in 100 100 420 500
check "after a resize: again and again" wait_for 6000 fitted_in 100 100 420 500

kill -TERM "$saver"
check "SIGTERM ends it within a second" wait_for 1000 ended "$saver"
wait "$saver"
check "with status 0" test $? = 0
check "and its pictures deleted" test "$(pictures_left)" = 0
check "the window stays its owner's" kill -0 "$WINDOW_PID"
check "and shows what its owner left" wait_for 2000 test -n "$(xwininfo -id "$first_window" 2>/dev/null)"
kill "$WINDOW_PID"

# XSCREENSAVER_WINDOW: a 300 x 200 window, as a preview might be.
make_window 600 400 300 200
XSCREENSAVER_WINDOW=$WINDOW start_saver env
saver=$SAVER
check "XSCREENSAVER_WINDOW: a picture shows in the window within two seconds" \
  wait_for 2000 picture_at_centre 600 400 300 200
check "XSCREENSAVER_WINDOW: fitted to the window" wait_for 5000 fitted_in 600 400 300 200
kill -TERM "$saver"
check "XSCREENSAVER_WINDOW: SIGTERM ends it within a second" wait_for 1000 ended "$saver"
wait "$saver"
check "XSCREENSAVER_WINDOW: with status 0 and its pictures deleted" \
  test $? = 0 -a "$(pictures_left)" = 0
kill "$WINDOW_PID"

# Two side by side on one pictures folder, as on two screens: the first to
# end leaves the other its pictures, which it goes on showing.
make_window 0 0 400 300
left_window=$WINDOW left_pid=$WINDOW_PID
make_window 500 0 400 300
right_window=$WINDOW right_pid=$WINDOW_PID
start_saver left -window-id "$left_window" --interval 0.5
left=$SAVER
start_saver right --window-id="$right_window" --interval 0.5
right=$SAVER
check "two at once: the left one shows a picture" wait_for 6000 fitted_in 0 0 400 300
check "two at once: the right one too" wait_for 6000 fitted_in 500 0 400 300
kill -TERM "$left"
check "two at once: the left one ends" wait_for 1000 ended "$left"
check "two at once: the pictures stay for the right one" test "$(pictures_left)" = 16
before=$(import -silent -window root -crop 400x300+500+0 -depth 8 rgb:- | md5sum)
changed() { [ "$(import -silent -window root -crop 400x300+500+0 -depth 8 rgb:- | md5sum)" != "$before" ]; }
check "two at once: the right one goes on to other pictures" wait_for 3000 changed
check "two at once: still fitted" wait_for 3000 fitted_in 500 0 400 300
check "two at once: without an error" test ! -s "$work/stderr-right.txt"
kill -TERM "$right"
check "two at once: the right one ends" wait_for 1000 ended "$right"
check "two at once: the last deletes the pictures" test "$(pictures_left)" = 0
kill "$left_pid"

# The window goes first (its program ends): the slideshow ends as for SIGTERM.
kill "$right_pid"
make_window 500 0 400 300
start_saver gone --window-id "$WINDOW" --interval 0.5
saver=$SAVER
check "a window that goes: first a picture" wait_for 6000 fitted_in 500 0 400 300
kill "$WINDOW_PID"
check "a window that goes: the slideshow ends" wait_for 3000 ended "$saver"
wait "$saver"
check "a window that goes: with status 0 and its pictures deleted" \
  test $? = 0 -a "$(pictures_left)" = 0

# --root (and -root): the root window, all 1024 x 768 of it.
start_saver root -root
saver=$SAVER
check "-root: a picture fitted to the root window" wait_for 5000 fitted_in 0 0 1024 768
kill -TERM "$saver"
check "-root: SIGTERM ends it" wait_for 1000 ended "$saver"
check "-root: its pictures deleted" test "$(pictures_left)" = 0

# A picture that cannot be read: no box over the screensaver, whose screen
# nobody can answer it on; its text goes to standard error, and the show
# goes on.
mkdir "$work/damaged"
: >"$work/damaged/a.jpg"
convert -size 774x600 xc:'#2080c0' "$work/damaged/b.png"
start_saver damaged --root --folder "$work/damaged" --interval 1
saver=$SAVER
check "a damaged picture: reported on standard error" \
  wait_for 8000 grep -q "^vemlo-slideshow: JPEG error" "$work/stderr-damaged.txt"
# The root window still shows what the last screensaver left: the next
# picture is the blue one.
shows_blue() { close_colours "$(pixel 512 384)" 32,128,192 12; }
check "a damaged picture: the next one shows" wait_for 8000 shows_blue
no_box() { ! find_message_box; }
check "a damaged picture: no box" no_box
kill -TERM "$saver"
check "a damaged picture: SIGTERM ends it" wait_for 5000 ended "$saver"

# A window that does not exist: one line on standard error, status 1.
"$program" --window-id 0x7ffffff 2>"$work/stderr-none.txt"
check "a window that does not exist: status 1" test $? = 1
check "a window that does not exist: says so" \
  grep -qx "vemlo-slideshow: There is no X11 window 0x7ffffff" "$work/stderr-none.txt"

# The X server ends (the session is over) under a running screensaver: it
# ends too, at once, with one line on standard error. On the root window:
# a server going away destroys the windows of its other clients first, and
# one drawn into another program's window may see that window go (and end
# as for SIGTERM) before it sees the connection go.
start_saver lost --root
saver=$SAVER
check "a display that goes: first a picture" wait_for 6000 fitted_in 0 0 1024 768
stop_xvfb
check "a display that goes: the slideshow ends" wait_for 2000 ended "$saver"
check "a display that goes: and says so" grep -qx "vemlo-slideshow: lost the X11 display" "$work/stderr-lost.txt"

if [ "$failures" -ne 0 ]; then
  for f in "$work"/stderr-*.txt; do echo "== $f"; cat "$f"; done
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
