/*
 * Tells an EMF from a WMF by its header bytes, works out the picture's size and indexes the
 * records for playing later. Parsing walks the chain of records once, checks each claimed size
 * against the bytes left, and keeps type, offset and size, not the contents. The file's bytes are
 * then copied into the result, and RecordReader cuts a reader for one record out of that copy.
 * Playing therefore needs a metafile that ParseMetafile has filled in; it puts a canvas over the
 * target, hands it to the player for the kind, and finishes it on success and failure alike.
 */
#include "codecs/metafile/Metafile.h"

#include <cmath>
#include <string>

#include "codecs/CodecError.h"
#include "codecs/PictureSize.h"
#include "codecs/metafile/MetafileCanvas.h"
#include "codecs/metafile/MetafilePlayers.h"
#include "codecs/metafile/MetafileReader.h"

namespace vemlo {

namespace {

constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr uint32_t EMR_HEADER = 1, EMR_EOF = 14;
constexpr uint16_t META_EOF = 0, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C;

// The signature is the four bytes at offset 40, so 44 bytes are the least that can be tested.
// Shorter data is no EMF rather than an error, which leaves the WMF test its turn.
bool IsEmf(std::span<const uint8_t> data) {
  if (data.size() < 44) return false;
  TMetafileReader r(data, "EMF");
  const uint32_t type = r.U32();
  r.Seek(40);
  return type == EMR_HEADER && r.U32() == EmfSignature;
}

// Where a WMF's own header starts (after the placeable header, if any), or
// no value for data that is not a WMF.
std::optional<size_t> WmfHeaderOffset(std::span<const uint8_t> data) {
  TMetafileReader r(data, "WMF");
  size_t start = 0;
  if (data.size() >= 22 && r.U32() == PlaceableKey) start = 22;
  // The placeable header takes 22 bytes and the WMF's own 18. The test also keeps start + 18,
  // where ParseWmf looks for the first record, from lying past the end of the data.
  if (data.size() < start + 18) return std::nullopt;
  r.Seek(start);
  const uint16_t type = r.U16(), headerWords = r.U16(), version = r.U16();
  // Without the placeable key there is no signature to go by, so type, header length (9 words are
  // the 18 bytes) and version must all fit.
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x100 && version != 0x300))
    return std::nullopt;
  return start;
}

std::string RecordName(const char* kind, size_t index, size_t offset) {
  return std::string(kind) + " record " + std::to_string(index) + " at offset " +
         std::to_string(offset);
}

TMetafile ParseEmf(std::span<const uint8_t> data) {
  TMetafile mf;
  mf.Kind = TMetafileKind::Emf;
  TMetafileReader h(data, "EMF header");
  h.Seek(4);
  const uint32_t headerSize = h.U32();
  // 88 bytes cover the header fields read below except the micrometres, which have their own test
  // of the size.
  if (headerSize < 88 || headerSize > data.size())
    h.Fail("claims a size of " + std::to_string(headerSize) + " bytes in a file of " +
           std::to_string(data.size()));
  h.Seek(24);
  const int32_t left = h.I32(), top = h.I32(), right = h.I32(), bottom = h.I32();
  h.Seek(52);
  mf.Frame.Handles = h.U16();
  h.Seek(72);
  const int32_t devX = h.I32(), devY = h.I32(), mmX = h.I32(), mmY = h.I32();
  // The reference device's size in millimetres is rounded; headers of 108
  // bytes and more give it in micrometres too. A device of no size is taken
  // to be a 96 pixels-per-inch screen.
  double widthMm = mmX, heightMm = mmY;
  if (headerSize >= 108) {
    h.Seek(100);
    const int32_t umX = h.I32(), umY = h.I32();
    if (umX > 0 && umY > 0) widthMm = umX / 1000.0, heightMm = umY / 1000.0;
  }
  if (devX > 0 && widthMm > 0) mf.Frame.PixelsPerMmX = devX / widthMm;
  if (devY > 0 && heightMm > 0) mf.Frame.PixelsPerMmY = devY / heightMm;

  // The frame is in hundredths of a millimetre, both edges inside it.
  const int64_t widthHmm = int64_t(right) - left, heightHmm = int64_t(bottom) - top;
  // An inch is 2540 hundredths of a millimetre, so a frame 5080 wide becomes 192 pixels. The
  // differences are taken in 64 bits because two 32-bit edges can lie further apart than 32 bits
  // can hold.
  const int64_t width = std::llround(double(widthHmm) * 96 / 2540);
  const int64_t height = std::llround(double(heightHmm) * 96 / 2540);
  CheckPictureSize("EMF", width, height);
  mf.Width = int(width), mf.Height = int(height);
  // From hundredths of a millimetre to millimetres to device pixels: the frame is at the reference
  // device's resolution, unlike Width and Height.
  mf.Frame.Left = left / 100.0 * mf.Frame.PixelsPerMmX;
  mf.Frame.Top = top / 100.0 * mf.Frame.PixelsPerMmY;
  mf.Frame.Width = double(widthHmm) / 100.0 * mf.Frame.PixelsPerMmX;
  mf.Frame.Height = double(heightHmm) / 100.0 * mf.Frame.PixelsPerMmY;

  size_t offset = 0;
  for (size_t index = 0;; ++index) {
    // No accepted record runs past the data, so offset either stops short of the end or meets it
    // exactly, and testing for equality is enough.
    if (offset == data.size())
      throw ECodecError("EMF ends after " + std::to_string(index) +
                        " records without its end-of-file record");
    TMetafileReader r(data.subspan(offset), RecordName("EMF", index, offset));
    if (r.Size() < 8) r.Fail("is cut short: only " + std::to_string(r.Size()) + " bytes are left");
    const uint32_t type = r.U32(), size = r.U32();
    // The least size of 8, the type and size fields themselves, also makes sure that offset moves
    // on with each record.
    if (size < 8 || size % 4 != 0 || size > r.Size())
      r.Fail("claims a size of " + std::to_string(size) + " bytes with " +
             std::to_string(r.Size()) + " left");
    // Fails both for a first record that is not the header and for a second header later on.
    if ((index == 0) != (type == EMR_HEADER))
      r.Fail("is of type " + std::to_string(type) + " out of place");
    mf.Records.push_back({type, offset, size});
    offset += size;
    if (type == EMR_EOF) break;
  }
  return mf;
}

TMetafile ParseWmf(std::span<const uint8_t> data, size_t start) {
  TMetafile mf;
  mf.Kind = TMetafileKind::Wmf;
  TMetafileReader h(data, "WMF header");
  h.Seek(start + 10);
  mf.Frame.Handles = h.U16();

  size_t offset = start + 18;
  std::optional<TMetafilePoint> windowOrg, windowExt;
  for (size_t index = 0;; ++index) {
    if (offset == data.size())
      throw ECodecError("WMF ends after " + std::to_string(index) +
                        " records without its end-of-file record");
    TMetafileReader r(data.subspan(offset), RecordName("WMF", index, offset));
    if (r.Size() < 6) r.Fail("is cut short: only " + std::to_string(r.Size()) + " bytes are left");
    const uint32_t words = r.U32();
    const uint16_t function = r.U16();
    // The size counts 16-bit words, the record's own three-word head included. Halving the bytes
    // left, instead of doubling words, cannot overflow 32 bits.
    if (words < 3 || words > r.Size() / 2)
      r.Fail("claims a size of " + std::to_string(words) + " words with " +
             std::to_string(r.Size()) + " bytes left");
    // Five words are the head's three and two 16-bit parameters, of which y comes first.
    if (words >= 5 && (function == META_SETWINDOWORG || function == META_SETWINDOWEXT)) {
      const int16_t y = r.I16(), x = r.I16();
      auto& point = function == META_SETWINDOWORG ? windowOrg : windowExt;
      // The first origin and the first extent are kept; later ones do not change the picture's
      // size.
      if (!point) point = TMetafilePoint{double(x), double(y)};
    }
    mf.Records.push_back({function, offset, size_t(words) * 2});
    offset += size_t(words) * 2;
    if (function == META_EOF) break;
  }

  int64_t width, height;
  if (start != 0) {
    // The placeable header: the picture's box in logical units, and how
    // many of those make an inch.
    h.Seek(6);
    const int16_t left = h.I16(), top = h.I16(), right = h.I16(), bottom = h.I16();
    const uint16_t perInch = h.U16();
    if (perInch == 0) h.Fail("gives 0 units per inch");
    mf.Frame.Left = left, mf.Frame.Top = top;
    // A box whose right is less than its left keeps a negative width in the frame, while the pixel
    // size takes the absolute value: 2880 units at 1440 to the inch give 192 pixels either way.
    mf.Frame.Width = double(right) - left, mf.Frame.Height = double(bottom) - top;
    width = std::llround(std::abs(mf.Frame.Width) * 96 / perInch);
    height = std::llround(std::abs(mf.Frame.Height) * 96 / perInch);
  } else {
    // No placeable header: the window the records set is the picture, one
    // logical unit to a pixel.
    if (!windowExt)
      throw ECodecError(
          "WMF has neither a placeable header nor a window extent: its size is unknown");
    mf.Frame.Left = windowOrg ? windowOrg->X : 0, mf.Frame.Top = windowOrg ? windowOrg->Y : 0;
    mf.Frame.Width = windowExt->X, mf.Frame.Height = windowExt->Y;
    width = std::llround(std::abs(windowExt->X)), height = std::llround(std::abs(windowExt->Y));
  }
  CheckPictureSize("WMF", width, height);
  if (mf.Frame.Width == 0 || mf.Frame.Height == 0) throw ECodecError("WMF picture has no area");
  mf.Width = int(width), mf.Height = int(height);
  return mf;
}

}  // namespace

TMetafile ParseMetafile(std::span<const uint8_t> data) {
  TMetafile mf;
  if (IsEmf(data)) {
    mf = ParseEmf(data);
  } else if (const auto start = WmfHeaderOffset(data)) {
    mf = ParseWmf(data, *start);
  } else {
    throw ECodecError("Not a metafile: neither an EMF nor a WMF header");
  }
  // Record offsets count from the start of data, so the whole file is copied, any placeable header
  // included.
  mf.Bytes.assign(data.begin(), data.end());
  return mf;
}

TMetafileReader RecordReader(const TMetafile& metafile, size_t index) {
  // The index is not checked here: it must be below Records.size().
  const TMetafileRecord& rec = metafile.Records[index];
  const std::span<const uint8_t> bytes(metafile.Bytes);
  return TMetafileReader(
      bytes.subspan(rec.Offset, rec.Size),
      RecordName(metafile.Kind == TMetafileKind::Emf ? "EMF" : "WMF", index, rec.Offset));
}

void PlayMetafile(const TMetafile& metafile, TBitmap& target, const TRect& dest,
                  const TRegion* clip) {
  // A dest with Right less than Left is not empty by this test and goes on to the canvas.
  if (target.Empty() || dest.Left == dest.Right || dest.Top == dest.Bottom) return;
  TMetafileCanvas canvas(metafile, target, dest, clip);
  try {
    if (metafile.Kind == TMetafileKind::Emf)
      PlayEmfRecords(metafile, canvas);
    else
      PlayWmfRecords(metafile, canvas);
  } catch (...) {
    canvas.Finish();
    throw;
  }
  canvas.Finish();
}

}  // namespace vemlo
