#pragma once

// MetafileCanvas: the drawing state a metafile's records change (mapping,
// pens, brushes, fonts, colours, the current position, the path and the
// clip), kept the way a Windows device context keeps it, and the drawing
// calls both players share, done with cairo on the target's pixels.
//
// Coordinates pass logical -> page (world transform) -> device (map mode,
// window and viewport) -> the target (the picture's frame scaled onto the
// destination rectangle). Antialiasing is off, so edges land on whole pixels
// as in the program that wrote the file; strokes run along pixel centres.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codecs/metafile/Metafile.h"

namespace vemlo {

using TColorRef = uint32_t;  // 0x00BBGGRR

struct TMetafilePen {
  uint32_t Style = 0;  // PS_* with the geometric pen's cap and join bits
  double Width = 0;    // logical units; 0 is one device pixel
  TColorRef Color = 0;
  bool Cosmetic = true;
};

struct TMetafileBrush {
  uint32_t Style = 0;  // BS_SOLID, BS_NULL, BS_HATCHED, pattern
  TColorRef Color = 0xFFFFFF;
  uint32_t Hatch = 0;
  std::shared_ptr<const TBitmap> Pattern;  // for pattern brushes
};

struct TMetafileFont {
  double Height = -12;    // logical units: < 0 character height, > 0 cell height
  double Escapement = 0;  // tenths of a degree, counter-clockwise
  int Weight = 400;
  bool Italic = false, Underline = false, StrikeOut = false;
  std::string Face;  // UTF-8
};

struct TMetafilePoint {
  double X, Y;
};

enum class TFillMode { Alternate = 1, Winding = 2 };
enum class TClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };
enum class TArcKind { Arc, Chord, Pie };

class TMetafileCanvas {
 public:
  TMetafileCanvas(const TMetafile& metafile, TBitmap& target, const TRect& dest,
                  const TRegion* clip);
  ~TMetafileCanvas();
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

  // Objects: the table the records create into, select from and delete.
  void ResizeObjects(size_t count);
  size_t FreeObjectSlot() const;  // the lowest empty slot (WMF numbering)
  void CreatePen(size_t slot, const TMetafilePen& pen);
  void CreateBrush(size_t slot, const TMetafileBrush& brush);
  void CreateFont(size_t slot, const TMetafileFont& font);
  void CreateOther(size_t slot);       // palettes, regions: kept only to number slots
  void SelectObject(uint32_t handle);  // stock objects have the high bit set
  void DeleteObject(size_t slot);

  // Mapping.
  void SetMapMode(int mode) { S.MapMode = mode; }
  void SetWindowOrg(double x, double y) { S.WinOrg = {x, y}; }
  void SetWindowExt(double x, double y);
  void SetViewportOrg(double x, double y) { S.VpOrg = {x, y}; }
  void SetViewportExt(double x, double y);
  void OffsetWindowOrg(double dx, double dy) { S.WinOrg.X += dx, S.WinOrg.Y += dy; }
  void OffsetViewportOrg(double dx, double dy) { S.VpOrg.X += dx, S.VpOrg.Y += dy; }
  void ScaleWindowExt(double xn, double xd, double yn, double yd);
  void ScaleViewportExt(double xn, double xd, double yn, double yd);
  // m11 m12 m21 m22 dx dy; mode 1 identity, 2 left-multiply, 3 right, 4 set.
  void SetWorldTransform(const cairo_matrix_t& m) { S.World = m; }
  void ModifyWorldTransform(const cairo_matrix_t& m, uint32_t mode);

  // State.
  void SaveDC();
  void RestoreDC(int which);  // < 0 relative to the newest, > 0 absolute
  void SetTextColor(TColorRef c) { S.TextColor = c; }
  void SetBkColor(TColorRef c) { S.BkColor = c; }
  void SetBkMode(int mode) { S.BkMode = mode; }
  void SetPolyFillMode(int mode) {
    S.FillMode = mode == 2 ? TFillMode::Winding : TFillMode::Alternate;
  }
  void SetTextAlign(uint32_t align) { S.TextAlign = align; }
  void SetArcDirection(int dir) { S.ArcClockwise = dir == 2; }

  // Lines and shapes, in logical coordinates; boxes exclude their right and
  // bottom edges, as Windows draws them.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void Rectangle(double l, double t, double r, double b);
  void RoundRect(double l, double t, double r, double b, double w, double h);
  void Ellipse(double l, double t, double r, double b);
  void ArcShape(TArcKind kind, double l, double t, double r, double b, TMetafilePoint start,
                TMetafilePoint end);
  void Polyline(const std::vector<TMetafilePoint>& points);
  void PolylineTo(const std::vector<TMetafilePoint>& points);
  void Polygons(const std::vector<std::vector<TMetafilePoint>>& polygons);
  void Polylines(const std::vector<std::vector<TMetafilePoint>>& polylines);
  void PolyBezier(const std::vector<TMetafilePoint>& points);
  void PolyBezierTo(const std::vector<TMetafilePoint>& points);
  void SetPixel(double x, double y, TColorRef color);

  // Paths.
  void BeginPath();
  void EndPath();
  void AbortPath();
  void CloseFigure();
  void FillPath() { UsePath(true, false); }
  void StrokePath() { UsePath(false, true); }
  void StrokeAndFillPath() { UsePath(true, true); }
  void SelectClipPath(TClipMode mode);

  // Clipping.
  void IntersectClipRect(double l, double t, double r, double b);
  void ExcludeClipRect(double l, double t, double r, double b);
  // rects in device units; no rects with Copy removes the clip.
  void SelectClipRects(const std::vector<TRect>& rects, TClipMode mode);

  // Bitmaps: the part src of bitmap (top-down pixels) stretched onto the
  // logical rectangle, combined by the raster operation rop. A rop that uses
  // no source (PATCOPY, BLACKNESS...) may come with an empty bitmap.
  void DrawBitmap(const TBitmap& bitmap, const TRect& src, double x, double y, double w, double h,
                  uint32_t rop);

  // Text at the reference point, as ExtTextOut draws it. dx: the advance of
  // each character in logical units (may be empty). rect: the clipping or
  // opaque rectangle in logical units.
  void TextOut(double x, double y, const std::u32string& text, uint32_t options,
               const std::optional<std::array<double, 4>>& rect, const std::vector<double>& dx);

  // Ends the drawing: clears the unused byte of the target's pixels, which
  // cairo may have set.
  void Finish();

 private:
  struct TState {
    TMetafilePen Pen;
    TMetafileBrush Brush;
    TMetafileFont Font;
    TColorRef TextColor = 0, BkColor = 0xFFFFFF;
    int BkMode = 2;  // OPAQUE
    TFillMode FillMode = TFillMode::Alternate;
    uint32_t TextAlign = 0;
    bool ArcClockwise = false;
    int MapMode = 1;
    TMetafilePoint WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
    cairo_matrix_t World{1, 0, 0, 1, 0, 0};
    TMetafilePoint Current{0, 0};
  };
  struct TObject;
  static constexpr size_t MaxObjects = 65536;
  void Store(size_t slot, std::shared_ptr<TObject> object);
  enum class TPass { Fill, Stroke, Path };

  cairo_matrix_t LogicalToTarget() const;
  // Whether the mapping is finite and invertible; cairo would refuse (and
  // stop drawing altogether) otherwise, so shapes drawn under it are skipped.
  bool MappingUsable() const;
  TMetafilePoint ToTarget(double x, double y) const;
  // The target box of a logical box, normalised and on whole pixels; Stroke
  // insets it by half a pixel so that the outline lands on its outer pixels.
  struct TBox {
    double L, T, R, B;
  };
  TBox TargetBox(double l, double t, double r, double b, TPass pass) const;
  void BoxPath(double l, double t, double r, double b, TPass pass);
  // Fills with the brush and strokes with the pen what build draws (in
  // logical coordinates unless it sets its own matrix), or adds it to the
  // open path.
  template <typename TBuild>
  void Shape(TBuild build, bool fill = true);
  void SetBrushSource();
  bool StrokeWithPen();
  void UsePath(bool fill, bool stroke);
  void ClipToCurrentPath(TClipMode mode, cairo_fill_rule_t rule);
  void ApplyBaseClip();
  void SetFillRule();
  void SetLogicalMatrix(TPass pass);
  cairo_font_face_t* FontFace(const TMetafileFont& font);

  const TMetafile& FMetafile;
  TBitmap& FTarget;
  TRect FDest;
  std::optional<TRegion> FBaseClip;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCr = nullptr;
  cairo_matrix_t FDeviceToTarget;
  TState S;
  std::vector<TState> FSaved;
  std::vector<std::shared_ptr<TObject>> FObjects;
  bool FInPath = false;
  cairo_path_t* FPath = nullptr;  // the path ended by EndPath
  std::vector<std::pair<std::string, cairo_font_face_t*>> FFaces;
};

}  // namespace vemlo
