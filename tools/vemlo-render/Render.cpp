/*
 * Carries out parsed options by mode: it lists the styles, draws a still gallery or composes
 * frames itself, and hands animations, animated galleries and slideshows to their own functions.
 * Both frame modes share one path: the two pictures are read, the old one becomes a snapshot of
 * the new one's size, and ComposeFrame mixes them at a given progress. RandomSeed is shared state,
 * so it is set before the first frame is composed. A full run puts its files in place with one
 * Commit at the end.
 */
#include "tools/vemlo-render/Render.h"

#include <iostream>

#include "codecs/BmpEncoder.h"
#include "codecs/PngEncoder.h"
#include "effects/EffectTable.h"
#include "effects/Random.h"
#include "raster/AsciiCase.h"
#include "tools/vemlo-render/FramesFolder.h"
#include "tools/vemlo-render/Gallery.h"
#include "tools/vemlo-render/ProgressBar.h"
#include "tools/vemlo-render/RenderAnimation.h"
#include "tools/vemlo-render/Slideshow.h"
#include "tools/vemlo-render/StillPicture.h"
#include "tools/vemlo-render/StopSignals.h"
#include "view/FrameComposition.h"
#include "view/RunProgress.h"

namespace vemlo {
namespace {

enum class TOutputKind { Png, Bmp };

// The extension is matched without regard to ASCII case, so "A.PNG" is a Png; another extension,
// or none, throws. Render also calls this for the throw alone, so that a bad name is refused
// before any picture is read.
TOutputKind OutputKindOf(const std::filesystem::path& path) {
  const std::string ext = AsciiLowered(path.extension().string());
  if (ext == ".png") return TOutputKind::Png;
  if (ext == ".bmp") return TOutputKind::Bmp;
  throw EUsageError("the output must be a .png, .bmp, .webp or .gif file, not '" + path.string() +
                    "'");
}

void WritePicture(const TBitmap& frame, const std::filesystem::path& path) {
  if (OutputKindOf(path) == TOutputKind::Png)
    WritePng(frame, path);
  else
    WriteBmp(frame, path);
}

}  // namespace

// An old picture larger than width x height is cut off at the right and bottom; a smaller one
// leaves black there.
TBitmap MakeSnapshot(const TBitmap& oldPicture, int width, int height) {
  TBitmap snapshot(width, height);  // black
  snapshot.Canvas().DrawBitmap(0, 0, oldPicture);
  return snapshot;
}

void Render(const TRenderOptions& options, std::ostream& out) {
  if (options.Mode == TRenderOptions::TMode::List) {
    // The bound is inclusive because styles run from 0 to EffectCount, so EffectCount + 1 lines
    // are printed.
    for (int style = 0; style <= EffectCount; ++style)
      out << style << '\t' << StyleName(style) << '\n';
    return;
  }
  if (options.Mode == TRenderOptions::TMode::Animation) return RenderAnimation(options);
  if (options.Mode == TRenderOptions::TMode::AnimatedGallery)
    return RenderAnimatedGallery(options, out, TerminalProgress());
  if (options.Mode == TRenderOptions::TMode::Slideshow) {
    MakeSlideshowVideo(options.Slideshow, options.Out, options.Seed, std::cerr,
                       TProgressBar::StandardErrorIsTerminal());
    return;
  }
  if (options.Mode == TRenderOptions::TMode::Gallery) {
    OutputKindOf(options.Gallery);  // fail early
    const bool given = !options.From.empty();
    // Read in this order, so that a fault of --from is the one told first.
    const TBitmap oldPicture =
        given ? ReadStill(options.From, "--from", PreviewStillLimit) : GalleryOldPicture();
    const TBitmap newPicture =
        given ? ReadStill(options.To, "--to", PreviewStillLimit) : GalleryNewPicture();
    const TBitmap gallery =
        MakeGallery(oldPicture, newPicture, options.Step, options.Progress, options.Seed);
    WritePicture(gallery, options.Gallery);
    return;
  }
  if (options.Mode == TRenderOptions::TMode::Frame) OutputKindOf(options.Out);  // fail early

  TBitmap oldPicture = ReadStill(options.From, "--from", FrameStillLimit);
  TBitmap newPicture = ReadStill(options.To, "--to", FrameStillLimit);
  const TBitmap snapshot = MakeSnapshot(oldPicture, newPicture.Width(), newPicture.Height());
  oldPicture = TBitmap();  // what shows of it is in the snapshot
  TBitmap frame(newPicture.Width(), newPicture.Height());
  RandomSeed = options.Seed;

  if (options.Mode == TRenderOptions::TMode::Frame) {
    ComposeFrame(frame, snapshot, newPicture, options.Style, options.Step, options.Progress);
    WritePicture(frame, options.Out);
    return;
  }

  // Every frame a view shows in one run: the first step after the start
  // value, up to and including the end; all put in place at the end, or none.
  TStopSignals stopSignals;
  TFramesFolder folder(options.Frames);
  int progress = options.Reverse ? 100 : 0;
  TFrameHistory history;  // each frame is composed from the one before
  while (!RunEnded(progress, options.Reverse)) {
    TStopSignals::ThrowIfReceived();
    // Progress moves before the frame is composed, so the start value itself gets no frame: with
    // step 4 forwards the frames are at 4, 8 and so on to 100, 25 in all.
    progress = NextProgress(progress, options.Step, options.Reverse);
    ComposeFrame(frame, snapshot, newPicture, options.Style, options.Step, progress, {}, &history);
    folder.Add(frame);
  }
  // Catches a signal that came while the last frame was being made; past this point the folder is
  // committed.
  TStopSignals::ThrowIfReceived();
  folder.Commit();
}

}  // namespace vemlo
