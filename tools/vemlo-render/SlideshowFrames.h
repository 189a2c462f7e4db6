#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "raster/Bitmap.h"
#include "tools/vemlo-render/SlideshowSettings.h"
#include "tools/vemlo-render/SlideshowTimeline.h"

namespace vemlo {

// Composes every frame of a slideshow video in order, reading each picture
// when it is needed: picture 0's hold, the transition to picture 1, its
// hold, and so on (SlideshowTimeline.h). A picture that cannot be read is
// left out with a note ("skipped PATH: reason"); then there are fewer frames
// than first expected.
//
// The styles are drawn before the first frame, one per transition in turn,
// as styles[RandomInt(styles.size())] from the shared generator, which the
// caller has seeded; the styles that draw at random take their numbers from
// it after that. A transition frame is ComposeFrame with the old picture's
// frame as the snapshot and the new one's as the picture, the progress and
// step of SlideshowTimeline.h.
// The most a picture's decoding may take (its pixels at the size decoded,
// the file's bytes and the decoder's own memory, by the file's header): a
// JPEG is decoded at the smallest eighth that covers the frame, the other
// formats at their full size, so that a JPEG of any size the decoder takes
// comes in (unless progressive and very large: its coefficients are kept at
// full size), a PNG or TIFF of up to some 90 megapixels with its file; beyond
// that the picture is left out ("skipped PATH: decoding it at W x H pixels
// would take ...").
inline constexpr uint64_t MaxSlideshowDecodeBytes = uint64_t{512} << 20;

class TSlideshowFrames {
 public:
  TSlideshowFrames(const TSlideshowSettings& settings, std::vector<std::filesystem::path> files,
                   uint32_t seed);

  // Makes the frames, handing each to push until it returns false. Raises
  // when no picture can be read, and EInterrupted once a stop signal came.
  void Make(const std::function<bool(TBitmap&&)>& push);

  // The number of frames the video will have, as far as known: it drops
  // when a picture is left out. Any thread.
  int64_t ExpectedFrames() const { return FExpected.load(); }
  // The pictures shown so far.
  int PicturesShown() const { return FShown.load(); }
  // The notes since the last call. Any thread.
  std::vector<std::string> TakeNotes();
  // Seconds spent making frames, waits for push left out.
  double ComposeSeconds() const { return FComposeSeconds; }

 private:
  struct TPicture;
  bool ReadNext(TPicture& picture);
  void Render(TBitmap& frame, const TPicture& picture, int offset) const;

  const TSlideshowSettings& FSettings;
  std::vector<std::filesystem::path> FFiles;
  uint32_t FSeed;
  TSlideshowTimeline FTimeline;
  std::vector<TShowStyle> FDrawn;  // the style of each transition
  size_t FNextFile = 0;
  int FReadable = 0;
  std::atomic<int64_t> FExpected;
  std::atomic<int> FShown{0};
  std::mutex FNotesMutex;
  std::vector<std::string> FNotes;
  double FComposeSeconds = 0;
};

}  // namespace vemlo
