// The WMF record interpreter. WMF records give their parameters last one
// first: a rectangle is bottom, right, top, left.

#include "codecs/metafile/MetafileBitmap.h"
#include "codecs/metafile/MetafilePlayers.h"

namespace vemlo {

namespace {

// Replays a WMF's records as calls on the same canvas the EMF player uses. PlayWmfRecords goes
// through the records in stored order, and PlayRecord picks a case by function number, reads the
// 16-bit fields and puts them into the order the canvas takes. Objects carry no slot number in
// WMF, so the canvas hands out slots as objects are created; skipping or reordering a creation
// record would change what later records select. Reads outside a record raise ECodecError, which
// ends playback.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SAVEDC = 0x001E,
  META_REALIZEPALETTE = 0x0035,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETPOLYFILLMODE = 0x0106,
  META_RESTOREDC = 0x0127,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_OFFSETWINDOWORG = 0x020F,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
};

constexpr uint32_t SRCCOPY = 0xCC0020, BS_PATTERN = 3, BS_DIBPATTERN = 5;
constexpr uint16_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;

// Four 16-bit values stored bottom, right, top, left.
std::array<double, 4> ReadBox(TMetafileReader& r) {
  // One declaration with several reads is evaluated left to right, which fixes the order. The
  // result is left, top, right, bottom, as the canvas calls expect.
  const double b = r.I16(), rt = r.I16(), t = r.I16(), l = r.I16();
  return {l, t, rt, b};
}

// Points are an exception to the reversed order: x comes before y. The count is checked before the
// vector is sized; with 10 bytes left there is room for 2 points.
std::vector<TMetafilePoint> ReadPoints(TMetafileReader& r, size_t count) {
  if (count > r.Remaining() / 4)
    r.Fail("has " + std::to_string(count) + " points but room for " +
           std::to_string(r.Remaining() / 4));
  std::vector<TMetafilePoint> points(count);
  for (auto& p : points) p.X = r.I16(), p.Y = r.I16();
  return points;
}

// ANSI text, read as Windows-1252 (the western code page most files use).
std::u32string ReadAnsi(TMetafileReader& r, size_t count) {
  static constexpr char16_t High[32] = {
      u'\u20AC', u'\uFFFD', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
      u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\uFFFD', u'\u017D', u'\uFFFD',
      u'\uFFFD', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
      u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\uFFFD', u'\u017E', u'\u0178'};
  std::u32string text;
  // Only 0x80 to 0x9F differ from Unicode and go through the table: 0x80 takes High[0], U+20AC.
  // Codes with no character there give U+FFFD.
  for (uint8_t c : r.Bytes(count))
    text += c >= 0x80 && c < 0xA0 ? char32_t(High[c - 0x80]) : char32_t(c);
  // Strings are padded to whole 16-bit words; without this step the fields after an odd-length
  // string would be read one byte off.
  if (count % 2) r.Skip(1);
  return text;
}

// Draws the packed bitmap that fills the rest of the record, so it must be called after all other
// fields have been read. Source position and size come first in the parameters, then those of the
// target.
void Bitmap(TMetafileReader& r, TMetafileCanvas& canvas, uint32_t rop, int sx, int sy, int sw,
            int sh, int x, int y, int w, int h) {
  const TMetafileDib dib = DecodePackedDib(r.Bytes(r.Remaining()));
  // Turns a position counted from the bottom into one from the top: 60 rows, sy = 10 and sh = 20
  // give top = 30.
  const int top = dib.BottomUp ? dib.Pixels.Height() - sy - sh : sy;
  canvas.DrawBitmap(dib.Pixels, {sx, top, sx + sw, top + sh}, x, y, w, h, rop);
}

void PlayRecord(TMetafileReader& r, uint16_t function, TMetafileCanvas& canvas) {
  r.Seek(6);
  // The record without a bitmap carries one word more than its number's
  // high byte says.
  const bool noBitmap = r.Size() / 2 == size_t(function >> 8) + 3;
  switch (function) {
    case META_SETWINDOWORG: {
      // y is stored first and needs a statement of its own, as the order in which arguments are
      // evaluated is open.
      const double y = r.I16();
      canvas.SetWindowOrg(r.I16(), y);
      break;
    }
    case META_SETWINDOWEXT: {
      const double y = r.I16();
      canvas.SetWindowExt(r.I16(), y);
      break;
    }
    case META_OFFSETWINDOWORG: {
      const double y = r.I16();
      canvas.OffsetWindowOrg(r.I16(), y);
      break;
    }
    case META_SCALEWINDOWEXT: {
      // Stored as denominator before numerator and y before x, then passed on the other way round.
      const double yd = r.I16(), yn = r.I16(), xd = r.I16(), xn = r.I16();
      canvas.ScaleWindowExt(xn, xd, yn, yd);
      break;
    }
    case META_SETMAPMODE:
      canvas.SetMapMode(r.U16());
      break;
    case META_SAVEDC:
      canvas.SaveDC();
      break;
    case META_RESTOREDC:
      canvas.RestoreDC(r.I16());
      break;
    case META_SETBKMODE:
      canvas.SetBkMode(r.U16());
      break;
    case META_SETPOLYFILLMODE:
      canvas.SetPolyFillMode(r.U16());
      break;
    case META_SETTEXTALIGN:
      canvas.SetTextAlign(r.U16());
      break;
    case META_SETBKCOLOR:
      // The reversal is by parameter, not by word: a 32-bit colour is still stored low word first,
      // so U32 reads it whole.
      canvas.SetBkColor(r.U32());
      break;
    case META_SETTEXTCOLOR:
      canvas.SetTextColor(r.U32());
      break;

    case META_SELECTOBJECT:
      canvas.SelectObject(r.U16());
      break;
    case META_DELETEOBJECT:
      canvas.DeleteObject(r.U16());
      break;
    case META_CREATEPENINDIRECT: {
      const uint16_t style = r.U16();
      const int16_t width = r.I16();
      r.Skip(2);
      // The slot comes from the canvas, not from the record. Later records refer to the object by
      // that number, so each creation case here takes a slot, even for objects that are not drawn.
      canvas.CreatePen(canvas.FreeObjectSlot(),
                       {style, double(width < 0 ? -width : width), r.U32(), false});
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      const uint16_t style = r.U16();
      const uint32_t color = r.U32();
      canvas.CreateBrush(canvas.FreeObjectSlot(), {style, color, r.U16(), nullptr});
      break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      const uint16_t style = r.U16();
      r.Skip(2);
      const size_t slot = canvas.FreeObjectSlot();
      // CreateOther takes the slot all the same, so the objects created after this one keep their
      // numbers.
      if (style == BS_PATTERN) {  // an old device-dependent bitmap: not drawn
        canvas.CreateOther(slot);
        break;
      }
      auto pattern = std::make_shared<TBitmap>(DecodePackedDib(r.Bytes(r.Remaining())).Pixels);
      canvas.CreateBrush(slot, {BS_DIBPATTERN, 0, 0, std::move(pattern)});
      break;
    }
    case META_CREATEFONTINDIRECT: {
      TMetafileFont font;
      font.Height = r.I16();
      r.Skip(2);
      font.Escapement = r.I16();
      r.Skip(2);
      font.Weight = r.I16();
      font.Italic = r.U8(), font.Underline = r.U8(), font.StrikeOut = r.U8();
      r.Skip(5);
      // Stops at a zero, at 32 characters or at the end of the record, so a record cut short after
      // a brief name does not raise.
      while (r.Remaining() > 0 && font.Face.size() < 32) {
        const uint8_t c = r.U8();
        if (c == 0) break;
        font.Face += c < 0x80 ? char(c) : '?';
      }
      canvas.CreateFont(canvas.FreeObjectSlot(), font);
      break;
    }
    case META_CREATEPALETTE:
    case META_CREATEPATTERNBRUSH:
    case META_CREATEREGION:
      canvas.CreateOther(canvas.FreeObjectSlot());
      break;

    case META_MOVETO: {
      const double y = r.I16();
      canvas.MoveTo(r.I16(), y);
      break;
    }
    case META_LINETO: {
      const double y = r.I16();
      canvas.LineTo(r.I16(), y);
      break;
    }
    case META_SETPIXEL: {
      const uint32_t color = r.U32();
      const double y = r.I16();
      canvas.SetPixel(r.I16(), y, color);
      break;
    }
    case META_RECTANGLE: {
      const auto b = ReadBox(r);
      canvas.Rectangle(b[0], b[1], b[2], b[3]);
      break;
    }
    case META_ELLIPSE: {
      const auto b = ReadBox(r);
      canvas.Ellipse(b[0], b[1], b[2], b[3]);
      break;
    }
    case META_ROUNDRECT: {
      const double h = r.I16(), w = r.I16();
      const auto b = ReadBox(r);
      canvas.RoundRect(b[0], b[1], b[2], b[3], w, h);
      break;
    }
    case META_ARC:
    case META_CHORD:
    case META_PIE: {
      // The end point is stored before the start point, while ArcShape takes the start first.
      const double yEnd = r.I16(), xEnd = r.I16(), yStart = r.I16(), xStart = r.I16();
      const auto b = ReadBox(r);
      const TArcKind kind = function == META_CHORD ? TArcKind::Chord
                            : function == META_PIE ? TArcKind::Pie
                                                   : TArcKind::Arc;
      canvas.ArcShape(kind, b[0], b[1], b[2], b[3], {xStart, yStart}, {xEnd, yEnd});
      break;
    }
    case META_POLYGON:
      canvas.Polygons({ReadPoints(r, r.U16())});
      break;
    case META_POLYLINE:
      canvas.Polyline(ReadPoints(r, r.U16()));
      break;
    case META_POLYPOLYGON: {
      const uint16_t polys = r.U16();
      std::vector<uint16_t> counts(polys);
      // All counts come before the first point, so they are read in a pass of their own.
      for (auto& c : counts) c = r.U16();
      std::vector<std::vector<TMetafilePoint>> polygons;
      for (uint16_t c : counts) polygons.push_back(ReadPoints(r, c));
      canvas.Polygons(polygons);
      break;
    }

    case META_INTERSECTCLIPRECT: {
      const auto b = ReadBox(r);
      canvas.IntersectClipRect(b[0], b[1], b[2], b[3]);
      break;
    }
    case META_EXCLUDECLIPRECT: {
      const auto b = ReadBox(r);
      canvas.ExcludeClipRect(b[0], b[1], b[2], b[3]);
      break;
    }

    case META_TEXTOUT: {
      const uint16_t count = r.U16();
      // The position lies behind the string, so ReadAnsi must have taken the padding before y is
      // read.
      const std::u32string text = ReadAnsi(r, count);
      const double y = r.I16();
      canvas.TextOut(r.I16(), y, text, 0, std::nullopt, {});
      break;
    }
    case META_EXTTEXTOUT: {
      const double y = r.I16(), x = r.I16();
      const uint16_t count = r.U16(), options = r.U16();
      std::optional<std::array<double, 4>> rect;
      // The rectangle is stored only when one of these options is set; reading it regardless would
      // take 8 bytes of the string. It is in left, top, right, bottom order, so ReadBox does not
      // fit.
      if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        const double l = r.I16(), t = r.I16(), rt = r.I16(), b = r.I16();
        rect = std::array<double, 4>{l, t, rt, b};
      }
      const std::u32string text = ReadAnsi(r, count);
      std::vector<double> dx;
      // The advances are optional and used only when complete: 5 characters need 10 bytes.
      // Otherwise dx stays empty and TextOut measures the font.
      if (r.Remaining() >= size_t(count) * 2)
        for (uint16_t i = 0; i < count; ++i) dx.push_back(r.I16());
      canvas.TextOut(x, y, text, options, rect, dx);
      break;
    }

    case META_PATBLT: {
      const uint32_t rop = r.U32();
      const double h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      canvas.DrawBitmap(TBitmap(), {}, x, y, w, h, rop);
      break;
    }
    case META_DIBBITBLT: {
      const uint32_t rop = r.U32();
      const int16_t sy = r.I16(), sx = r.I16();
      // The form without a bitmap has an unused word between the source position and the target
      // size.
      if (noBitmap) r.Skip(2);
      const int16_t h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      if (noBitmap)
        canvas.DrawBitmap(TBitmap(), {}, x, y, w, h, rop);
      else
        Bitmap(r, canvas, rop, sx, sy, w, h, x, y, w, h);
      break;
    }
    case META_DIBSTRETCHBLT: {
      const uint32_t rop = r.U32();
      // The source size is stored ahead of the source position here, and the target follows in the
      // same order.
      const int16_t sh = r.I16(), sw = r.I16(), sy = r.I16(), sx = r.I16();
      if (noBitmap) r.Skip(2);
      const int16_t h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      if (noBitmap)
        canvas.DrawBitmap(TBitmap(), {}, x, y, w, h, rop);
      else
        Bitmap(r, canvas, rop, sx, sy, sw, sh, x, y, w, h);
      break;
    }
    case META_STRETCHDIB: {
      const uint32_t rop = r.U32();
      r.Skip(2);  // colour usage
      const int16_t sh = r.I16(), sw = r.I16(), sy = r.I16(), sx = r.I16();
      const int16_t h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      Bitmap(r, canvas, rop, sx, sy, sw, sh, x, y, w, h);
      break;
    }
    case META_SETDIBTODEV: {
      r.Skip(6);  // colour usage, scan count, start scan
      const int16_t sy = r.I16(), sx = r.I16(), h = r.I16(), w = r.I16(), y = r.I16(), x = r.I16();
      // This record has no raster operation and a single size, so it copies without scaling.
      Bitmap(r, canvas, SRCCOPY, sx, sy, w, h, x, y, w, h);
      break;
    }
    default:
      break;  // records not drawn: palettes, escapes, regions
  }
}

}  // namespace

void PlayWmfRecords(const TMetafile& metafile, TMetafileCanvas& canvas) {
  for (size_t i = 0; i < metafile.Records.size(); ++i) {
    TMetafileReader r = RecordReader(metafile, i);
    // Function numbers are 16 bits wide, so the record's type is narrowed to match the cases.
    // META_EOF has none; playback ends with the list.
    PlayRecord(r, uint16_t(metafile.Records[i].Type), canvas);
  }
}

}  // namespace vemlo
