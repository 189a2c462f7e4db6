// Scan conversion of the shapes that are not rectangles. Each shape is
// sampled at pixel centres, row by row; rows with the same spans as the row
// above extend its band, so a shape becomes as few rectangles as its outline
// allows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "raster/Region.h"

namespace vemlo {
namespace {

using TSpans = std::vector<std::pair<int, int>>;  // [left, right) per run

// Collects rows of spans into banded rectangles.
class TBandBuilder {
 public:
  void AddRow(int y, const TSpans& spans) {
    if (!FSpans.empty() && spans == FSpans && y == FBottom) {
      ++FBottom;
      return;
    }
    Flush();
    FSpans = spans;
    FTop = y;
    FBottom = y + 1;
  }

  TRegion Finish() {
    Flush();
    return TRegion::FromRects(FRects);
  }

 private:
  void Flush() {
    for (const auto& [l, r] : FSpans) FRects.push_back({l, FTop, r, FBottom});
    FSpans.clear();
  }

  std::vector<TRect> FRects;
  TSpans FSpans;
  int FTop = 0;
  int FBottom = 0;
};

// ceil(n / d) for d > 0.
__int128 CeilDiv(__int128 n, __int128 d) {
  return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

}  // namespace

TRegion CreatePolygonRgn(std::span<const TPoint> points) {
  if (points.size() < 3) return {};
  int minY = points[0].Y, maxY = points[0].Y;
  for (const TPoint& p : points) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }

  // The edges that are not level, each from its upper end a to its lower
  // end b, in order of their upper ends. A row's centre y + 0.5 never meets
  // an integer vertex, so row y crosses exactly the edges with a.Y <= y <
  // b.Y; those are kept in active as the rows go down.
  struct TEdge {
    TPoint A, B;
    int Direction;
  };
  std::vector<TEdge> edges;
  edges.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    TPoint a = points[i];
    TPoint b = points[(i + 1) % points.size()];
    if (a.Y == b.Y) continue;
    const int direction = a.Y < b.Y ? 1 : -1;
    if (a.Y > b.Y) std::swap(a, b);
    edges.push_back({a, b, direction});
  }
  std::sort(edges.begin(), edges.end(),
            [](const TEdge& l, const TEdge& r) { return l.A.Y < r.A.Y; });

  struct TCrossing {
    int Boundary;  // first pixel whose centre lies at or right of the edge
    int Direction;
  };
  std::vector<TCrossing> crossings;
  std::vector<const TEdge*> active;
  size_t next = 0;  // the first edge not yet active
  TSpans spans;
  TBandBuilder bands;
  for (int y = minY; y < maxY; ++y) {
    std::erase_if(active, [y](const TEdge* e) { return e->B.Y <= y; });
    for (; next < edges.size() && edges[next].A.Y <= y; ++next)
      if (y < edges[next].B.Y) active.push_back(&edges[next]);
    crossings.clear();
    for (const TEdge* e : active) {
      const TPoint a = e->A, b = e->B;
      // The edge meets the centre line at x = a.X + num / den; the first
      // pixel whose centre is at or past it is ceil(x - 1/2).
      const __int128 den = 2 * (__int128(b.Y) - a.Y);
      const __int128 num = (2 * (__int128(y) - a.Y) + 1) * (__int128(b.X) - a.X);
      crossings.push_back({int(a.X + CeilDiv(2 * num - den, 2 * den)), e->Direction});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const TCrossing& l, const TCrossing& r) { return l.Boundary < r.Boundary; });
    spans.clear();
    int winding = 0;
    for (size_t i = 0; i < crossings.size();) {
      const int x = crossings[i].Boundary;
      const bool wasInside = winding != 0;
      while (i < crossings.size() && crossings[i].Boundary == x)
        winding += crossings[i++].Direction;
      const bool inside = winding != 0;
      if (!wasInside && inside) spans.emplace_back(x, x);
      if (wasInside && !inside) spans.back().second = x;
    }
    std::erase_if(spans, [](const auto& s) { return s.first >= s.second; });
    bands.AddRow(y, spans);
  }
  return bands.Finish();
}

TRegion CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                           int ellipseHeight) {
  const TRect r = NormalizedRect({left, top, right, bottom});
  if (IsRectEmpty(r)) return {};
  const double a = std::min(std::abs(double(ellipseWidth)), double(r.Width())) / 2;
  const double b = std::min(std::abs(double(ellipseHeight)), double(r.Height())) / 2;
  if (a <= 0 || b <= 0) return TRegion(r);

  // Rows within b of the top or bottom edge are narrowed by the corner
  // ellipses; a pixel belongs when its centre lies inside or on the outline.
  TBandBuilder bands;
  TSpans spans(1);
  for (int y = r.Top; y < r.Bottom; ++y) {
    const double yc = y + 0.5;
    double dy = 0;
    if (yc < r.Top + b) dy = r.Top + b - yc;
    if (yc > r.Bottom - b) dy = std::max(dy, yc - (r.Bottom - b));
    const double dx = dy > 0 ? a * std::sqrt(std::max(0.0, 1 - (dy / b) * (dy / b))) : a;
    const double xl = r.Left + a - dx, xr = r.Right - a + dx;
    const int first = int(std::ceil(xl - 0.5));
    const int last = int(std::floor(xr - 0.5)) + 1;
    if (first >= last) {
      bands.AddRow(y, {});
      continue;
    }
    spans[0] = {first, last};
    bands.AddRow(y, spans);
  }
  return bands.Finish();
}

}  // namespace vemlo
