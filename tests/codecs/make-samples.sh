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
command -v cwebp >/dev/null || { echo "make-samples.sh: the webp tools are missing" >&2; exit 1; }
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

# WebP, by cwebp, and an animation by webpmux whose first frame is quad at
# (4, 6) on a 40 x 40 canvas. X.pam is the reference: dwebp's decode of X.
convert -size 67x45 gradient:red-blue gradient.png
cwebp -quiet -q 90 quad.png -o quad-lossy.webp
cwebp -quiet -q 80 gradient.png -o gradient-lossy.webp
cwebp -quiet -lossless ramp-rgb.png -o ramp-lossless.webp
cwebp -quiet -lossless -exact ramp-alpha.png -o ramp-alpha-lossless.webp
cwebp -quiet -q 90 -alpha_q 100 ramp-alpha.png -o ramp-alpha-lossy.webp
cwebp -quiet -lossless quad.png -o quad-lossless.webp
convert grays.png -scale 40x40 grays40.png
cwebp -quiet -lossless grays40.png -o grays40-lossless.webp
# webpmux tells of every file it saves on standard error: shown only when it fails.
said=$(webpmux -frame quad-lossless.webp +100+4+6 -frame grays40-lossless.webp +100 -loop 0 \
  -o quad-anim.webp 2>&1) || { echo "$said" >&2; exit 1; }
for f in quad-lossy gradient-lossy ramp-lossless ramp-alpha-lossless ramp-alpha-lossy \
    quad-lossless; do
  dwebp -quiet "$f.webp" -pam -o "$f.webp.pam"
done

# GIF. X.pam is the reference: ImageMagick's decode of X's first frame on
# its logical screen.
convert quad.png quad.gif
convert ramp.ppm -interlace GIF ramp-interlaced.gif
convert quad.png -interlace GIF quad-interlaced.gif
convert -size 20x20 xc:none -fill red -draw "rectangle 5,5 14,14" alpha.gif
convert quad.png -repage 40x40+4+6 quad-offset.gif
convert -delay 10 quad.png grays.png tiny4.ppm quad-anim.gif
for f in quad ramp-interlaced quad-interlaced alpha quad-offset quad-anim; do
  convert "$f.gif[0]" -background none -flatten -depth 8 "PAM:$f.gif.pam"
done

# TIFF. X.pam is the reference: ImageMagick's decode of X's first page.
half_alpha="-alpha on -channel A -evaluate set 50% +channel"
convert quad.png -compress None quad-none.tif
convert ramp.ppm -compress LZW ramp-lzw.tif
convert ramp.ppm -compress LZW -define tiff:predictor=2 ramp-lzw-predictor.tif
convert ramp.ppm -compress Zip ramp-zip.tif
convert ramp.ppm -compress RLE ramp-packbits.tif
convert ramp.ppm -compress Zstd ramp-zstd.tif
convert ramp.ppm -compress LZMA ramp-lzma.tif
convert quad.png -compress JPEG -quality 95 quad-jpeg.tif
convert quad.png -colorspace YCbCr -compress JPEG -quality 95 quad-ycbcr-jpeg.tif
convert ramp.ppm -depth 16 ramp-16.tif
convert grays.png -colorspace Gray grays-gray.tif
convert grays.png -colorspace Gray -depth 16 grays-gray16.tif
convert quad.png -type Palette quad-palette.tif
convert ramp.ppm -type Palette ramp-palette.tif
convert bits.ppm -type Bilevel -depth 1 -compress None bits-bilevel.tif
convert bits.ppm -type Bilevel -compress Group4 bits-group4.tif
convert quad.png -colorspace CMYK quad-cmyk.tif
convert quad.png -define tiff:tile-geometry=16x16 quad-tiled.tif
convert ramp.ppm -define tiff:tile-geometry=16x16 ramp-tiled.tif
convert ramp.ppm -interlace Plane ramp-planar.tif
convert ramp.ppm -orient BottomLeft ramp-bottomleft.tif
convert quad.png grays.png quad-multipage.tif
# $half_alpha is several arguments: split on purpose.
# shellcheck disable=SC2086
{
  convert ramp.ppm $half_alpha ramp-alpha.tif
  convert ramp.ppm $half_alpha -define tiff:alpha=associated ramp-assoc.tif
  convert grays.png -colorspace Gray $half_alpha grays-alpha.tif
  convert grays.png -colorspace Gray $half_alpha -define tiff:alpha=associated grays-assoc.tif
}
for f in quad-none ramp-lzw ramp-lzw-predictor ramp-zip ramp-packbits ramp-zstd ramp-lzma \
    quad-jpeg quad-ycbcr-jpeg ramp-16 grays-gray grays-gray16 quad-palette ramp-palette \
    bits-bilevel bits-group4 quad-tiled ramp-tiled ramp-planar ramp-bottomleft quad-multipage \
    ramp-alpha ramp-assoc grays-alpha grays-assoc; do
  convert "$f.tif[0]" -auto-orient -depth 8 "PAM:$f.tif.pam"
done
convert quad-cmyk.tif -colorspace sRGB -depth 8 PAM:quad-cmyk.tif.pam
# Compressions at their best: 3000 x 2000 white.
for c in LZW Zip Zstd RLE Group4; do
  convert -size 3000x2000 xc:white -compress $c white-$c.tif
done

echo "make-samples.sh: samples written to $out"
