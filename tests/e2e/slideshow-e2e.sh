#!/usr/bin/env bash
# End to end: the real vemlo-slideshow binary on a private X server. The
# first picture appears at (176, 96) over black; a damaged picture in the
# folder is reported once and the cycle goes on; a second start ends while
# the first keeps running; a key closes the slideshow within a second and
# its sixteen pictures are gone.
set -uo pipefail
binary=$(readlink -f "$1")
here=$(dirname "$(readlink -f "$0")")
. "$here/x11.sh"

work=$(mktemp -d)
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check "what" command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# The program writes its pictures beside itself: give it a folder of its own.
cp "$binary" "$work/vemlo-slideshow"
export VEMLO_SETTINGS="$work/settings.reg"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"reg_Showpause"="3"\r\n"reg_photodir"="c:\\\\"\r\n"reg_phototarget"="1"\r\n' >"$VEMLO_SETTINGS"
mkdir "$work/vemlo"
# Listed right after 01.jpg: the first tick loads it and must report it.
head -c 4000 /dev/urandom >"$work/vemlo/01a.jpg"
# Drawings exported by LibreOffice, listed after 02.jpg: the third and fourth
# ticks show them (a red box, a blue ellipse, a yellow and blue bitmap).
cp "$here/../data/codecs/lo-drawing.emf" "$work/vemlo/02a.emf"
cp "$here/../data/codecs/lo-drawing.wmf" "$work/vemlo/02b.wmf"

start_xvfb 1280x1024 || exit 1
xdotool mousemove 640 512

t0=$(now_ms)
"$work/vemlo-slideshow" 2>"$work/stderr.txt" &
first=$!

centre() { pixel $((176 + 387)) $((96 + 300)); }
not_black() { [ "$(centre)" != "0,0,0" ]; }
check "the first frame appears" wait_for 10000 not_black
echo "first frame on screen after $(($(now_ms) - t0)) ms"

shows_picture() {  # shows_picture 01: the view shows that file, up to JPEG rounding
  local x y
  for x in 10 387 700; do
    for y in 10 300 590; do
      close_colours "$(pixel $((176 + x)) $((96 + y)))" "$(file_pixel "$work/vemlo/$1.jpg" "$x" "$y")" 8 || return 1
    done
  done
}
check "the view shows picture 01 at (176, 96)" wait_for 15000 shows_picture 01
check "black around the view" test "$(pixel 100 50)" = "0,0,0" -a "$(pixel $((176 + 774 + 5)) 300)" = "0,0,0"
check "sixteen pictures written" test "$(ls "$work/vemlo"/[01][0-9].jpg | wc -l)" = 16

# The first tick loads the damaged file: one error box, answered with a click
# (no window manager, so the box has no keyboard focus).
check "the damaged picture is reported" wait_for 15000 find_message_box
if find_message_box; then
  click_message_box_ok
  no_box() { ! find_message_box; }
  check "the error box goes with a click" wait_for 3000 no_box
fi
check "the cycle goes on with picture 02" wait_for 20000 shows_picture 02
no_box_now() { ! find_message_box; }
check "no second error box" no_box_now

red_box() { close_colours "$(pixel $((176 + 80)) $((96 + 50)))" "255,0,0" 40; }
shows_drawing() {
  red_box &&
    close_colours "$(pixel $((176 + 285)) $((96 + 65)))" "0,0,255" 40 &&
    close_colours "$(pixel $((176 + 310)) $((96 + 240)))" "255,255,0" 40
}
check "the EMF drawing is shown" wait_for 20000 shows_drawing
# The next tick pushes the WMF in from the left (style 130, the generator's
# third number): the red box leaves the probe for a while, then comes back.
no_red_box() { ! red_box; }
check "the WMF drawing pushes in" wait_for 8000 no_red_box
check "the WMF drawing is shown" wait_for 8000 shows_drawing

# A second start restores the first and ends.
"$work/vemlo-slideshow" 2>/dev/null &
second=$!
ended() { ! kill -0 "$second" 2>/dev/null; }
check "a second instance ends" wait_for 5000 ended
wait "$second" 2>/dev/null
check "the first keeps running" kill -0 "$first"

# Any key closes it within a second; the sixteen pictures go, the user's stay.
# (The second instance's window took the keyboard focus as it came and went.)
xdotool search --name '^Form1$' windowfocus 2>/dev/null
sleep 0.3
xdotool key a
closed() { ! kill -0 "$first" 2>/dev/null; }
check "a key closes the slideshow within a second" wait_for 1000 closed
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
first=""
check "the sixteen pictures are deleted" test -z "$(ls "$work/vemlo"/[01][0-9].jpg 2>/dev/null)"
check "the user's own file stays" test -f "$work/vemlo/01a.jpg"

if [ "$failures" -ne 0 ]; then
  echo "stderr of the slideshow:"; cat "$work/stderr.txt"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
