/*
 * Writes one animation per style for the change from an old picture to a new one, then an index
 * page. Both pictures are first brought to gallery scale, and the results are shared read-only by
 * two threads that draw style numbers from one atomic counter. Each thread composes, encodes and
 * writes a style before taking the next. An error is kept until both threads have stopped, then
 * raised, so the page is written only after every style succeeded.
 */
#include "tools/vemlo-render/AnimatedGallery.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "codecs/FileBytes.h"
#include "effects/EffectTable.h"
#include "tools/vemlo-render/GalleryPage.h"
#include "tools/vemlo-render/Render.h"
#include "view/RunProgress.h"

namespace vemlo {
namespace {

constexpr int Threads = 2;

// The picture stretched, nearest pixel, by xScale and yScale; the picture
// itself when they change nothing.
TBitmap Scaled(const TBitmap& picture, double xScale, double yScale) {
  // Rounding could give 0 for a thin picture, so at least one pixel is kept: width 2 at scale 0.2
  // is 0.4, rounds to 0 and becomes 1.
  const int width = std::max(1, int(std::lround(picture.Width() * xScale)));
  const int height = std::max(1, int(std::lround(picture.Height() * yScale)));
  if (width == picture.Width() && height == picture.Height()) return picture;
  TBitmap scaled(width, height);
  scaled.Canvas().StretchCopy(scaled.BoundsRect(), picture.Canvas(), picture.BoundsRect());
  return scaled;
}

// Steps the progress as a run would, without composing anything, to count its frames for the page.
int FramesOfARun(int step) {
  int frames = 0;
  for (int progress = 0; !RunEnded(progress, false); ++frames)
    progress = NextProgress(progress, step, false);
  return frames;
}

// Hands out the styles to the threads and keeps the first error.
class TGalleryWork {
 public:
  TGalleryWork(const TBitmap& snapshot, const TBitmap& image, const TAnimatedGallery& gallery,
               const std::filesystem::path& folder, const TProgressCallback& progress)
      : FSnapshot(snapshot),
        FImage(image),
        FGallery(gallery),
        FFolder(folder),
        FProgress(progress) {}

  void Run() {
    // The atomic increment gives each style to just one thread. After a failure the other thread
    // still finishes the style it has in hand, then leaves the loop.
    for (int style = FNext++; style <= EffectCount && !FFailed; style = FNext++) {
      try {
        TRunFrames run(FSnapshot, FImage, style, FGallery.Step, false, FGallery.Seed);
        WriteFileAtomically(FFolder / StyleFileName(style), EncodeRun(run, FGallery.Animation));
        // The count goes up under the same lock as the callback, so the reported numbers rise by
        // one even when styles finish out of order. An exception from the callback releases this
        // lock before the handler takes it again, and stops the gallery like any other error.
        const std::lock_guard lock(FLock);
        if (FProgress) FProgress(++FDone, EffectCount);
      } catch (...) {
        const std::lock_guard lock(FLock);
        if (!FError) FError = std::current_exception();
        FFailed = true;
      }
    }
  }

  // Reads the error without the lock, so call it only after the helper threads are joined.
  void RaiseError() const {
    if (FError) std::rethrow_exception(FError);
  }

 private:
  // These are references, so the caller's objects must outlive the work and stay unchanged while
  // the threads run.
  const TBitmap& FSnapshot;
  const TBitmap& FImage;
  const TAnimatedGallery& FGallery;
  const std::filesystem::path& FFolder;
  const TProgressCallback& FProgress;
  std::atomic<int> FNext = 1;
  std::atomic<bool> FFailed = false;
  std::mutex FLock;
  int FDone = 0;
  std::exception_ptr FError;
};

}  // namespace

void WriteAnimatedGallery(const TBitmap& oldPicture, const TBitmap& newPicture,
                          const TAnimatedGallery& gallery, const std::filesystem::path& folder,
                          const TProgressCallback& progress) {
  // Both factors come from the new picture: from 800 x 600 to 160 x 120 they are 0.2, and an old
  // picture of 400 x 300 becomes 80 x 60, keeping its relative size.
  const double xScale = double(gallery.Width) / newPicture.Width();
  const double yScale = double(gallery.Height) / newPicture.Height();
  const TBitmap image = Scaled(newPicture, xScale, yScale);
  const TBitmap snapshot =
      MakeSnapshot(Scaled(oldPicture, xScale, yScale), image.Width(), image.Height());
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw EFileError("Cannot make the folder '" + folder.string() + "': " + error.message());

  TGalleryWork work(snapshot, image, gallery, folder, progress);
  {
    // The calling thread works too, so only Threads - 1 helpers start. Leaving this block joins
    // them, which must happen before the error is read.
    std::vector<std::jthread> helpers;
    for (int i = 1; i < Threads; ++i) helpers.emplace_back([&work] { work.Run(); });
    work.Run();
  }
  work.RaiseError();

  TGalleryPageFacts facts;
  facts.Width = gallery.Width;
  facts.Height = gallery.Height;
  facts.Step = gallery.Step;
  facts.Frames = FramesOfARun(gallery.Step);
  facts.DelayMs = gallery.Animation.DelayMs;
  facts.HoldMs = gallery.Animation.HoldMs;
  facts.Seed = gallery.Seed;
  facts.Lossless = gallery.Animation.Lossless;
  facts.Pictures = gallery.Pictures;
  const std::string page = GalleryPageHtml(facts);
  WriteFileAtomically(folder / "index.html",
                      {reinterpret_cast<const uint8_t*>(page.data()), page.size()});
}

}  // namespace vemlo
