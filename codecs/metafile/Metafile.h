#pragma once

// Metafile: Windows metafile pictures, enhanced (EMF) and old-style (WMF,
// with or without the placeable header), parsed and played into a bitmap.
//
// ParseMetafile checks the file's frame: its header, and that its records
// follow one another inside the data up to the end-of-file record. Playing
// reads each record's fields through a reader bounded by that record, so a
// record whose contents run past its own size is an error too. Records the
// player does not know, and EMF+ records (carried in EMF comments, always
// followed by their EMF fallback), are passed over.

#include <cstdint>
#include <span>
#include <vector>

#include "raster/Bitmap.h"
#include "raster/Rect.h"
#include "raster/Region.h"

namespace vemlo {

enum class TMetafileKind { Emf, Wmf };

struct TMetafileRecord {
  uint32_t Type;  // EMF record type, or WMF function number
  size_t Offset;  // of the record's first byte in the file
  size_t Size;    // of the whole record, in bytes
};

// What the picture's header says of its place and size.
struct TMetafileFrame {
  // EMF: the frame in device pixels of the reference device. WMF: the box in
  // logical units that the picture covers (placeable bounds, or window
  // origin and extent).
  double Left = 0, Top = 0, Width = 1, Height = 1;
  // EMF: device pixels per millimetre of the reference device.
  double PixelsPerMmX = 96 / 25.4, PixelsPerMmY = 96 / 25.4;
  uint32_t Handles = 0;  // size of the object table
};

struct TMetafile {
  TMetafileKind Kind = TMetafileKind::Emf;
  std::vector<uint8_t> Bytes;
  std::vector<TMetafileRecord> Records;  // up to and including end-of-file
  TMetafileFrame Frame;
  // The picture's size at 96 pixels per inch.
  int Width = 0;
  int Height = 0;
};

// Raises ECodecError: "Not a metafile" for data that is neither an EMF nor a
// WMF; a text naming the record index and offset for records that run past
// the data, claim impossible sizes, or end without the end-of-file record;
// CheckPictureSize's text for a picture too large.
TMetafile ParseMetafile(std::span<const uint8_t> data);

// Draws the picture scaled into dest of target (dest may extend outside
// it), over what is there, inside clip when given. Raises ECodecError for a
// record whose contents do not fit its size; what was drawn before it stays.
void PlayMetafile(const TMetafile& metafile, TBitmap& target, const TRect& dest,
                  const TRegion* clip = nullptr);

}  // namespace vemlo
