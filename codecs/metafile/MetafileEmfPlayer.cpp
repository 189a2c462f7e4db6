// The EMF record interpreter.

#include <algorithm>
#include <cmath>

#include "codecs/metafile/MetafileBitmap.h"
#include "codecs/metafile/MetafilePlayers.h"

namespace vemlo {

namespace {

// Turns the records of an EMF file into calls on the shared canvas, in file order. PlayEmfRecords
// makes one bounded reader per record and hands it to PlayRecord, which steps over the common
// header and picks the canvas call by record type. Small readers decode the layouts that several
// records share: point lists, boxes, matrices, bitmaps and text. Nothing is kept here between
// records; pens, mapping, clip and path live in the canvas, so a record's effect depends on those
// played before it. Fields are read strictly in stored order, and a read past the record's end
// raises ECodecError and stops the playing.
enum : uint32_t {
  EMR_POLYBEZIER = 2,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_POLYBEZIERTO = 5,
  EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7,
  EMR_POLYPOLYGON = 8,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETPIXELV = 15,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27,
  EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30,
  EMR_SCALEVIEWPORTEXTEX = 31,
  EMR_SCALEWINDOWEXTEX = 32,
  EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34,
  EMR_SETWORLDTRANSFORM = 35,
  EMR_MODIFYWORLDTRANSFORM = 36,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_ARC = 45,
  EMR_CHORD = 46,
  EMR_PIE = 47,
  EMR_CREATEPALETTE = 49,
  EMR_LINETO = 54,
  EMR_ARCTO = 55,
  EMR_SETARCDIRECTION = 57,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_SELECTCLIPPATH = 67,
  EMR_ABORTPATH = 68,
  EMR_EXTSELECTCLIPRGN = 75,
  EMR_BITBLT = 76,
  EMR_STRETCHBLT = 77,
  EMR_SETDIBITSTODEVICE = 80,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTA = 83,
  EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_POLYBEZIERTO16 = 88,
  EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90,
  EMR_POLYPOLYGON16 = 91,
  EMR_CREATEMONOBRUSH = 93,
  EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95,
};

constexpr uint32_t SRCCOPY = 0xCC0020, BS_NULL = 1, BS_DIBPATTERN = 5, PS_NULL = 5,
                   PS_GEOMETRIC = 0x10000;
constexpr uint32_t ETO_PDY = 0x2000;

// Short points are two signed 16-bit coordinates, four bytes in all; Long points are two signed
// 32-bit ones, eight bytes. The record types with 16 in their names use Short.
enum class TPointSize { Short, Long };

// Reads count points at the reader's position and leaves it just past them.
std::vector<TMetafilePoint> ReadPoints(TMetafileReader& r, uint64_t count, TPointSize size) {
  const size_t each = size == TPointSize::Short ? 4 : 8;
  // Checked before the vector is allocated, so a damaged count cannot ask for more memory than the
  // record could fill. Dividing what remains, rather than multiplying count, also avoids overflow:
  // with 20 bytes left, at most 5 Short points or 2 Long ones pass.
  if (count > r.Remaining() / each)
    r.Fail("has " + std::to_string(count) + " points but room for " +
           std::to_string(r.Remaining() / each));
  std::vector<TMetafilePoint> points(count);
  for (auto& p : points) {
    if (size == TPointSize::Short)
      p.X = r.I16(), p.Y = r.I16();
    else
      p.X = r.I32(), p.Y = r.I32();
  }
  return points;
}

// bounds, count, points
std::vector<TMetafilePoint> ReadPoly(TMetafileReader& r, TPointSize size) {
  // The 16 bytes are the bounding box, which playing does not need.
  r.Skip(16);
  return ReadPoints(r, r.U32(), size);
}

// bounds, number of polygons, number of points, counts, points
std::vector<std::vector<TMetafilePoint>> ReadPolyPoly(TMetafileReader& r, TPointSize size) {
  r.Skip(16);
  const uint32_t polys = r.U32(), total = r.U32();
  // Each polygon has a four-byte count, so this bounds the allocation of counts by the size of the
  // record.
  if (polys > r.Remaining() / 4)
    r.Fail("has " + std::to_string(polys) + " polygons but no room for their counts");
  std::vector<uint32_t> counts(polys);
  // Summed in 64 bits so that large 32-bit counts cannot wrap round to match total. The match is
  // what keeps every slice taken below inside the points that were read.
  uint64_t sum = 0;
  for (auto& c : counts) sum += c = r.U32();
  if (sum != total)
    r.Fail("counts " + std::to_string(sum) + " points of its " + std::to_string(total));
  const std::vector<TMetafilePoint> all = ReadPoints(r, total, size);
  std::vector<std::vector<TMetafilePoint>> result;
  size_t at = 0;
  for (uint32_t c : counts) {
    // Cuts the flat list at the running offset: counts 3 and 4 give points 0 to 2 and then 3 to 6.
    // A count of zero gives an empty polygon.
    result.emplace_back(all.begin() + long(at), all.begin() + long(at + c));
    at += c;
  }
  return result;
}

std::array<double, 4> ReadRect(TMetafileReader& r) {
  std::array<double, 4> a;
  for (double& v : a) v = r.I32();
  return a;
}

std::optional<cairo_matrix_t> ReadXform(TMetafileReader& r) {
  double v[6];
  // The whole matrix is read before any value is judged, which leaves the reader at the field
  // after it; EMR_MODIFYWORLDTRANSFORM takes its mode from there. An infinity or NaN gives
  // nullopt, and the callers then leave the current transform as it is.
  for (double& x : v) x = r.F32();
  for (double x : v)
    if (!std::isfinite(x)) return std::nullopt;
  // The stored order m11, m12, m21, m22, dx, dy is also cairo's field order xx, yx, xy, yy, x0,
  // y0, so the values go across without transposing.
  return cairo_matrix_t{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// A bitmap the record carries at offBmi/cbBmi and offBits/cbBits.
TMetafileDib ReadDib(TMetafileReader& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                     uint32_t cbBits) {
  // Both offsets count from the record's first byte, not from the reader's position, so the
  // position does not matter here and does not change.
  return DecodeMetafileDib(r.BytesAt(offBmi, cbBmi), r.BytesAt(offBits, cbBits));
}

// The source rectangle in a DIB's top-down rows; x, y count from the
// bottom-left corner for bottom-up bitmaps.
TRect SourceRect(const TMetafileDib& dib, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Far outside any bitmap either way, and no overflow in between.
  const auto near = [](int64_t v) {
    return int(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
  };
  // With 100 rows, y = 10 and h = 20, a bottom-up bitmap gives top = 100 - 10 - 20 = 70 and bottom
  // 90; a top-down one gives 10 and 30. A negative h is kept as a rectangle whose top is greater
  // than its bottom: h = -20 gives 110 and 90.
  const int64_t top = dib.BottomUp ? int64_t(dib.Pixels.Height()) - y - h : y;
  return {near(x), near(top), near(int64_t(x) + w), near(top + h)};
}

// Plays both text records, which differ only in the width of a character: one byte, or a two-byte
// UTF-16 unit when wide.
void Text(TMetafileReader& r, TMetafileCanvas& canvas, bool wide) {
  r.Skip(16 + 12);  // bounds, graphics mode, scales
  const double x = r.I32(), y = r.I32();
  const uint32_t count = r.U32(), offString = r.U32(), options = r.U32();
  const std::array<double, 4> rect = ReadRect(r);
  const uint32_t offDx = r.U32();
  // Fetching the whole string at once checks its range, so the indexing in the loop needs no
  // checks of its own.
  const auto chars = r.BytesAt(offString, size_t(count) * (wide ? 2 : 1));
  std::u32string text;
  for (size_t i = 0; i < count; ++i) {
    if (!wide) {
      text += char32_t(chars[i]);
      continue;
    }
    char32_t c = char32_t(chars[2 * i] | chars[2 * i + 1] << 8);
    // Joins a surrogate pair into one code point: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200
    // = 0x1F600. The test on i + 1 keeps the look at the second unit inside the string. A
    // surrogate without its partner falls through and is added as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
      const char32_t low = char32_t(chars[2 * i + 2] | chars[2 * i + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        text += char32_t(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        text += U'\u200B';  // keeps one entry per UTF-16 unit, for the advances
        ++i;
        continue;
      }
    }
    text += c;
  }
  std::vector<double> dx;
  // A zero offset means that the record carries no advances, and dx stays empty.
  if (offDx != 0 && count != 0) {
    // With ETO_PDY each character has a pair of advances, x then y; the x is kept and the y passed
    // over, so dx still has one entry per character.
    const size_t step = options & ETO_PDY ? 2 : 1;
    TMetafileReader d(r.BytesAt(offDx, size_t(count) * 4 * step), "EMF text advances");
    for (size_t i = 0; i < count; ++i) {
      dx.push_back(d.I32());
      if (step == 2) d.Skip(4);
    }
  }
  // A box without width or height counts as no rectangle and is passed on as nullopt.
  const bool hasRect = rect[0] != rect[2] && rect[1] != rect[3];
  canvas.TextOut(x, y, text, options, hasRect ? std::optional(rect) : std::nullopt, dx);
}

void PlayRecord(TMetafileReader& r, uint32_t type, TMetafileCanvas& canvas) {
  // Passes the record's type and size, four bytes each; the fields of the record itself begin
  // here.
  r.Seek(8);
  switch (type) {
    case EMR_POLYBEZIER:
      canvas.PolyBezier(ReadPoly(r, TPointSize::Long));
      break;
    case EMR_POLYBEZIER16:
      canvas.PolyBezier(ReadPoly(r, TPointSize::Short));
      break;
    case EMR_POLYGON:
      // A single polygon goes in as a list of one, so it takes the same canvas path as the
      // poly-polygon records.
      canvas.Polygons({ReadPoly(r, TPointSize::Long)});
      break;
    case EMR_POLYGON16:
      canvas.Polygons({ReadPoly(r, TPointSize::Short)});
      break;
    case EMR_POLYLINE:
      canvas.Polyline(ReadPoly(r, TPointSize::Long));
      break;
    case EMR_POLYLINE16:
      canvas.Polyline(ReadPoly(r, TPointSize::Short));
      break;
    case EMR_POLYBEZIERTO:
      canvas.PolyBezierTo(ReadPoly(r, TPointSize::Long));
      break;
    case EMR_POLYBEZIERTO16:
      canvas.PolyBezierTo(ReadPoly(r, TPointSize::Short));
      break;
    case EMR_POLYLINETO:
      canvas.PolylineTo(ReadPoly(r, TPointSize::Long));
      break;
    case EMR_POLYLINETO16:
      canvas.PolylineTo(ReadPoly(r, TPointSize::Short));
      break;
    case EMR_POLYPOLYLINE:
      canvas.Polylines(ReadPolyPoly(r, TPointSize::Long));
      break;
    case EMR_POLYPOLYLINE16:
      canvas.Polylines(ReadPolyPoly(r, TPointSize::Short));
      break;
    case EMR_POLYPOLYGON:
      canvas.Polygons(ReadPolyPoly(r, TPointSize::Long));
      break;
    case EMR_POLYPOLYGON16:
      canvas.Polygons(ReadPolyPoly(r, TPointSize::Short));
      break;

    case EMR_SETWINDOWEXTEX: {
      // x is read in a statement of its own because C++ does not fix the order in which function
      // arguments are evaluated; two reads inside one call could swap the coordinates. The other
      // records with an x, y pair do the same.
      const double x = r.I32();
      canvas.SetWindowExt(x, r.I32());
      break;
    }
    case EMR_SETWINDOWORGEX: {
      const double x = r.I32();
      canvas.SetWindowOrg(x, r.I32());
      break;
    }
    case EMR_SETVIEWPORTEXTEX: {
      const double x = r.I32();
      canvas.SetViewportExt(x, r.I32());
      break;
    }
    case EMR_SETVIEWPORTORGEX: {
      const double x = r.I32();
      canvas.SetViewportOrg(x, r.I32());
      break;
    }
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
      const double xn = r.I32(), xd = r.I32(), yn = r.I32(), yd = r.I32();
      if (type == EMR_SCALEWINDOWEXTEX)
        canvas.ScaleWindowExt(xn, xd, yn, yd);
      else
        canvas.ScaleViewportExt(xn, xd, yn, yd);
      break;
    }
    case EMR_SETMAPMODE:
      canvas.SetMapMode(int(r.U32()));
      break;
    case EMR_SETWORLDTRANSFORM:
      if (const auto m = ReadXform(r)) canvas.SetWorldTransform(*m);
      break;
    case EMR_MODIFYWORLDTRANSFORM:
      if (const auto m = ReadXform(r)) canvas.ModifyWorldTransform(*m, r.U32());
      break;

    case EMR_SAVEDC:
      canvas.SaveDC();
      break;
    case EMR_RESTOREDC:
      canvas.RestoreDC(r.I32());
      break;
    case EMR_SETBKMODE:
      canvas.SetBkMode(int(r.U32()));
      break;
    case EMR_SETPOLYFILLMODE:
      canvas.SetPolyFillMode(int(r.U32()));
      break;
    case EMR_SETTEXTALIGN:
      canvas.SetTextAlign(r.U32());
      break;
    case EMR_SETTEXTCOLOR:
      canvas.SetTextColor(r.U32());
      break;
    case EMR_SETBKCOLOR:
      canvas.SetBkColor(r.U32());
      break;
    case EMR_SETARCDIRECTION:
      canvas.SetArcDirection(int(r.U32()));
      break;

    case EMR_SELECTOBJECT:
      canvas.SelectObject(r.U32());
      break;
    case EMR_DELETEOBJECT:
      canvas.DeleteObject(r.U32());
      break;
    case EMR_CREATEPEN: {
      // The width is stored as a point of which only x counts; the skip passes its y. It is made a
      // double before abs, since the most negative 32-bit integer has no positive counterpart. The
      // colour can be read inside the braces because a braced list is evaluated left to right.
      const uint32_t slot = r.U32(), style = r.U32();
      const int32_t width = r.I32();
      r.Skip(4);
      canvas.CreatePen(slot, {style, std::abs(double(width)), r.U32(), false});
      break;
    }
    case EMR_EXTCREATEPEN: {
      const uint32_t slot = r.U32();
      // Passes the offsets and sizes of an optional pattern bitmap, which is not used.
      r.Skip(16);
      const uint32_t style = r.U32(), width = r.U32(), brushStyle = r.U32(), color = r.U32();
      // A null brush leaves the line nothing to be painted with, so the pen becomes PS_NULL
      // whatever its own style says. The pen is cosmetic when the geometric bit is clear.
      canvas.CreatePen(slot, {brushStyle == BS_NULL ? PS_NULL : style, double(width), color,
                              !(style & PS_GEOMETRIC)});
      break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
      const uint32_t slot = r.U32(), style = r.U32(), color = r.U32(), hatch = r.U32();
      canvas.CreateBrush(slot, {style, color, hatch, nullptr});
      break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
      const uint32_t slot = r.U32();
      r.Skip(4);
      const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      // Only the top-down pixels are kept. The brush holds them through a shared pointer, so they
      // live on in copies of the brush.
      auto pattern = std::make_shared<TBitmap>(ReadDib(r, offBmi, cbBmi, offBits, cbBits).Pixels);
      canvas.CreateBrush(slot, {BS_DIBPATTERN, 0, 0, std::move(pattern)});
      break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
      const uint32_t slot = r.U32();
      TMetafileFont font;
      font.Height = r.I32();
      // The skipped fields are the character width here, the separate glyph orientation after the
      // escapement, and five single bytes, from character set to pitch and family, before the face
      // name.
      r.Skip(4);
      font.Escapement = r.I32();
      r.Skip(4);
      font.Weight = r.I32();
      font.Italic = r.U8(), font.Underline = r.U8(), font.StrikeOut = r.U8();
      r.Skip(5);
      // The name field has room for 32 UTF-16 units and ends at the first zero, or at the end of
      // the field if there is none. Units from 0x80 up become question marks, so Face holds plain
      // ASCII.
      for (int i = 0; i < 32; ++i) {
        const char16_t c = r.U16();
        if (c == 0) break;
        font.Face += c < 0x80 ? char(c) : '?';
      }
      canvas.CreateFont(slot, font);
      break;
    }
    case EMR_CREATEPALETTE:
      canvas.CreateOther(r.U32());
      break;

    case EMR_MOVETOEX: {
      const double x = r.I32();
      canvas.MoveTo(x, r.I32());
      break;
    }
    case EMR_LINETO: {
      const double x = r.I32();
      canvas.LineTo(x, r.I32());
      break;
    }
    case EMR_SETPIXELV: {
      const double x = r.I32(), y = r.I32();
      canvas.SetPixel(x, y, r.U32());
      break;
    }
    case EMR_RECTANGLE: {
      const auto b = ReadRect(r);
      canvas.Rectangle(b[0], b[1], b[2], b[3]);
      break;
    }
    case EMR_ELLIPSE: {
      const auto b = ReadRect(r);
      canvas.Ellipse(b[0], b[1], b[2], b[3]);
      break;
    }
    case EMR_ROUNDRECT: {
      const auto b = ReadRect(r);
      const double w = r.I32(), h = r.I32();
      canvas.RoundRect(b[0], b[1], b[2], b[3], w, h);
      break;
    }
    case EMR_ARC:
    case EMR_ARCTO:
    case EMR_CHORD:
    case EMR_PIE: {
      const auto b = ReadRect(r);
      // Asking for exactly two points raises an error when they do not fit, so ends[0] and ends[1]
      // exist. They are the start and end points given to ArcShape.
      const auto ends = ReadPoints(r, 2, TPointSize::Long);
      const TArcKind kind = type == EMR_CHORD ? TArcKind::Chord
                            : type == EMR_PIE ? TArcKind::Pie
                                              : TArcKind::Arc;
      canvas.ArcShape(kind, b[0], b[1], b[2], b[3], ends[0], ends[1]);
      break;
    }

    case EMR_BEGINPATH:
      canvas.BeginPath();
      break;
    case EMR_ENDPATH:
      canvas.EndPath();
      break;
    case EMR_ABORTPATH:
      canvas.AbortPath();
      break;
    case EMR_CLOSEFIGURE:
      canvas.CloseFigure();
      break;
    case EMR_FILLPATH:
      canvas.FillPath();
      break;
    case EMR_STROKEPATH:
      canvas.StrokePath();
      break;
    case EMR_STROKEANDFILLPATH:
      canvas.StrokeAndFillPath();
      break;
    case EMR_SELECTCLIPPATH:
      canvas.SelectClipPath(TClipMode(r.U32()));
      break;

    case EMR_INTERSECTCLIPRECT: {
      const auto b = ReadRect(r);
      canvas.IntersectClipRect(b[0], b[1], b[2], b[3]);
      break;
    }
    case EMR_EXCLUDECLIPRECT: {
      const auto b = ReadRect(r);
      canvas.ExcludeClipRect(b[0], b[1], b[2], b[3]);
      break;
    }
    case EMR_EXTSELECTCLIPRGN: {
      const uint32_t size = r.U32(), mode = r.U32();
      std::vector<TRect> rects;
      // A region header takes 32 bytes: 8 skipped, the 4-byte count, and 20 more skipped. A
      // smaller size means that no region follows, and rects stays empty; with the Copy mode that
      // removes the clip.
      if (size >= 32) {
        r.Skip(8);
        const uint32_t count = r.U32();
        r.Skip(20);
        // Each rectangle takes 16 bytes, so a count that the rest of the record cannot hold is
        // refused before the loop.
        if (count > r.Remaining() / 16)
          r.Fail("has " + std::to_string(count) + " clip rectangles but no room for them");
        for (uint32_t i = 0; i < count; ++i) {
          const int32_t left = r.I32(), top = r.I32(), right = r.I32(), bottom = r.I32();
          rects.push_back({left, top, right, bottom});
        }
      }
      // Only 1 to 5 are values of TClipMode; a record with another mode leaves the clip unchanged.
      if (mode >= 1 && mode <= 5) canvas.SelectClipRects(rects, TClipMode(mode));
      break;
    }

    case EMR_BITBLT:
    case EMR_STRETCHBLT: {
      r.Skip(16);
      const int32_t x = r.I32(), y = r.I32(), w = r.I32(), h = r.I32();
      const uint32_t rop = r.U32();
      const int32_t xSrc = r.I32(), ySrc = r.I32();
      r.Skip(24 + 8);  // source transform, background colour, usage
      const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      // EMR_BITBLT does not scale, so its source has the size of its destination. EMR_STRETCHBLT
      // has the same layout with the source size added at the end, which is why it is read last.
      int32_t wSrc = w, hSrc = h;
      if (type == EMR_STRETCHBLT) wSrc = r.I32(), hSrc = r.I32();
      // Without a bitmap the operation may still paint, with the brush or with plain black or
      // white, so the canvas gets the call with an empty source.
      if (cbBmi == 0) {
        canvas.DrawBitmap(TBitmap(), {}, x, y, w, h, rop);
        break;
      }
      const TMetafileDib dib = ReadDib(r, offBmi, cbBmi, offBits, cbBits);
      canvas.DrawBitmap(dib.Pixels, SourceRect(dib, xSrc, ySrc, wSrc, hSrc), x, y, w, h, rop);
      break;
    }
    case EMR_STRETCHDIBITS: {
      r.Skip(16);
      const int32_t x = r.I32(), y = r.I32(), xSrc = r.I32(), ySrc = r.I32(), wSrc = r.I32(),
                    hSrc = r.I32();
      const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      r.Skip(4);
      const uint32_t rop = r.U32();
      // The destination size is stored after the raster operation, away from its x and y, so
      // drawing has to wait until the fixed fields have been read.
      const int32_t w = r.I32(), h = r.I32();
      if (cbBmi == 0) break;
      const TMetafileDib dib = ReadDib(r, offBmi, cbBmi, offBits, cbBits);
      canvas.DrawBitmap(dib.Pixels, SourceRect(dib, xSrc, ySrc, wSrc, hSrc), x, y, w, h, rop);
      break;
    }
    case EMR_SETDIBITSTODEVICE: {
      r.Skip(16);
      // The record has a single size, used for both source and destination, and no raster
      // operation, so the pixels are plainly copied.
      const int32_t x = r.I32(), y = r.I32(), xSrc = r.I32(), ySrc = r.I32(), w = r.I32(),
                    h = r.I32();
      const uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      if (cbBmi == 0) break;
      const TMetafileDib dib = ReadDib(r, offBmi, cbBmi, offBits, cbBits);
      canvas.DrawBitmap(dib.Pixels, SourceRect(dib, xSrc, ySrc, w, h), x, y, w, h, SRCCOPY);
      break;
    }

    case EMR_EXTTEXTOUTA:
      Text(r, canvas, false);
      break;
    case EMR_EXTTEXTOUTW:
      Text(r, canvas, true);
      break;
    default:
      break;  // comments (EMF+ among them) and records not drawn
  }
}

}  // namespace

// An error in one record leaves this loop at once, so later records are not played. The
// end-of-file record is in the list too and does nothing in PlayRecord.
void PlayEmfRecords(const TMetafile& metafile, TMetafileCanvas& canvas) {
  for (size_t i = 0; i < metafile.Records.size(); ++i) {
    // A new reader for each record keeps offsets relative to that record and stops a damaged one
    // from reading into the next.
    TMetafileReader r = RecordReader(metafile, i);
    PlayRecord(r, metafile.Records[i].Type, canvas);
  }
}

}  // namespace vemlo
