/*
 * Writes Dest from top to bottom in one pass over the region's rectangles. Those of one band
 * gather in a row mask; when the next band starts, the rows above the finished band are copied
 * from Outside and its own rows selected through the mask. The lambdas share done, the mask and
 * the band, and rely on rectangles arriving in band order.
 */
#include "raster/RegionMerge.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster/MergeChecks.h"
#include "raster/RowSelect.h"

namespace vemlo {

void MergeThroughRegion(TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside,
                        const TRegion& region) {
  RequireOneSize(Dest, Outside, Inside);
  const int w = Dest.Width(), h = Dest.Height();
  std::vector<TPixel> mask(static_cast<size_t>(w));
  int done = 0;  // rows above are written
  const auto copyOutside = [&](int until) {
    for (; done < until; ++done)
      if (&Dest != &Outside)
        std::memcpy(Dest.RowPixels(done), Outside.RowPixels(done), size_t(w) * sizeof(TPixel));
  };
  const auto selectBand = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      SelectRow(Dest.RowPixels(y), Outside.RowPixels(y), Inside.RowPixels(y), mask.data(), w);
  };
  // Rectangles come band by band: a band's mask is built from its
  // rectangles, then its rows are chosen through it.
  TRect band{0, 0, 0, 0};
  bool inBand = false;
  const auto finishBand = [&] {
    if (!inBand) return;
    copyOutside(band.Top);
    selectBand(band.Top, band.Bottom);
    done = band.Bottom;
    inBand = false;
  };
  region.ForEachRect([&](const TRect& r) {
    // Clamping keeps the mask indices within 0 to w. With h = 100, rows -5 to 3 become 0 to 3.
    const int top = std::clamp(r.Top, 0, h), bottom = std::clamp(r.Bottom, 0, h);
    const int left = std::clamp(r.Left, 0, w), right = std::clamp(r.Right, 0, w);
    if (top >= bottom || left >= right) return;
    if (!inBand || top != band.Top || bottom != band.Bottom) {
      finishBand();
      band = {0, top, 0, bottom};
      std::fill(mask.begin(), mask.end(), TPixel{0});
      inBand = true;
    }
    std::fill(mask.begin() + left, mask.begin() + right, ~TPixel{0});
  });
  // No later rectangle closes the last band, so it is finished here, before the rows below it are
  // copied.
  finishBand();
  copyOutside(h);
}

}  // namespace vemlo
