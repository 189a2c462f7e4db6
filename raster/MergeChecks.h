#pragma once

#include "raster/Bitmap.h"

namespace vemlo {

// What every merge of two pictures into Dest requires: three bitmaps of
// one size.
inline void RequireOneSize(const TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside) {
  const int w = Dest.Width(), h = Dest.Height();
  if (Outside.Width() != w || Outside.Height() != h || Inside.Width() != w || Inside.Height() != h)
    throw ERasterError("Bitmaps of different sizes cannot be merged");
}

// And what an update of a merge requires besides: a Dest apart from both
// pictures, which it reads while it rewrites Dest.
inline void RequireUpdatable(const TBitmap& Dest, const TBitmap& Outside, const TBitmap& Inside) {
  RequireOneSize(Dest, Outside, Inside);
  if (&Dest == &Outside || &Dest == &Inside)
    throw ERasterError("A merge cannot be updated in one of its pictures");
}

}  // namespace vemlo
