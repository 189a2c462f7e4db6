#!/usr/bin/env bash
# End to end: the real vemlo-slideshow driven by the keyboard (--keys) on a
# private X server, over three pictures of one colour each: Right brings the
# second in within a second, Left the first back, space holds a picture past
# its interval and space again lets the show go on, q and Escape close it
# with status 0. Then --captions: a dark band in the lower-left corner of a
# white picture once its transition has ended, and nowhere else.
set -uo pipefail
# shellcheck source=SCRIPTDIR/x11.sh
. "$(dirname "$(readlink -f "$0")")/x11.sh"
e2e_start "$1"
show=""

command -v convert >/dev/null || { echo "keys-e2e: convert is missing" >&2; exit 1; }

photos="$work/photos"
mkdir "$photos"
convert -size 400x300 xc:red "$photos/a.png"
convert -size 400x300 xc:lime "$photos/b.png"
convert -size 400x300 xc:blue "$photos/c.png"

start_xvfb 1280x1024 || exit 1
xdotool mousemove 640 512

# The view sits at (176, 96) and takes each picture's own size; a run of
# the options below takes about a fifth of a second.
looks() {  # looks COLOUR: the view's centre and two corners are of it
  local c
  mapfile -t c < <(screen_pixels 176 96 200,150 5,5 394,294)
  close_colours "${c[0]:-}" "$1" 40 && close_colours "${c[1]:-}" "$1" 40 &&
    close_colours "${c[2]:-}" "$1" 40
}
red() { looks 255,0,0; }
green() { looks 0,255,0; }
blue() { looks 0,0,255; }
closed() { ! kill -0 "$show" 2>/dev/null; }
start() {
  "$program" --folder "$photos" --keys --step 10 --delay 20 "$@" \
    2>>"$work/stderr.txt" &
  show=$!
}
# Checks that the colour stays for ms milliseconds: stays MS COLOUR.
stays() {
  local deadline=$(($(now_ms) + $1))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    "$2" || return 1
    sleep 0.2
  done
}
ended_with_0() {
  wait_for 5000 closed || return 1
  wait "$show" 2>/dev/null
  local status=$?
  show=""
  test "$status" = 0
}

# Browsing: an interval far longer than the test, so only keys move the show.
start --interval 60
check "the first picture" wait_for 15000 red
xdotool key Right
check "Right shows the second within a second" wait_for 1000 green
xdotool key Right
check "Right again the third" wait_for 1000 blue
xdotool key Left
check "Left brings the second back" wait_for 1000 green
xdotool key Left
check "and Left the first" wait_for 1000 red
xdotool mousemove 1200 1000 click 1
check "the mouse changes nothing" stays 600 red
xdotool key q
check "q closes with status 0" ended_with_0

# Pausing: a picture every two seconds until space holds it.
start --interval 2
check "the first picture again" wait_for 15000 red
xdotool key space
check "space holds it past its interval" stays 4000 red
xdotool key space
check "space again lets the show go on" wait_for 4000 green
xdotool key Escape
check "Escape closes with status 0" ended_with_0

# Captions: a white picture fitted to the screen; the band sits in its
# lower-left corner, a 25-pixel text's margin (13) away from its edges.
white="$work/white"
mkdir "$white"
convert -size 640x512 xc:white "$white/white.png"
"$program" --folder "$white" --fit --captions --keys \
  2>>"$work/stderr.txt" &
show=$!
captioned() {
  local c
  mapfile -t c < <(screen_pixels 0 0 16,1008 16,960 640,512 1270,1015 8,1016 5,5)
  # Darkened in the band (its padding, left of the text), white beside it.
  awk -v c="${c[0]:-255,255,255}" 'BEGIN { split(c, x, ","); exit !(x[1] < 150 && x[2] < 150 && x[3] < 150) }' &&
    for p in 2 3 4 5; do test "${c[$p]:-}" = "255,255,255" || return 1; done
}
check "--captions: a dark band in the lower-left corner" wait_for 15000 captioned
xdotool key Escape
check "--captions: Escape closes with status 0" ended_with_0

check "nothing on standard error" test ! -s "$work/stderr.txt"
if [ "$failures" -ne 0 ]; then
  echo "stderr of the slideshow:"; cat "$work/stderr.txt"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
