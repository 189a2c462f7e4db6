#!/usr/bin/env bash
# End to end: the real vemlo-slideshow showing a folder of the user's own
# photos on a private X server. --folder shows a JPEG that a camera stored on
# its side (EXIF orientation 6), a WebP and a HEIC, each upright, in turn,
# and leaves the folder exactly as it was once a key closes the slideshow;
# --fit puts a picture of another aspect than the screen's centred across
# its whole width.
set -uo pipefail
# shellcheck source=SCRIPTDIR/x11.sh
. "$(dirname "$(readlink -f "$0")")/x11.sh"
e2e_start "$1"
show=""


for tool in convert heif-enc cwebp; do
  command -v "$tool" >/dev/null || { echo "photos-e2e: $tool is missing" >&2; exit 1; }
done

# The photos. a.jpg is stored 300 x 200, red on the left, blue on the right,
# with EXIF orientation 6 (turn 90 degrees clockwise to show): upright it is
# 200 x 300, red above blue. b.webp is lime above yellow, c.heic magenta left
# of cyan, both 300 x 200.
photos="$work/photos"
mkdir "$photos"
convert -size 150x200 xc:red xc:blue +append -quality 95 "$work/plain.jpg"
{
  printf '\xff\xd8\xff\xe1\x00\x22'
  printf 'Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0'
  tail -c +3 "$work/plain.jpg"
} >"$photos/a.jpg"
convert -size 300x100 xc:lime xc:yellow -append "$work/b.png"
cwebp -quiet -lossless "$work/b.png" -o "$photos/b.webp"
convert -size 150x200 xc:magenta xc:cyan +append PNG24:"$work/c.png"  # heif-enc reads no palette PNG
heif-enc -q 90 -o "$photos/c.heic" "$work/c.png" >/dev/null
check "the rotated JPEG says orientation 6" test "$(identify -format '%[orientation]' "$photos/a.jpg")" = RightTop

fingerprint() { (cd "$1" && find . -printf '%p %s %m\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(fingerprint "$photos")

start_xvfb 1280x1024 || exit 1
xdotool mousemove 640 512

# The view sits at (176, 96) and takes each picture's own size.
at() { pixel $((176 + $1)) $((96 + $2)); }
looks() {  # looks X,Y COLOUR...: every point of the view close to its colour
  local point colour
  while [ $# -ge 2 ]; do
    point=$1 colour=$2
    shift 2
    close_colours "$(at "${point%,*}" "${point#*,}")" "$colour" 40 || return 1
  done
}
shows_a() { looks 100,40 255,0,0 100,260 0,0,255 190,290 0,0,255 && test "$(at 250 100)" = "0,0,0"; }
shows_b() { looks 150,20 0,255,0 150,150 255,255,0 290,190 255,255,0; }
shows_c() { looks 40,100 255,0,255 260,100 0,255,255 && test "$(at 100 250)" = "0,0,0"; }

"$program" --folder "$photos" --interval 2 2>"$work/stderr.txt" &
show=$!
check "the rotated JPEG is shown upright" wait_for 15000 shows_a
check "then the WebP" wait_for 15000 shows_b
check "then the HEIC" wait_for 15000 shows_c
check "and the JPEG again" wait_for 15000 shows_a
xdotool key a
closed() { ! kill -0 "$show" 2>/dev/null; }
check "a key closes the slideshow" wait_for 5000 closed
wait "$show" 2>/dev/null
check "with status 0" test $? = 0
show=""
check "the photo folder is exactly as it was" test "$(fingerprint "$photos")" = "$before"
check "no pictures folder beside the program" test ! -e "$work/program/vemlo"
check "nothing on standard error" test ! -s "$work/stderr.txt"

# --fit: a 400 x 100 picture on a 1280 x 1024 screen fills its width, 320
# rows high, centred: rows 352 to 671, black above and below.
wide="$work/wide"
mkdir "$wide"
convert -size 200x100 xc:lime xc:blue +append "$wide/w.png"
"$program" --folder "$wide" --fit 2>"$work/stderr-fit.txt" &
show=$!
fitted() {
  local c
  mapfile -t c < <(screen_pixels 0 0 5,356 635,512 645,512 1274,667 640,340 640,684)
  close_colours "${c[0]:-}" "0,255,0" 40 && close_colours "${c[1]:-}" "0,255,0" 40 &&
    close_colours "${c[2]:-}" "0,0,255" 40 && close_colours "${c[3]:-}" "0,0,255" 40 &&
    test "${c[4]:-}" = "0,0,0" -a "${c[5]:-}" = "0,0,0"
}
check "--fit: the picture is centred across the whole screen" wait_for 15000 fitted
xdotool key a
check "--fit: a key closes it" wait_for 5000 closed
wait "$show" 2>/dev/null
show=""
check "--fit: nothing on standard error" test ! -s "$work/stderr-fit.txt"

if [ "$failures" -ne 0 ]; then
  echo "stderr of the slideshow:"; cat "$work/stderr.txt" "$work/stderr-fit.txt"
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
