/*
 * Decodes the bitmaps that metafile records carry and draws bitmaps with raster operations through
 * cairo. Decoding finds where header and palette end, puts a BMP file header in front and leaves
 * the rest to DecodeBmp. Drawing takes one of two paths: a plain copy goes straight to the
 * canvas's cairo context, while other operations render into a scratch surface, combine it there
 * with the brush colour and the target's pixels, and paint the result through that same context.
 */
#include "codecs/metafile/MetafileBitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "codecs/BmpDecoder.h"
#include "codecs/metafile/MetafileCanvas.h"
#include "codecs/metafile/MetafileReader.h"

namespace vemlo {

namespace {

// The size of the info header with its colour masks and palette.
size_t InfoSize(std::span<const uint8_t> dib) {
  TMetafileReader r(dib, "bitmap in metafile");
  const uint32_t headerSize = r.U32();
  // This header has no colour count, so up to 8 bits the palette is taken as full, with 3 bytes a
  // colour: 4 bits give 12 + 3 * 16 = 60 bytes.
  if (headerSize == 12) {
    r.Seek(10);
    const uint16_t bits = r.U16();
    return 12 + (bits <= 8 ? size_t(3) << bits : 0);
  }
  if (headerSize < 40) r.Fail("has a bitmap header of " + std::to_string(headerSize) + " bytes");
  r.Seek(14);
  const uint16_t bits = r.U16();
  const uint32_t compression = r.U32();
  r.Seek(32);
  const uint32_t used = r.U32();
  // Masks are counted separately just for the 40-byte header, where they follow it; a longer
  // header's size already includes them.
  const size_t masks = headerSize == 40 && compression == 3   ? 12
                       : headerSize == 40 && compression == 6 ? 16
                                                              : 0;
  // A count in the header goes before the one the bit depth implies. A 40-byte header with 8 bits
  // and a count of 0 gives 40 + 256 * 4 = 1064 bytes.
  const size_t colours = used != 0   ? std::min<size_t>(used, 256)
                         : bits <= 8 ? size_t(1) << bits
                                     : 0;
  return size_t(headerSize) + masks + colours * 4;
}

}  // namespace

TMetafileDib DecodeMetafileDib(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  TMetafileReader r(info, "bitmap in metafile");
  const uint32_t headerSize = r.U32();
  bool bottomUp = true;
  if (headerSize >= 40) {
    r.Seek(8);
    // A negative height means that the rows run from the top down. The 12-byte header skips this
    // test and stays bottom-up.
    bottomUp = r.I32() > 0;
  }
  // A BMP file around it, for the BMP decoder.
  const size_t offset = 14 + info.size();
  // The pixels are said to start at offset, so info must end exactly where the palette does. With
  // a 40-byte header and 16 colours, info is 104 bytes and offset is 118, written low byte first.
  std::vector<uint8_t> file(offset + bits.size());
  const size_t total = file.size();
  const uint8_t head[14] = {'B',
                            'M',
                            uint8_t(total),
                            uint8_t(total >> 8),
                            uint8_t(total >> 16),
                            uint8_t(total >> 24),
                            0,
                            0,
                            0,
                            0,
                            uint8_t(offset),
                            uint8_t(offset >> 8),
                            uint8_t(offset >> 16),
                            uint8_t(offset >> 24)};
  std::copy(std::begin(head), std::end(head), file.begin());
  std::copy(info.begin(), info.end(), file.begin() + 14);
  std::copy(bits.begin(), bits.end(), file.begin() + long(offset));
  return {DecodeBmp(file), bottomUp};
}

TMetafileDib DecodePackedDib(std::span<const uint8_t> dib) {
  const size_t info = InfoSize(dib);
  // first() and subspan() do not check their bounds, so this must come before them.
  if (info > dib.size()) throw ECodecError("bitmap in metafile: its palette runs past the record");
  return DecodeMetafileDib(dib.first(info), dib.subspan(info));
}

// ---- Drawing bitmaps ----

namespace {

// The ternary raster operation code (bits 16 to 23 of a ROP) on pattern,
// source and destination: each bit of code says the result for one
// combination of the three input bits.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t result = 0;
  // Bit i of code answers for pattern, source and destination equal to bits 2, 1 and 0 of i. Code
  // 0x88 has bits 3 and 7 set, so it gives (~p & s & d) | (p & s & d), which is s & d.
  for (int i = 0; i < 8; ++i) {
    if (!(code >> i & 1)) continue;
    const uint32_t pp = (0xF0 >> i & 1) ? p : ~p;
    const uint32_t ss = (0xCC >> i & 1) ? s : ~s;
    const uint32_t dd = (0xAA >> i & 1) ? d : ~d;
    result |= pp & ss & dd;
  }
  return result;
}

cairo_surface_t* SurfaceOf(const TBitmap& bitmap) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.Width(), bitmap.Height());
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  // Rows are copied one at a time because cairo chooses its own stride. RGB24 ignores the fourth
  // byte, so the source is drawn opaque whatever its alpha.
  for (int y = 0; y < bitmap.Height(); ++y)
    std::copy_n(bitmap.RowPixels(y), bitmap.Width(),
                reinterpret_cast<uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

void TMetafileCanvas::DrawBitmap(const TBitmap& bitmap, const TRect& src, double x, double y,
                                 double w, double h, uint32_t rop) {
  if (w == 0 || h == 0 || FInPath || !MappingUsable()) return;
  const uint8_t code = uint8_t(rop >> 16);
  if (code == 0xAA) return;  // the destination as it is
  // Compares the results for a set source bit (bits 2, 3, 6 and 7, shifted down) with those for a
  // clear one. For 0x5A both are 0x12, so the source plays no part and may be empty.
  const bool usesSource = ((code >> 2) & 0x33) != (code & 0x33);
  if (usesSource && (bitmap.Empty() || src.Right == src.Left || src.Bottom == src.Top)) return;
  const cairo_matrix_t m = LogicalToTarget();

  // Puts the source (or, without one, plain black) on cr's logical rectangle.
  const auto place = [&](cairo_t* cr) {
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    if (!usesSource) {
      cairo_set_source_rgb(cr, 0, 0, 0);
    } else {
      cairo_surface_t* surface = SurfaceOf(bitmap);
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
      // The pattern matrix runs from logical to source coordinates. Source columns 0 to 10 drawn
      // at x = 100 with w = 20 give sx = 0.5 and a shift of -50, so 100 maps to 0 and 120 to 10. A
      // negative w makes sx negative and mirrors the picture.
      const double sx = (src.Right - src.Left) / w, sy = (src.Bottom - src.Top) / h;
      cairo_matrix_t pm = {sx, 0, 0, sy, src.Left - x * sx, src.Top - y * sy};
      cairo_pattern_set_matrix(pattern, &pm);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
      cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
      cairo_surface_destroy(surface);
    }
    // cairo fixed the path and the source when they were set, so resetting the matrix moves
    // neither.
    cairo_identity_matrix(cr);
    cairo_fill(cr);
  };
  if (code == 0xCC) {
    place(FCr);
    return;
  }

  // Other operations need the destination: draw the source into a scratch
  // surface over the target box, combine there, then paint it through the
  // clip.
  double bx[4] = {x, x + w, x, x + w}, by[4] = {y, y, y + h, y + h};
  // All four corners are needed because the mapping may rotate or mirror the rectangle. Clamping
  // the box to the target bounds the scratch surface's size.
  for (int i = 0; i < 4; ++i) cairo_matrix_transform_point(&m, &bx[i], &by[i]);
  const auto within = [](double v, int limit) { return int(std::clamp(v, 0.0, double(limit))); };
  const int left = within(std::floor(*std::min_element(bx, bx + 4)), FTarget.Width());
  const int top = within(std::floor(*std::min_element(by, by + 4)), FTarget.Height());
  const int right = within(std::ceil(*std::max_element(bx, bx + 4)), FTarget.Width());
  const int bottom = within(std::ceil(*std::max_element(by, by + 4)), FTarget.Height());
  if (left >= right || top >= bottom) return;
  cairo_surface_t* scratch =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
  // The offset lets place use the same matrix as for the target, and puts the scratch back at
  // left, top when it becomes a source below.
  cairo_surface_set_device_offset(scratch, -left, -top);
  cairo_t* cr = cairo_create(scratch);
  // Without antialiasing a pixel is either covered fully or left at zero, which the alpha test in
  // the loop relies on.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  place(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scratch);
  // Drawing still pending in cairo must reach the target's pixels before they are read as the
  // destination.
  cairo_surface_flush(FSurface);
  const uint32_t brush = S.Brush.Color;
  // Swaps the brush colour's first and third bytes to match the pixels' order: 0x0000FF becomes
  // 0xFF0000.
  const uint32_t p = (brush & 0xFF) << 16 | (brush & 0xFF00) | (brush >> 16 & 0xFF);
  unsigned char* data = cairo_image_surface_get_data(scratch);
  const int stride = cairo_image_surface_get_stride(scratch);
  for (int ty = top; ty < bottom; ++ty) {
    auto* row = reinterpret_cast<uint32_t*>(data + (ty - top) * stride);
    const TPixel* dest = FTarget.RowPixels(ty);
    for (int tx = left; tx < right; ++tx) {
      uint32_t& s = row[tx - left];
      if (s >> 24 != 0xFF) continue;
      s = 0xFF000000u | (Rop3(code, p, s, dest[tx]) & 0xFFFFFF);
    }
  }
  cairo_surface_mark_dirty(scratch);
  cairo_identity_matrix(FCr);
  // Pixels the source did not cover are still transparent here, so the target keeps its own there.
  cairo_set_source_surface(FCr, scratch, 0, 0);
  cairo_paint(FCr);
  cairo_surface_destroy(scratch);
}

}  // namespace vemlo
