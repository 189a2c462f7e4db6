/*
 * Draws metafile shapes with cairo straight onto the target bitmap's pixels. The setters change
 * the state S, and LogicalToTarget derives the matrix from it afresh at every use, so a mapping
 * change acts from the next shape on. Lines, curves and boxes go through Shape, which adds them to
 * the open path or else fills and strokes them at once. A path needs BeginPath, EndPath and then
 * UsePath or SelectClipPath, in that order. The calls here leave cairo's matrix at the identity,
 * which the clip code relies on. Finish comes last, before the pixels are read.
 */
#include "codecs/metafile/MetafileCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace vemlo {

namespace {

// A pen's style packs three fields: the low four bits hold the dash style, 0xF00 the cap and
// 0xF000 the join. StrokeWithPen masks them apart before comparing; a zero cap or join means
// round.
constexpr uint32_t PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5;
constexpr uint32_t PS_ENDCAP_SQUARE = 0x100, PS_ENDCAP_FLAT = 0x200;
constexpr uint32_t PS_JOIN_BEVEL = 0x1000, PS_JOIN_MITER = 0x2000;
constexpr uint32_t BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int OPAQUE = 2;

void SetColor(cairo_t* cr, TColorRef c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c >> 16 & 0xFF) / 255.0);
}

// Swaps red and blue, since a TColorRef keeps red in its low byte and cairo's ARGB32 keeps blue
// there: 0x336699 becomes 0xFF996633. Alpha is full, so no premultiplying is needed.
uint32_t ArgbOf(TColorRef c) {
  return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// The result applies first to a point, then then; the order matters as soon as one of them scales
// and the other moves.
cairo_matrix_t Multiply(const cairo_matrix_t& first, const cairo_matrix_t& then) {
  cairo_matrix_t m;
  cairo_matrix_multiply(&m, &first, &then);
  return m;
}

// An elliptic arc around (cx, cy) from angle a1 to a2, in the current path.
void EllipticArc(cairo_t* cr, double cx, double cy, double rx, double ry, double a1, double a2,
                 bool negative) {
  // Scaling by zero would give a singular matrix and put the cairo context into a lasting error,
  // so a flat arc becomes straight lines to its end points. A RoundRect with zero radii thus comes
  // out as a plain rectangle.
  if (rx <= 0 || ry <= 0) {
    cairo_line_to(cr, cx + rx * std::cos(a1), cy + ry * std::sin(a1));
    cairo_line_to(cr, cx + rx * std::cos(a2), cy + ry * std::sin(a2));
    return;
  }
  // Draws a unit circle under a stretched matrix. The path is stored already transformed, so
  // restoring the matrix leaves the arc in place and keeps the stretch away from the pen.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  (negative ? cairo_arc_negative : cairo_arc)(cr, 0, 0, 1, a1, a2);
  cairo_restore(cr);
}

// The stock object with the given index, as a Windows device context has it.
struct TStock {
  enum { None, Pen, Brush, Font } Kind;
  uint32_t Style;
  TColorRef Color;
};
// An unknown index gives None, which SelectObject ignores, so the current pen, brush and font
// stay. The font entries carry no details; SelectObject gives them all the same default font.
TStock StockObject(uint32_t index) {
  switch (index) {
    case 0:
      return {TStock::Brush, BS_SOLID, 0xFFFFFF};
    case 1:
      return {TStock::Brush, BS_SOLID, 0xC0C0C0};
    case 2:
      return {TStock::Brush, BS_SOLID, 0x808080};
    case 3:
      return {TStock::Brush, BS_SOLID, 0x404040};
    case 4:
      return {TStock::Brush, BS_SOLID, 0x000000};
    case 5:
      return {TStock::Brush, BS_NULL, 0};
    case 6:
      return {TStock::Pen, 0, 0xFFFFFF};
    case 7:
      return {TStock::Pen, 0, 0x000000};
    case 8:
      return {TStock::Pen, PS_NULL, 0};
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
      return {TStock::Font, 0, 0};
    case 18:
      return {TStock::Brush, BS_SOLID, 0xFFFFFF};
    case 19:
      return {TStock::Pen, 0, 0x000000};
    default:
      return {TStock::None, 0, 0};
  }
}

}  // namespace

// One slot of the object table. The empty variant is what CreateOther stores: it occupies its slot
// for the numbering, but selecting it changes nothing.
struct TMetafileCanvas::TObject {
  std::variant<std::monostate, TMetafilePen, TMetafileBrush, TMetafileFont> Value;
};

// Cairo draws directly in target's memory, and metafile and target are kept by reference, so both
// must outlive the canvas. The clip region is copied.
TMetafileCanvas::TMetafileCanvas(const TMetafile& metafile, TBitmap& target, const TRect& dest,
                                 const TRegion* clip)
    : FMetafile(metafile), FTarget(target), FDest(dest) {
  if (clip) FBaseClip = *clip;
  FSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.Pixels()),
                                                 CAIRO_FORMAT_RGB24, target.Width(),
                                                 target.Height(), target.Width() * 4);
  FCr = cairo_create(FSurface);
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_NONE);
  // Runs while cairo's matrix is still the identity, because the destination and the clip region
  // are in target pixels.
  ApplyBaseClip();

  // The picture's frame (EMF device pixels; WMF: the unit box the window
  // maps to) onto the destination.
  const TMetafileFrame& f = metafile.Frame;
  // Cairo's translate and scale put the newest step first, so a point is moved by the frame's
  // origin, scaled, then moved to dest. With a frame at 10 of width 100 and dest from 50 to 250,
  // device x 60 lands on (60 - 10) * 2 + 50 = 150.
  cairo_matrix_init_translate(&FDeviceToTarget, dest.Left, dest.Top);
  if (metafile.Kind == TMetafileKind::Emf) {
    cairo_matrix_scale(&FDeviceToTarget, (dest.Right - dest.Left) / f.Width,
                       (dest.Bottom - dest.Top) / f.Height);
    cairo_matrix_translate(&FDeviceToTarget, -f.Left, -f.Top);
  } else {
    cairo_matrix_scale(&FDeviceToTarget, dest.Right - dest.Left, dest.Bottom - dest.Top);
    // The window starts as the picture's frame, so a WMF that sets no window of its own still
    // fills dest.
    S.MapMode = 8;
    S.WinOrg = {f.Left, f.Top};
    S.WinExt = {f.Width, f.Height};
  }
  S.Font.Height = 16;
  ResizeObjects(f.Handles);
}

// FPath is still set here if a path was ended but not used. The context goes before the surface it
// draws on.
TMetafileCanvas::~TMetafileCanvas() {
  if (FPath) cairo_path_destroy(FPath);
  for (auto& face : FFaces) cairo_font_face_destroy(face.second);
  cairo_destroy(FCr);
  cairo_surface_destroy(FSurface);
}

// Needs the identity matrix and an empty current path. It narrows the clip in force, so callers
// that want a fresh start reset the clip first. The destination is normalised because a mirrored
// one has Right below Left.
void TMetafileCanvas::ApplyBaseClip() {
  const TRect d = NormalizedRect(FDest);
  cairo_rectangle(FCr, d.Left, d.Top, d.Width(), d.Height());
  cairo_clip(FCr);
  if (FBaseClip) {
    FBaseClip->ForEachRect(
        [&](const TRect& r) { cairo_rectangle(FCr, r.Left, r.Top, r.Width(), r.Height()); });
    // Winding makes overlapping rectangles add up; the even-odd rule would leave holes where two
    // of them meet.
    cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(FCr);
  }
}

// The flush comes first so that drawing cairo still holds back reaches the pixels before they are
// masked. The area is cut to the bitmap because the destination may hang over its edges: -10 to 50
// on a bitmap 40 wide gives columns 0 to 39.
void TMetafileCanvas::Finish() {
  cairo_surface_flush(FSurface);
  TRect area;
  if (!IntersectRect(area, NormalizedRect(FDest), FTarget.BoundsRect())) return;
  for (int y = area.Top; y < area.Bottom; ++y) {
    TPixel* row = FTarget.RowPixels(y);
    for (int x = area.Left; x < area.Right; ++x) row[x] &= 0xFFFFFF;
  }
}

// ---- Objects ----

void TMetafileCanvas::ResizeObjects(size_t count) {
  // The count comes from the file, so it is capped before memory is set aside for it.
  FObjects.resize(std::min(count, MaxObjects));
}

// With every slot taken it returns the table's size, and Store then grows the table by that one
// slot: with 0 to 2 in use, the new object gets 3.
size_t TMetafileCanvas::FreeObjectSlot() const {
  for (size_t i = 0; i < FObjects.size(); ++i)
    if (!FObjects[i]) return i;
  return FObjects.size();
}

// Writers do not always count their objects right in the header: the table
// grows to the slots used, up to MaxObjects; objects past that are dropped.
void TMetafileCanvas::Store(size_t slot, std::shared_ptr<TObject> object) {
  if (slot >= MaxObjects) return;
  if (slot >= FObjects.size()) FObjects.resize(slot + 1);
  FObjects[slot] = std::move(object);
}

void TMetafileCanvas::CreatePen(size_t slot, const TMetafilePen& pen) {
  Store(slot, std::make_shared<TObject>(TObject{pen}));
}
void TMetafileCanvas::CreateBrush(size_t slot, const TMetafileBrush& brush) {
  Store(slot, std::make_shared<TObject>(TObject{brush}));
}
void TMetafileCanvas::CreateFont(size_t slot, const TMetafileFont& font) {
  Store(slot, std::make_shared<TObject>(TObject{font}));
}
void TMetafileCanvas::CreateOther(size_t slot) {
  Store(slot, std::make_shared<TObject>());
}

void TMetafileCanvas::DeleteObject(size_t slot) {
  if (slot < FObjects.size()) FObjects[slot].reset();
}

// Copies the object's value into S, so deleting or replacing a selected object leaves the drawing
// state as it was. An empty or out-of-range slot is ignored.
void TMetafileCanvas::SelectObject(uint32_t handle) {
  if (handle & 0x80000000u) {
    const TStock stock = StockObject(handle & 0x7FFFFFFF);
    if (stock.Kind == TStock::Pen) S.Pen = TMetafilePen{stock.Style, 0, stock.Color, true};
    if (stock.Kind == TStock::Brush) S.Brush = TMetafileBrush{stock.Style, stock.Color, 0, nullptr};
    if (stock.Kind == TStock::Font) S.Font = TMetafileFont{16, 0, 400, false, false, false, ""};
    return;
  }
  if (handle >= FObjects.size() || !FObjects[handle]) return;
  const auto& value = FObjects[handle]->Value;
  if (auto* pen = std::get_if<TMetafilePen>(&value)) S.Pen = *pen;
  if (auto* brush = std::get_if<TMetafileBrush>(&value)) S.Brush = *brush;
  if (auto* font = std::get_if<TMetafileFont>(&value)) S.Font = *font;
}

// ---- Mapping ----

void TMetafileCanvas::SetWindowExt(double x, double y) {
  if (x != 0 && y != 0) S.WinExt = {x, y};
}
void TMetafileCanvas::SetViewportExt(double x, double y) {
  if (x != 0 && y != 0) S.VpExt = {x, y};
}
// Goes through SetWindowExt, so a result of zero is dropped there as well. An extent of 100 scaled
// by 1/2 becomes 50.
void TMetafileCanvas::ScaleWindowExt(double xn, double xd, double yn, double yd) {
  if (xd != 0 && yd != 0) SetWindowExt(S.WinExt.X * xn / xd, S.WinExt.Y * yn / yd);
}
void TMetafileCanvas::ScaleViewportExt(double xn, double xd, double yn, double yd) {
  if (xd != 0 && yd != 0) SetViewportExt(S.VpExt.X * xn / xd, S.VpExt.Y * yn / yd);
}

// Modes 2 and 3 differ in order. If the old transform adds 10 and m doubles, x = 3 gives 3 * 2 +
// 10 = 16 in mode 2 and (3 + 10) * 2 = 26 in mode 3. An unknown mode changes nothing.
void TMetafileCanvas::ModifyWorldTransform(const cairo_matrix_t& m, uint32_t mode) {
  switch (mode) {
    case 1:
      cairo_matrix_init_identity(&S.World);
      break;
    case 2:
      S.World = Multiply(m, S.World);
      break;  // m first, then the old one
    case 3:
      S.World = Multiply(S.World, m);
      break;
    case 4:
      S.World = m;
      break;
    default:
      break;
  }
}

// Chains world, page and device steps. The page offset is chosen so that the window origin lands
// on the viewport origin. For WMF the viewport plays no part: the window maps to the unit box,
// which FDeviceToTarget stretches over the destination.
cairo_matrix_t TMetafileCanvas::LogicalToTarget() const {
  double sx = 1, sy = 1;
  if (FMetafile.Kind == TMetafileKind::Wmf) {
    // Whatever the map mode, the window is the picture's box.
    sx = 1 / S.WinExt.X, sy = 1 / S.WinExt.Y;
    cairo_matrix_t page = {sx, 0, 0, sy, -S.WinOrg.X * sx, -S.WinOrg.Y * sy};
    return Multiply(Multiply(S.World, page), FDeviceToTarget);
  }
  const double mmX = FMetafile.Frame.PixelsPerMmX, mmY = FMetafile.Frame.PixelsPerMmY;
  // The metric, English and twips modes have a fixed unit size and y pointing up, hence the
  // negative sy. At 4 pixels per mm, a MM_LOMETRIC unit of 0.1 mm is 0.4 pixels. The extents count
  // only in modes 7 and 8.
  switch (S.MapMode) {
    case 2:
      sx = 0.1 * mmX, sy = -0.1 * mmY;
      break;  // MM_LOMETRIC
    case 3:
      sx = 0.01 * mmX, sy = -0.01 * mmY;
      break;  // MM_HIMETRIC
    case 4:
      sx = 0.254 * mmX, sy = -0.254 * mmY;
      break;  // MM_LOENGLISH
    case 5:
      sx = 0.0254 * mmX, sy = -0.0254 * mmY;
      break;  // MM_HIENGLISH
    case 6:
      sx = 25.4 / 1440 * mmX, sy = -25.4 / 1440 * mmY;
      break;  // MM_TWIPS
    case 7:   // MM_ISOTROPIC
    case 8:   // MM_ANISOTROPIC
      sx = S.VpExt.X / S.WinExt.X, sy = S.VpExt.Y / S.WinExt.Y;
      if (S.MapMode == 7) {
        // Both axes take the smaller scale but keep their own direction: viewport 200 x 100 over
        // window 100 x -100 gives 2 and -1, which become 1 and -1.
        const double s = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(s, sx), sy = std::copysign(s, sy);
      }
      break;
    default:
      break;  // MM_TEXT
  }
  const cairo_matrix_t page = {
      sx, 0, 0, sy, S.VpOrg.X - S.WinOrg.X * sx, S.VpOrg.Y - S.WinOrg.Y * sy};
  return Multiply(Multiply(S.World, page), FDeviceToTarget);
}

// The inversion works on a local copy and serves only as a test for a singular matrix. The finite
// check comes first, since a damaged file can bring in NaN or infinite values.
bool TMetafileCanvas::MappingUsable() const {
  cairo_matrix_t m = LogicalToTarget();
  for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
    if (!std::isfinite(v) || std::abs(v) > 1e9) return false;
  return cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS;
}

TMetafilePoint TMetafileCanvas::ToTarget(double x, double y) const {
  const cairo_matrix_t m = LogicalToTarget();
  cairo_matrix_transform_point(&m, &x, &y);
  return {x, y};
}

// The half pixel is added after all scaling, so it is half a target pixel at any zoom: a line at
// 10 runs along 10.5, the middle of pixel 10. The Path pass gets no shift, because UsePath adds it
// when it strokes.
void TMetafileCanvas::SetLogicalMatrix(TPass pass) {
  cairo_matrix_t m = LogicalToTarget();
  if (pass == TPass::Stroke) m.x0 += 0.5, m.y0 += 0.5;
  cairo_set_matrix(FCr, &m);
}

// ---- State ----

void TMetafileCanvas::SaveDC() {
  if (FSaved.size() >= 4096) return;
  FSaved.push_back(S);
  cairo_save(FCr);
}

void TMetafileCanvas::RestoreDC(int which) {
  const long depth = long(FSaved.size());
  // keep is how many saved states remain. At depth 3, -1 keeps 2 and undoes the newest save, while
  // 1 keeps 0 and returns to the first. Zero, or a level not on the stack, is ignored.
  const long keep = which < 0 ? depth + which : long(which) - 1;
  if (keep < 0 || keep >= depth) return;
  while (long(FSaved.size()) > keep) {
    S = FSaved.back();
    FSaved.pop_back();
    cairo_restore(FCr);
  }
}

// ---- Pens, brushes ----

bool TMetafileCanvas::StrokeWithPen() {
  const uint32_t style = S.Pen.Style & 0xF;
  if (style == PS_NULL) return false;
  const cairo_matrix_t m = LogicalToTarget();
  // The square root of the determinant is the mean scale of the two axes: 2 across and 8 down give
  // 4, so a pen 3 units wide becomes 12 pixels.
  const double scale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
  // No wider than the target is across: a wider pen draws the same.
  const double widest = 2.0 * std::max(FTarget.Width(), FTarget.Height());
  const double width = S.Pen.Cosmetic || S.Pen.Width <= 0
                           ? 1
                           : std::clamp(std::round(S.Pen.Width * scale), 1.0, widest);
  cairo_identity_matrix(FCr);
  SetColor(FCr, S.Pen.Color);
  cairo_set_line_width(FCr, width);
  if (width > 1) {
    const uint32_t cap = S.Pen.Style & 0xF00, join = S.Pen.Style & 0xF000;
    cairo_set_line_cap(FCr, cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                            : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                      : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(FCr, join == PS_JOIN_BEVEL   ? CAIRO_LINE_JOIN_BEVEL
                             : join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                     : CAIRO_LINE_JOIN_ROUND);
  } else {
    cairo_set_line_cap(FCr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(FCr, CAIRO_LINE_JOIN_MITER);
  }
  std::vector<double> dashes;
  switch (style) {
    case PS_DASH:
      dashes = {18, 6};
      break;
    case PS_DOT:
      dashes = {3, 3};
      break;
    case PS_DASHDOT:
      dashes = {9, 6, 3, 6};
      break;
    case PS_DASHDOTDOT:
      dashes = {9, 3, 3, 3, 3, 3};
      break;
    default:
      break;
  }
  // Dash lengths grow with the pen: at width 2, a dash of 18 and gap of 6 become 36 and 12. An
  // empty list switches dashing off, which also clears the pattern of an earlier pen.
  for (double& d : dashes) d *= width;
  cairo_set_dash(FCr, dashes.data(), int(dashes.size()), 0);
  return true;
}

// Makes the brush cairo's source. Cairo fixes a pattern to the matrix in force when it is set, so
// the identity keeps tiles at one bitmap pixel per target pixel, counted from the target's corner,
// whatever the mapping.
void TMetafileCanvas::SetBrushSource() {
  cairo_identity_matrix(FCr);
  const TMetafileBrush& b = S.Brush;
  cairo_surface_t* tile = nullptr;
  if (b.Style == BS_HATCHED) {
    tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
    const int stride = cairo_image_surface_get_stride(tile) / 4;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The four basic lines of the tile: bottom row, right column, falling and rising diagonal.
        // The tile repeats every 8 pixels, so they join up into continuous hatching.
        const bool h = y == 7, v = x == 7, f = x == y, d = x + y == 7;
        const bool on = b.Hatch == 0   ? h
                        : b.Hatch == 1 ? v
                        : b.Hatch == 2 ? f
                        : b.Hatch == 3 ? d
                        : b.Hatch == 4 ? h || v
                                       : f || d;
        // The gaps show the background colour in opaque mode and stay transparent otherwise, so
        // what lies beneath shows through.
        px[y * stride + x] = on ? ArgbOf(b.Color) : S.BkMode == OPAQUE ? ArgbOf(S.BkColor) : 0;
      }
    cairo_surface_mark_dirty(tile);
  } else if (b.Pattern && !b.Pattern->Empty()) {
    const TBitmap& bm = *b.Pattern;
    tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bm.Width(), bm.Height());
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    // Copied row by row because cairo chooses the tile's stride, which need not equal the
    // bitmap's.
    for (int y = 0; y < bm.Height(); ++y)
      std::copy_n(bm.RowPixels(y), bm.Width(), reinterpret_cast<uint32_t*>(data + y * stride));
    cairo_surface_mark_dirty(tile);
  } else {
    SetColor(FCr, b.Color);
    return;
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(FCr, pattern);
  // The context holds its own reference to the pattern, and the pattern one to the tile, so both
  // can be let go here.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void TMetafileCanvas::SetFillRule() {
  cairo_set_fill_rule(
      FCr, S.FillMode == TFillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

// Calls build once for an open path, otherwise once per pass, so a filled and stroked shape is
// built twice. build must therefore not change S, and callers such as LineTo move S.Current after
// Shape returns. The two passes need separate paths because their coordinates differ by half a
// pixel. The stroke comes second, so that the outline lies on top of the fill.
template <typename TBuild>
void TMetafileCanvas::Shape(TBuild build, bool fill) {
  if (!MappingUsable()) return;
  // Nothing is drawn here. The points go in already converted to target space, so later mapping
  // changes do not move them.
  if (FInPath) {
    build(TPass::Path);
    cairo_identity_matrix(FCr);
    return;
  }
  if (fill && S.Brush.Style != BS_NULL) {
    cairo_new_path(FCr);
    build(TPass::Fill);
    SetBrushSource();
    SetFillRule();
    cairo_fill(FCr);
  }
  cairo_new_path(FCr);
  build(TPass::Stroke);
  if (StrokeWithPen()) cairo_stroke(FCr);
  cairo_new_path(FCr);
  cairo_identity_matrix(FCr);
}

// ---- Lines and shapes ----

void TMetafileCanvas::MoveTo(double x, double y) {
  S.Current = {x, y};
  if (!FInPath || !MappingUsable()) return;
  SetLogicalMatrix(TPass::Path);
  cairo_move_to(FCr, x, y);
  cairo_identity_matrix(FCr);
}

void TMetafileCanvas::LineTo(double x, double y) {
  const TMetafilePoint from = S.Current;
  Shape(
      [&](TPass pass) {
        SetLogicalMatrix(pass);
        // Inside a path the line goes on from cairo's current point; another move would start a
        // new figure and break the join and the closing. S.Current serves when the path has no
        // point yet.
        if (pass != TPass::Path || !cairo_has_current_point(FCr))
          cairo_move_to(FCr, from.X, from.Y);
        cairo_line_to(FCr, x, y);
      },
      false);
  S.Current = {x, y};
}

// For corners at 10.3 and 19.6 a fill runs from 10 to 20, covering pixels 10 to 19, and a stroke
// runs from 10.5 to 19.5, so a one-pixel pen marks pixels 10 and 19.
TMetafileCanvas::TBox TMetafileCanvas::TargetBox(double l, double t, double r, double b,
                                                 TPass pass) const {
  const TMetafilePoint p = ToTarget(l, t), q = ToTarget(r, b);
  const double inset = pass == TPass::Stroke ? 0.5 : 0;
  return {std::round(std::min(p.X, q.X)) + inset, std::round(std::min(p.Y, q.Y)) + inset,
          std::round(std::max(p.X, q.X)) - inset, std::round(std::max(p.Y, q.Y)) - inset};
}

void TMetafileCanvas::BoxPath(double l, double t, double r, double b, TPass pass) {
  const TBox box = TargetBox(l, t, r, b, pass);
  cairo_identity_matrix(FCr);
  cairo_new_sub_path(FCr);
  // The stroke inset turns a box without width inside out, for example 10.5 to 9.5, so the size is
  // held at zero or more.
  cairo_rectangle(FCr, box.L, box.T, std::max(0.0, box.R - box.L), std::max(0.0, box.B - box.T));
}

void TMetafileCanvas::Rectangle(double l, double t, double r, double b) {
  Shape([&](TPass pass) { BoxPath(l, t, r, b, pass); });
}

void TMetafileCanvas::Ellipse(double l, double t, double r, double b) {
  Shape([&](TPass pass) {
    const TBox box = TargetBox(l, t, r, b, pass);
    cairo_identity_matrix(FCr);
    // Without a new sub-path cairo would draw a line from the open path's last point to the start
    // of the arc.
    cairo_new_sub_path(FCr);
    EllipticArc(FCr, (box.L + box.R) / 2, (box.T + box.B) / 2, (box.R - box.L) / 2,
                (box.B - box.T) / 2, 0, 2 * std::numbers::pi, false);
    cairo_close_path(FCr);
  });
}

void TMetafileCanvas::RoundRect(double l, double t, double r, double b, double w, double h) {
  const cairo_matrix_t m = LogicalToTarget();
  Shape([&](TPass pass) {
    const TBox box = TargetBox(l, t, r, b, pass);
    // w and h are the full size of the corner ellipse, hence the halving. The cap at half the box
    // keeps opposite corners from overlapping: a radius of 20 in a box 30 wide becomes 15.
    const double rx = std::min(std::abs(w * m.xx) / 2, (box.R - box.L) / 2);
    const double ry = std::min(std::abs(h * m.yy) / 2, (box.B - box.T) / 2);
    constexpr double pi = std::numbers::pi;
    cairo_identity_matrix(FCr);
    cairo_new_sub_path(FCr);
    // The corners run clockwise from the top right, and cairo joins each arc to the one before
    // with a straight line, which makes the sides.
    EllipticArc(FCr, box.R - rx, box.T + ry, rx, ry, -pi / 2, 0, false);
    EllipticArc(FCr, box.R - rx, box.B - ry, rx, ry, 0, pi / 2, false);
    EllipticArc(FCr, box.L + rx, box.B - ry, rx, ry, pi / 2, pi, false);
    EllipticArc(FCr, box.L + rx, box.T + ry, rx, ry, pi, 3 * pi / 2, false);
    cairo_close_path(FCr);
  });
}

// start and end only give directions from the centre and need not lie on the ellipse. An Arc is
// stroked but not filled; Chord and Pie are closed and filled, the Pie by way of its centre.
void TMetafileCanvas::ArcShape(TArcKind kind, double l, double t, double r, double b,
                               TMetafilePoint start, TMetafilePoint end) {
  const cairo_matrix_t m = LogicalToTarget();
  const bool mirrored = m.xx * m.yy - m.xy * m.yx < 0;
  const TMetafilePoint s = ToTarget(start.X, start.Y), e = ToTarget(end.X, end.Y);
  Shape(
      [&](TPass pass) {
        const TBox box = TargetBox(l, t, r, b, pass);
        const double cx = (box.L + box.R) / 2, cy = (box.T + box.B) / 2;
        const double rx = (box.R - box.L) / 2, ry = (box.B - box.T) / 2;
        // Dividing by the radii turns the direction into the angle EllipticArc uses on its unit
        // circle. With radii 20 and 10, an offset of (20, 10) gives 45 degrees, which lies on the
        // same ray. The tiny minimum avoids dividing by zero in a flat box.
        const auto angle = [&](TMetafilePoint p) {
          return std::atan2((p.Y - cy) / std::max(ry, 1e-9), (p.X - cx) / std::max(rx, 1e-9));
        };
        double a1 = angle(s), a2 = angle(e);
        // Counter-clockwise on the logical plane, unless set otherwise.
        const bool negative = S.ArcClockwise == mirrored;
        // Equal directions mean the whole ellipse, so one end is moved by a full turn; otherwise
        // the arc would be empty.
        if (a1 == a2) a2 += negative ? -2 * std::numbers::pi : 2 * std::numbers::pi;
        cairo_identity_matrix(FCr);
        cairo_new_sub_path(FCr);
        if (kind == TArcKind::Pie) cairo_move_to(FCr, cx, cy);
        EllipticArc(FCr, cx, cy, rx, ry, a1, a2, negative);
        if (kind != TArcKind::Arc) cairo_close_path(FCr);
      },
      kind != TArcKind::Arc);
}

// Starts a figure of its own and leaves S.Current alone, unlike PolylineTo, which starts there and
// moves it to the last point.
void TMetafileCanvas::Polyline(const std::vector<TMetafilePoint>& points) {
  if (points.empty()) return;
  Shape(
      [&](TPass pass) {
        SetLogicalMatrix(pass);
        cairo_move_to(FCr, points[0].X, points[0].Y);
        for (const auto& p : points) cairo_line_to(FCr, p.X, p.Y);
      },
      false);
}

void TMetafileCanvas::PolylineTo(const std::vector<TMetafilePoint>& points) {
  if (points.empty()) return;
  const TMetafilePoint from = S.Current;
  Shape(
      [&](TPass pass) {
        SetLogicalMatrix(pass);
        if (pass != TPass::Path || !cairo_has_current_point(FCr))
          cairo_move_to(FCr, from.X, from.Y);
        for (const auto& p : points) cairo_line_to(FCr, p.X, p.Y);
      },
      false);
  S.Current = points.back();
}

void TMetafileCanvas::Polylines(const std::vector<std::vector<TMetafilePoint>>& polylines) {
  for (const auto& line : polylines) Polyline(line);
}

// All polygons go into one path, so the fill rule works across them: in alternate mode a polygon
// inside another cuts a hole. Drawing them one by one would fill it.
void TMetafileCanvas::Polygons(const std::vector<std::vector<TMetafilePoint>>& polygons) {
  Shape([&](TPass pass) {
    SetLogicalMatrix(pass);
    for (const auto& polygon : polygons) {
      if (polygon.empty()) continue;
      cairo_move_to(FCr, polygon[0].X, polygon[0].Y);
      for (const auto& p : polygon) cairo_line_to(FCr, p.X, p.Y);
      cairo_close_path(FCr);
    }
  });
}

void TMetafileCanvas::PolyBezier(const std::vector<TMetafilePoint>& points) {
  if (points.empty()) return;
  Shape(
      [&](TPass pass) {
        SetLogicalMatrix(pass);
        cairo_move_to(FCr, points[0].X, points[0].Y);
        // One start point, then three points per curve; a leftover is ignored, so 8 points draw
        // two curves from the first 7. Writing i + 2 < size avoids the unsigned wrap that size - 2
        // would suffer on short lists.
        for (size_t i = 1; i + 2 < points.size(); i += 3)
          cairo_curve_to(FCr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y,
                         points[i + 2].X, points[i + 2].Y);
      },
      false);
}

void TMetafileCanvas::PolyBezierTo(const std::vector<TMetafilePoint>& points) {
  if (points.size() < 3) return;
  const TMetafilePoint from = S.Current;
  Shape(
      [&](TPass pass) {
        SetLogicalMatrix(pass);
        if (pass != TPass::Path || !cairo_has_current_point(FCr))
          cairo_move_to(FCr, from.X, from.Y);
        for (size_t i = 0; i + 2 < points.size(); i += 3)
          cairo_curve_to(FCr, points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y,
                         points[i + 2].X, points[i + 2].Y);
      },
      false);
  // The end of the last whole curve: 7 points make two curves, so the position becomes points[5].
  // The size check above keeps the index from wrapping.
  S.Current = points[(points.size() / 3) * 3 - 1];
}

void TMetafileCanvas::SetPixel(double x, double y, TColorRef color) {
  if (!MappingUsable()) return;
  const TMetafilePoint p = ToTarget(x, y);
  cairo_identity_matrix(FCr);
  cairo_new_path(FCr);
  // Rounds down so that the pixel containing the point is set: 10.7 falls in pixel 10.
  cairo_rectangle(FCr, std::floor(p.X), std::floor(p.Y), 1, 1);
  SetColor(FCr, color);
  cairo_fill(FCr);
}

// ---- Paths ----

void TMetafileCanvas::BeginPath() {
  AbortPath();
  FInPath = true;
  cairo_new_path(FCr);
}

// The path is copied under the identity matrix, so FPath holds target coordinates and can be used
// after the mapping has changed.
void TMetafileCanvas::EndPath() {
  if (!FInPath) return;
  FInPath = false;
  cairo_identity_matrix(FCr);
  if (FPath) cairo_path_destroy(FPath);
  FPath = cairo_copy_path(FCr);
  cairo_new_path(FCr);
}

// FPath is set to null so that the destructor and later calls do not free it again.
void TMetafileCanvas::AbortPath() {
  FInPath = false;
  if (FPath) cairo_path_destroy(FPath);
  FPath = nullptr;
  cairo_new_path(FCr);
}

void TMetafileCanvas::CloseFigure() {
  if (FInPath && cairo_has_current_point(FCr)) cairo_close_path(FCr);
}

// Uses up the finished path, so a second call without a new path does nothing. Filling and
// stroking both append a fresh copy of FPath, because cairo_fill clears the current path.
void TMetafileCanvas::UsePath(bool fill, bool stroke) {
  if (!FPath) return;
  if (fill && S.Brush.Style != BS_NULL) {
    cairo_new_path(FCr);
    cairo_identity_matrix(FCr);
    cairo_append_path(FCr, FPath);
    SetBrushSource();
    SetFillRule();
    cairo_fill(FCr);
  }
  if (stroke) {
    cairo_new_path(FCr);
    cairo_identity_matrix(FCr);
    // The shift must be in force when the points are appended; StrokeWithPen resets the matrix
    // later, by which time they are already moved.
    cairo_translate(FCr, 0.5, 0.5);
    cairo_append_path(FCr, FPath);
    if (StrokeWithPen()) cairo_stroke(FCr);
  }
  cairo_new_path(FCr);
  cairo_identity_matrix(FCr);
  cairo_path_destroy(FPath);
  FPath = nullptr;
}

// Takes cairo's current path as the clip shape and expects the identity matrix. The path is set
// aside first, because ApplyBaseClip builds and clips with paths of its own.
void TMetafileCanvas::ClipToCurrentPath(TClipMode mode, cairo_fill_rule_t rule) {
  // Cairo clips only by intersection: Copy starts again from the base clip,
  // Diff intersects with the outside of the path; Or and Xor, which would
  // widen the clip, are left as they are.
  cairo_path_t* path = cairo_copy_path(FCr);
  cairo_new_path(FCr);
  switch (mode) {
    case TClipMode::Copy:
      cairo_reset_clip(FCr);
      ApplyBaseClip();
      [[fallthrough]];
    case TClipMode::And:
      cairo_append_path(FCr, path);
      cairo_set_fill_rule(FCr, rule);
      cairo_clip(FCr);
      break;
    case TClipMode::Diff:
      // With the even-odd rule, a point outside a simple path is enclosed once, by the rectangle,
      // and stays; a point inside it is enclosed twice and is cut out. The rectangle reaches a
      // pixel past the target on all sides, so its edges do not touch visible pixels.
      cairo_rectangle(FCr, -1, -1, FTarget.Width() + 2, FTarget.Height() + 2);
      cairo_append_path(FCr, path);
      cairo_set_fill_rule(FCr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_clip(FCr);
      break;
    default:
      break;
  }
  cairo_new_path(FCr);
  cairo_path_destroy(path);
}

// Uses up the path in every mode, even those that leave the clip unchanged.
void TMetafileCanvas::SelectClipPath(TClipMode mode) {
  if (!FPath) return;
  cairo_identity_matrix(FCr);
  cairo_new_path(FCr);
  cairo_append_path(FCr, FPath);
  ClipToCurrentPath(
      mode, S.FillMode == TFillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_path_destroy(FPath);
  FPath = nullptr;
}

// ---- Clipping ----

void TMetafileCanvas::IntersectClipRect(double l, double t, double r, double b) {
  if (!MappingUsable()) return;
  cairo_new_path(FCr);
  // The Fill pass gives whole pixel edges without the stroke's inset, so the clip covers the same
  // pixels as a filled rectangle with these corners.
  BoxPath(l, t, r, b, TPass::Fill);
  ClipToCurrentPath(TClipMode::And, CAIRO_FILL_RULE_WINDING);
}

void TMetafileCanvas::ExcludeClipRect(double l, double t, double r, double b) {
  if (!MappingUsable()) return;
  cairo_new_path(FCr);
  BoxPath(l, t, r, b, TPass::Fill);
  ClipToCurrentPath(TClipMode::Diff, CAIRO_FILL_RULE_EVEN_ODD);
}

// The rectangles are device units, so the world transform and map mode are left out and only
// FDeviceToTarget applies. An empty list with And clips everything away, as an intersection with
// nothing.
void TMetafileCanvas::SelectClipRects(const std::vector<TRect>& rects, TClipMode mode) {
  if (rects.empty() && mode == TClipMode::Copy) {
    cairo_reset_clip(FCr);
    ApplyBaseClip();
    return;
  }
  cairo_new_path(FCr);
  cairo_set_matrix(FCr, &FDeviceToTarget);
  for (const TRect& r : rects)
    cairo_rectangle(FCr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  cairo_identity_matrix(FCr);
  ClipToCurrentPath(mode, CAIRO_FILL_RULE_WINDING);
}

}  // namespace vemlo
