#!/bin/sh
# Makes the sample pictures the codec tests decode, with ImageMagick, into the
# folder given as the only argument. Every picture has content the tests know
# (see SamplePatterns.h there):
#   quad   32 x 32: quadrants red (top left), lime, blue, white (bottom right)
#   grays  32 x 32: quadrants of gray 0x00, 0x55, 0xAA, 0xFF in the same order
#   ramp   21 x 3:  pixel (x, y) = (12x, 100y, 255 - 12x), 63 colours
#   tiny4  7 x 3:   colour (x + y) mod 5 of black, red, lime, blue, yellow
#   bits   9 x 5:   white where (x + 2y) mod 3 = 0, black elsewhere
set -eu

out=${1:?usage: make-samples.sh OUTPUT-FOLDER}
command -v convert >/dev/null || { echo "make-samples.sh: ImageMagick's convert is missing" >&2; exit 1; }
mkdir -p "$out"
cd "$out"

# A plain PPM from an awk expression that prints "r g b" for x and y.
ppm() {
  awk -v w="$2" -v h="$3" "BEGIN {
    print \"P3\"; print w, h; print 255
    for (y = 0; y < h; y++) for (x = 0; x < w; x++) { $4 }
  }" > "$1"
}

convert -size 16x16 xc:red xc:lime +append \( -size 16x16 xc:blue xc:white +append \) -append quad.png
convert -size 16x16 xc:'#000000' xc:'#555555' +append \( -size 16x16 xc:'#AAAAAA' xc:'#FFFFFF' +append \) -append grays.png
ppm ramp.ppm 21 3 'print 12 * x, 100 * y, 255 - 12 * x'
ppm tiny4.ppm 7 3 'split("0 0 0,255 0 0,0 255 0,0 0 255,255 255 0", c, ","); print c[(x + y) % 5 + 1]'
ppm bits.ppm 9 5 'v = ((x + 2 * y) % 3 == 0) ? 255 : 0; print v, v, v'

# JPEG
convert quad.png -quality 90 -interlace none quad-baseline.jpg
convert quad.png -quality 90 -interlace JPEG quad-progressive.jpg
convert grays.png -colorspace Gray -quality 90 grays-gray.jpg
convert quad.png -colorspace CMYK -quality 90 quad-cmyk.jpg

# BMP. BMP3: 40-byte info header; BMP2: 12-byte OS/2 core header; BMP: V5.
convert quad.png -type Palette -compress None BMP3:quad-4.bmp
convert quad.png -type Palette -compress None BMP:quad-v5-4.bmp
convert quad.png -type Palette -compress RLE BMP3:quad-rle8.bmp
convert quad.png -type TrueColor BMP3:quad-24.bmp
convert quad.png -type TrueColorAlpha BMP:quad-32.bmp
convert quad.png -type TrueColor -define bmp:subtype=RGB565 BMP:quad-565.bmp
convert quad.png -type TrueColor -define bmp:subtype=RGB555 BMP:quad-555.bmp
convert quad.png -alpha on -define bmp:subtype=ARGB4444 BMP:quad-4444.bmp
convert quad.png -alpha on -define bmp:subtype=ARGB1555 BMP:quad-1555.bmp
convert quad.png -type Palette BMP2:quad-core-4.bmp
convert quad.png -type TrueColor BMP2:quad-core-24.bmp
convert ramp.ppm -type Palette -compress None BMP3:ramp-8.bmp
convert ramp.ppm -type Palette -compress RLE BMP3:ramp-rle8.bmp
convert ramp.ppm -type TrueColor BMP3:ramp-24.bmp
convert ramp.ppm -type Palette BMP2:ramp-core-8.bmp
convert tiny4.ppm -type Palette -compress None BMP3:tiny4-4.bmp
convert bits.ppm -type Palette -compress None BMP3:bits-1.bmp
convert bits.ppm -type Palette BMP2:bits-core-1.bmp

# PNG, for the PNG reader
convert quad.png PNG8:quad-palette.png
convert ramp.ppm PNG24:ramp-rgb.png
convert ramp.ppm -depth 16 PNG48:ramp-rgb16.png
convert ramp.ppm -interlace PNG PNG24:ramp-interlaced.png
convert ramp.ppm -alpha on -channel A -evaluate set 50% +channel PNG32:ramp-alpha.png
convert grays.png -define png:color-type=0 -define png:bit-depth=8 grays-gray.png

# Icons: small images are stored as bitmaps with a mask, 256 x 256 as PNG
convert quad.png -define icon:auto-resize=32,16 quad-bmp.ico
convert quad.png -scale 256x256 -define icon:auto-resize=256 quad-png.ico
convert -size 20x20 xc:none -fill red -draw "rectangle 5,5 14,14" alpha.ico

echo "make-samples.sh: samples written to $out"
