/*
 * Makes the frames of a slideshow video in order and hands each to a push callback. Make holds two
 * pictures at a time, the current one and the next: it shows the current for its hold, mixes the
 * two through a transition, then moves on. ReadNext passes over files that fail and leaves notes,
 * which TakeNotes collects under a mutex. The transition styles are drawn in the constructor,
 * ahead of any composing.
 */
#include "tools/vemlo-render/SlideshowFrames.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "codecs/PictureFile.h"
#include "effects/Random.h"
#include "tools/vemlo-render/PictureFit.h"
#include "tools/vemlo-render/SlideshowMotion.h"
#include "tools/vemlo-render/StopSignals.h"
#include "view/FrameComposition.h"

namespace vemlo {

namespace {

// Rounds up, so 1 byte reads "1 MiB" and 1048577 bytes read "2 MiB".
std::string InMiB(uint64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

// Refuses a picture whose decoding, at the size it is decoded at for the
// frame, would take more than MaxSlideshowDecodeBytes.
void CheckDecodingMemory(const TPictureFileFacts& facts) {
  // Headers can claim anything; capped far above the limit, nothing below
  // can overflow.
  const auto side = [](int64_t n) { return uint64_t(std::clamp<int64_t>(n, 0, int64_t{1} << 24)); };
  // With both sides at their cap there are 2^48 pixels, 2^50 bytes at four bytes each; with two
  // more amounts of at most 2^50 the sum stays far inside 64 bits.
  const auto amount = [](uint64_t n) { return std::min(n, uint64_t{1} << 50); };
  const uint64_t need = side(facts.Width) * side(facts.Height) * sizeof(TPixel) +
                        amount(facts.FileBytes) + amount(facts.DecoderBytes);
  if (need <= MaxSlideshowDecodeBytes) return;
  throw std::runtime_error("decoding it at " + std::to_string(facts.Width) + " x " +
                           std::to_string(facts.Height) + " pixels would take " + InMiB(need) +
                           ", more than the " + InMiB(MaxSlideshowDecodeBytes) +
                           " a picture may take");
}

}  // namespace

struct TSlideshowFrames::TPicture {
  TBitmap Fitted;
  int Number = 0;  // counted among the pictures shown
};

TSlideshowFrames::TSlideshowFrames(const TSlideshowSettings& settings,
                                   std::vector<std::filesystem::path> files, uint32_t seed)
    : FSettings(settings),
      FFiles(std::move(files)),
      FSeed(seed),
      FTimeline(
          TSlideshowTimeline::Of(settings.Seconds, settings.TransitionSeconds, settings.Video.Fps)),
      FExpected(FTimeline.TotalFrames(int64_t(FFiles.size()))) {
  // An empty list stands for styles 1 to EffectCount; style 0 is left out.
  std::vector<TShowStyle> styles = settings.Styles;
  if (styles.empty())
    for (int style = 1; style <= EffectCount; ++style) styles.push_back(style);
  // One style for each pair of neighbours: 5 files draw 4, and one file or none draws nothing.
  for (size_t i = 1; i < FFiles.size(); ++i)
    FDrawn.push_back(styles[size_t(RandomInt(int(styles.size())))]);
}

std::vector<std::string> TSlideshowFrames::TakeNotes() {
  std::lock_guard lock(FNotesMutex);
  return std::exchange(FNotes, {});
}

// Fills picture with the next file that can be read, fitted to the frame; false once the list is
// used up. A refusal by CheckDecodingMemory counts as a failed read like any other.
bool TSlideshowFrames::ReadNext(TPicture& picture) {
  const int width = FSettings.Video.Width, height = FSettings.Video.Height;
  while (FNextFile < FFiles.size()) {
    // The index moves on before the read, so a file that fails is not tried again.
    const std::filesystem::path& path = FFiles[FNextFile++];
    try {
      // Decoded at the smallest scale that covers the frame where the
      // format has one (JPEG), as the slideshow's --fit decodes.
      picture.Fitted =
          FitPicture(ReadPictureFile(path, {width, height}, CheckDecodingMemory), width, height);
      // Counted after the read succeeded, so numbers have no gaps: with the second of three files
      // unreadable, the others are 0 and 1.
      picture.Number = FReadable++;
      return true;
    } catch (const std::exception& e) {
      std::lock_guard lock(FNotesMutex);
      FNotes.push_back("skipped " + path.string() + ": " + e.what());
      // A picture left out takes one hold and one transition with it: with holds of 90 and
      // transitions of 30, three pictures make 330 frames and two make 210.
      FExpected -= FTimeline.HoldFrames + FTimeline.TransitionFrames;
    }
  }
  return false;
}

// The picture's frame at offset frames after its hold began: -T to -1
// during the transition in, H to H + T - 1 during the one out.
void TSlideshowFrames::Render(TBitmap& frame, const TPicture& picture, int offset) const {
  if (!FSettings.Motion) {
    frame = picture.Fitted;
    return;
  }
  const int hold = FTimeline.HoldFrames, transition = FTimeline.TransitionFrames;
  // Spreads the motion evenly over all the frames a picture can appear in. With a hold of 90 and
  // transitions of 30, span is 149: offset -30 gives u = 0 and offset 119 gives 1. A single frame
  // without transitions makes span 0, hence the guard against dividing by it.
  const int span = hold + 2 * transition - 1;
  const double u = span > 0 ? double(offset + transition) / span : 0;
  const TMotion m = MotionAt(FSeed, picture.Number, u, frame.Width(), frame.Height());
  DrawZoomed(frame, picture.Fitted, m.Zoom, m.CenterX, m.CenterY);
}

void TSlideshowFrames::Make(const std::function<bool(TBitmap&&)>& push) {
  using TClock = std::chrono::steady_clock;
  const int width = FSettings.Video.Width, height = FSettings.Video.Height;
  const int hold = FTimeline.HoldFrames, transition = FTimeline.TransitionFrames;
  const int step = TransitionStep(transition);
  TClock::time_point start = TClock::now();
  // Hands a frame on, its making timed apart from the wait.
  const auto hand = [&](TBitmap&& frame) {
    // The clock stops before push and restarts after it, so time spent waiting for the receiver is
    // not counted as composing.
    FComposeSeconds += std::chrono::duration<double>(TClock::now() - start).count();
    TStopSignals::ThrowIfReceived();
    // A false from push ends Make early, without an error.
    const bool more = push(std::move(frame));
    start = TClock::now();
    return more;
  };

  TPicture current, next;
  if (!ReadNext(current))
    throw std::runtime_error(FFiles.empty() ? "no pictures to show"
                                            : "none of the pictures could be read");
  // Read before the hold, so that it is known by the hold's end whether a transition follows.
  bool hasNext = ReadNext(next);
  for (size_t transitionIndex = 0;; ++transitionIndex) {
    FShown = current.Number + 1;
    for (int i = 0; i < hold; ++i) {
      TBitmap frame(width, height);
      Render(frame, current, i);
      if (!hand(std::move(frame))) return;
    }
    if (!hasNext) return;
    TBitmap snapshot(width, height), picture(width, height);
    for (int i = 0; i < transition; ++i) {
      // Both pictures keep moving while they mix: with a hold of 90 and a transition of 30, the
      // current one runs from offset 90 to 119 and the next from -30 to -1, so its own hold
      // carries on at 0 without a jump.
      Render(snapshot, current, hold + i);
      Render(picture, next, i - transition);
      TBitmap frame(width, height);
      ComposeFrame(frame, snapshot, picture, FDrawn[transitionIndex], step,
                   TransitionProgress(i, transition, FSettings.Easing));
      if (!hand(std::move(frame))) return;
    }
    // The picture keeps its Number as it becomes current, so its motion continues on the same
    // path.
    current = std::move(next);
    hasNext = ReadNext(next);
  }
}

}  // namespace vemlo
