#pragma once

#include <cstdint>
#include <span>

#include "raster/Bitmap.h"

namespace vemlo {

// A progressive JPEG is decoded scan by scan over the whole picture, so a
// small file with many scans can keep the decoder busy for minutes (500 scans
// over 16384 x 8192 pixels take half a minute). A picture may have at most
// MaxJpegScans scans, and fewer when it is large: scans x pixels may not pass
// MaxJpegScanPixels, about two seconds of decoding. The largest picture may
// still have 29 scans; encoders write 3 to 20.
inline constexpr int MaxJpegScans = 500;
inline constexpr int64_t MaxJpegScanPixels = 4'000'000'000;

// The most scans a width x height picture may have, from 1 to MaxJpegScans.
int JpegScanLimit(int64_t width, int64_t height);

// Decodes a whole JPEG file at full size into 24-bit colour, with libjpeg's
// default decompression settings. Baseline and progressive files are read;
// grayscale, YCbCr, RGB, CMYK and YCCK all come out as colour, and CMYK from
// Adobe's programs (stored inverted, marked by an APP14 "Adobe" segment) comes
// out the right way round.
//
// Raises ECodecError:
// - "JPEG error #<code>: <text>" when libjpeg rejects the data, with libjpeg's
//   message code and its message text ("JPEG error #42: Empty input file");
//   data that ends early is one of these, with libjpeg's "Premature end of
//   JPEG file" warning, wherever it ends (a file without its closing EOI
//   marker included);
// - from CheckPictureSize for a picture too large to hold;
// - before anything is allocated for the pixels, when the file is too small
//   for the picture its header claims: a Huffman-coded file spends at least
//   one bit on every 8 x 8 block of its first scan (of every scan when
//   sequential), so a 2 KB file cannot be an 11500 x 11500 picture. Files
//   with arithmetic coding, which can spend far less, are not checked so;
// - for a progressive file whose first scan is not a DC scan;
// - when a progressive file has more scans than JpegScanLimit allows.
// Other corrupt-data warnings (a damaged stretch of entropy data) do not stop
// decoding: libjpeg recovers and the picture shows with a damaged patch.
TBitmap DecodeJpeg(std::span<const uint8_t> data);

// DecodeJpeg at eighths/8 of the full size, eighths from 1 to 8 (8 is
// DecodeJpeg), with libjpeg's scaled inverse DCT: far less work than a full
// decode when a picture is much larger than the screen. Each side is the full
// side times eighths/8, rounded up, as libjpeg rounds it. Every check of
// DecodeJpeg holds, on the full size. Raises ECodecError for eighths outside
// 1 to 8 too.
TBitmap DecodeJpegScaled(std::span<const uint8_t> data, int eighths);

// The smallest eighths (1 to 8) at which DecodeJpegScaled gives a width x
// height picture that still covers the largest rectangle of its shape that
// fits in boxWidth x boxHeight, so that fitting the decoded picture into the
// box never enlarges it; 8 when the picture is no larger than that rectangle
// (or has no pixels). Sides up to 2^31 are counted exactly.
int JpegEighthsToCover(int64_t width, int64_t height, int boxWidth, int boxHeight);

}  // namespace vemlo
