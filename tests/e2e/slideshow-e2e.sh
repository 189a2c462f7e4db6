#!/usr/bin/env bash
# End to end: the real vemlo-slideshow binary on a private X server. Without
# a display it says so in one line and writes nothing. The first picture
# appears at (176, 96) over black; a damaged picture in the folder is
# reported once, on standard error too, and the cycle goes on behind the
# open box; a second start ends without a window while the first keeps
# running and keeps the keyboard; a key closes the slideshow within a second
# and its sixteen pictures are gone. SIGTERM, SIGINT and SIGHUP close it as
# the key does, an open error box included, a box of the start-up too.
set -uo pipefail
# shellcheck source=SCRIPTDIR/x11.sh
. "$(dirname "$(readlink -f "$0")")/x11.sh"
e2e_start "$1"
first=""
xev_pid=""

# Without a display (none named, or one that no server answers) the program
# must not run unseen on a headless driver: one line, status 1, no files.
lonely="$work/no-display"
mkdir "$lonely"
cp "$binary" "$lonely/vemlo-slideshow"
mkdir "$lonely/runtime"  # an XDG_RUNTIME_DIR without a Wayland socket
claim_unanswered_display || exit 1
for display in "" "$UNANSWERED_DISPLAY"; do
  what=${display:-no DISPLAY}
  named="DISPLAY is not set"
  [ -n "$display" ] && named="DISPLAY is \"$display\""
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
    XDG_RUNTIME_DIR="$lonely/runtime" VEMLO_SETTINGS="$lonely/settings.reg" \
    timeout 30 "$lonely/vemlo-slideshow" 2>"$lonely/stderr.txt" </dev/null
  status=$?
  check "$what: exit status 1" test "$status" = 1
  check "$what: one line on standard error" test "$(wc -l <"$lonely/stderr.txt")" = 1
  check "$what: it says why" grep -qF "vemlo-slideshow: Cannot open a display: $named" "$lonely/stderr.txt"
  check "$what: no pictures folder, no settings" test ! -e "$lonely/vemlo" -a ! -e "$lonely/settings.reg"
  [ "$status" = 1 ] || cat "$lonely/stderr.txt"
done
release_display

# The program writes its pictures beside itself, in a folder of its own.
write_settings() {  # write_settings SECONDS
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"reg_Showpause"="%s"\r\n"reg_photodir"="c:\\\\"\r\n"reg_phototarget"="1"\r\n' "$1" >"$VEMLO_SETTINGS"
}
write_settings 3
mkdir "$pictures"
# Listed right after 01.jpg: the first tick loads it and must report it.
head -c 4000 /dev/urandom >"$pictures/01a.jpg"
# Drawings exported by LibreOffice, listed after 02.jpg: the third and fourth
# ticks show them (a red box, a blue ellipse, a yellow and blue bitmap).
cp "$here/../data/codecs/lo-drawing.emf" "$pictures/02a.emf"
cp "$here/../data/codecs/lo-drawing.wmf" "$pictures/02b.wmf"

start_xvfb 1280x1024 || exit 1
xdotool mousemove 640 512

t0=$(now_ms)
"$program" 2>"$work/stderr.txt" &
first=$!

centre() { pixel $((176 + 387)) $((96 + 300)); }
window_shown() { xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1; }
not_black() { [ "$(centre)" != "0,0,0" ]; }
check "the first frame appears" wait_for 10000 not_black
echo "first frame on screen after $(($(now_ms) - t0)) ms"

shows_picture() {  # shows_picture 01 [ROWS]: the view shows that file, up to JPEG rounding
  local points=() x y
  for x in 10 387 700; do
    for y in ${2:-10 300 590}; do points+=("$x,$y"); done
  done
  local want got
  want=$(pixels_of "$pictures/$1.jpg" 0 0 "${points[@]}")
  got=$(screen_pixels 176 96 "${points[@]}")
  [ -n "$want" ] && [ "$(wc -l <<<"$want")" = "$(wc -l <<<"$got")" ] || return 1
  paste -d' ' <(echo "$want") <(echo "$got") | while read -r a b; do close_colours "$a" "$b" 8 || exit 1; done
}
check "the view shows picture 01 at (176, 96)" wait_for 15000 shows_picture 01
check "black around the view" test "$(pixel 100 50)" = "0,0,0" -a "$(pixel $((176 + 774 + 5)) 300)" = "0,0,0"
check "sixteen pictures written" test "$(find "$pictures" -maxdepth 1 -name "[01][0-9].jpg" | wc -l)" = 16

# The first tick loads the damaged file: one error box, and its text on
# standard error. The show goes on behind the box (probed above and below
# it) until a click answers it (no window manager, so the box has no
# keyboard focus).
box_check "the damaged picture is reported" wait_for 15000 find_message_box
check "the error is on standard error too" grep -q "^vemlo-slideshow: " "$work/stderr.txt"
check "the cycle goes on with picture 02 behind the box" wait_for 20000 shows_picture 02 "10 590"
box_check "the box is still open meanwhile" find_message_box
no_box() { ! find_message_box; }
if find_message_box; then
  click_message_box_ok
  check "the error box goes with a click" wait_for 3000 no_box
fi
no_box_now() { ! find_message_box; }
check "no second error box" no_box_now

red_box() { close_colours "$(pixel $((176 + 80)) $((96 + 50)))" "255,0,0" 40; }
shows_drawing() {
  local c
  mapfile -t c < <(screen_pixels 176 96 80,50 285,65 310,240)
  close_colours "${c[0]:-}" "255,0,0" 40 && close_colours "${c[1]:-}" "0,0,255" 40 &&
    close_colours "${c[2]:-}" "255,255,0" 40
}
check "the EMF drawing is shown" wait_for 20000 shows_drawing
# The next tick pushes the WMF in from the left (style 130, the generator's
# third number): the red box leaves the probe for a while, then comes back.
no_red_box() { ! red_box; }
check "the WMF drawing pushes in" wait_for 8000 no_red_box
check "the WMF drawing is shown" wait_for 8000 shows_drawing

# A second start restores the first and ends without mapping a window: xev
# logs every window mapped on the screen meanwhile. A property change on the
# root window marks where the log starts and ends.
stdbuf -oL xev -root -event substructure -event property >"$work/xev.txt" 2>/dev/null &
xev_pid=$!
mark() { xprop -root -f _VEMLO_E2E 8s -set _VEMLO_E2E "$1"; }
marks_logged() { [ "$(grep -c PropertyNotify "$work/xev.txt")" -ge "$1" ]; }
mark_once_logged() { mark before && sleep 0.05 && marks_logged 1; }
check "xev watches the screen" wait_for 5000 mark_once_logged
"$program" 2>/dev/null &
second=$!
ended() { ! kill -0 "$second" 2>/dev/null; }
check "a second instance ends" wait_for 5000 ended
wait "$second" 2>/dev/null
check "its status is 0" test $? = 0
marked=$(($(grep -c PropertyNotify "$work/xev.txt") + 1))
mark after
wait_for 3000 marks_logged "$marked"
kill "$xev_pid" 2>/dev/null
wait "$xev_pid" 2>/dev/null
xev_pid=""
check "the log saw the second start" marks_logged "$marked"
check "the second start maps no window" test "$(grep -c MapNotify "$work/xev.txt")" = 0
check "the first keeps running" kill -0 "$first"

# Any key closes it within a second, the keyboard focus as the first left
# it; the sixteen pictures go, the user's stay. (The process itself may take
# longer to end: a sanitizer build checks for leaks on the way out.)
xdotool key a
closed() { ! kill -0 "$first" 2>/dev/null; }
window_gone() { ! window_shown; }
check "a key closes the slideshow within a second" wait_for 1000 window_gone
check "and the program ends" wait_for 5000 closed
# SIGKILL: one that did not close leaves its pictures, as the check says.
kill -KILL "$first" 2>/dev/null
wait "$first" 2>/dev/null
first=""
check "the sixteen pictures are deleted" test -z "$(ls "$pictures"/[01][0-9].jpg 2>/dev/null)"
check "the user's own file stays" test -f "$pictures/01a.jpg"

# Termination signals close the slideshow as the key does. Each start is a
# job of its own (set -m), so that SIGINT is not ignored as in a script's
# background jobs. Under SIGHUP a tick's error box is open: it goes too.
write_settings 1
for signal in TERM INT HUP; do
  set -m
  "$program" 2>"$work/stderr-$signal.txt" &
  first=$!
  set +m
  check "SIG$signal: the slideshow is shown" wait_for 10000 window_shown
  [ "$signal" = HUP ] && box_check "SIG$signal: an error box is open" wait_for 10000 find_message_box
  kill -s "$signal" "$first"
  check "SIG$signal: it ends within a second" wait_for 1000 closed
  kill -KILL "$first" 2>/dev/null
  wait "$first" 2>/dev/null
  check "SIG$signal: with status 0" test $? = 0
  first=""
  check "SIG$signal: the sixteen pictures are deleted" test -z "$(ls "$pictures"/[01][0-9].jpg 2>/dev/null)"
  check "SIG$signal: no box stays" wait_for 3000 no_box
done

# A box of the start-up (here: the first picture of the list cannot be read)
# waits for nobody: the window shows at once, the show goes on behind the
# box, and a termination signal still closes the slideshow and deletes its
# pictures.
: >"$pictures/00a.jpg"
for signal in TERM INT HUP; do
  set -m
  "$program" 2>"$work/stderr-startup-$signal.txt" &
  first=$!
  set +m
  box_check "start-up box, SIG$signal: the box is shown" wait_for 10000 find_message_box
  check "start-up box, SIG$signal: over the slideshow's window" window_shown
  [ "$signal" = TERM ] &&
    check "start-up box: the show goes on behind it" wait_for 15000 shows_picture 01 "10 590"
  t0=$(now_ms)
  kill -s "$signal" "$first"
  check "start-up box, SIG$signal: it ends" wait_for 5000 closed
  echo "start-up box, SIG$signal: ended $(($(now_ms) - t0)) ms after the signal"
  kill -KILL "$first" 2>/dev/null
  wait "$first" 2>/dev/null
  check "start-up box, SIG$signal: with status 0" test $? = 0
  first=""
  check "start-up box, SIG$signal: the sixteen pictures are deleted" \
    test -z "$(ls "$pictures"/[01][0-9].jpg 2>/dev/null)"
  check "start-up box, SIG$signal: no box stays" wait_for 3000 no_box
done
rm -f "$pictures/00a.jpg"

# The same for settings files that cannot be read: each is reported in a
# box (its text on standard error), and SIGTERM still ends the slideshow.
# hostile_settings CASE: makes the settings file of that case.
hostile_settings() {
  rm -rf "$VEMLO_SETTINGS"
  case $1 in
    no-number) write_settings "8 seconds" ;;
    nul) write_settings "$(printf '8')" && printf '"reg_phototarget"="1\0x"\r\n' >>"$VEMLO_SETTINGS" ;;
    huge) write_settings "$(head -c 3000000 /dev/zero | tr '\0' 9)x" ;;
    random-bytes) head -c 4000 /dev/urandom >"$VEMLO_SETTINGS" ;;
    a-folder) mkdir "$VEMLO_SETTINGS" ;;
    dangling-link) ln -s "$work/nowhere/settings.reg" "$VEMLO_SETTINGS" ;;
    utf16-odd) printf '\xff\xfeW\0i\0n\0' >"$VEMLO_SETTINGS" && printf 'x' >>"$VEMLO_SETTINGS" ;;
  esac
}
for case in no-number nul huge random-bytes a-folder dangling-link utf16-odd; do
  hostile_settings "$case"
  "$program" 2>"$work/stderr-settings-$case.txt" &
  first=$!
  box_check "settings ($case): a box is shown" wait_for 10000 find_message_box
  check "settings ($case): its text is on standard error" \
    grep -q "^vemlo-slideshow: " "$work/stderr-settings-$case.txt"
  t0=$(now_ms)
  kill -TERM "$first"
  check "settings ($case): SIGTERM ends it" wait_for 5000 closed
  echo "settings ($case): ended $(($(now_ms) - t0)) ms after SIGTERM"
  kill -KILL "$first" 2>/dev/null
  wait "$first" 2>/dev/null
  first=""
  check "settings ($case): no box stays" wait_for 3000 no_box
done
check "settings (no-number): the text names the value" \
  grep -qF "'8 seconds' is not a valid integer value" "$work/stderr-settings-no-number.txt"
check "settings (huge): the value is cut short on standard error" \
  test "$(wc -c <"$work/stderr-settings-huge.txt")" -lt 2000
rm -rf "$VEMLO_SETTINGS"

# The X server goes while a box is open: the slideshow ends at once and says
# so once (the box, a process of its own, loses the display too).
write_settings 1
: >"$pictures/00a.jpg"
"$program" 2>"$work/stderr-lost.txt" &
first=$!
box_check "display lost under a box: the box is shown" wait_for 10000 find_message_box
stop_xvfb
check "display lost under a box: the slideshow ends" wait_for 5000 closed
check "display lost under a box: says so once" \
  test "$(grep -cx "vemlo-slideshow: lost the X11 display" "$work/stderr-lost.txt")" = 1
kill -KILL "$first" 2>/dev/null
wait "$first" 2>/dev/null
first=""

if [ "$failures" -ne 0 ]; then
  echo "stderr of the slideshow:"; cat "$work/stderr.txt"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
