/*
 * Turns the options of the two animated modes into encoder settings and runs them. A single run is
 * read, composed and encoded in memory, then written to one file; the gallery passes its pictures
 * and settings on and reports the result on out. Progress of the gallery goes through a callback,
 * which TerminalProgress ties to a bar on standard error.
 */
#include "tools/vemlo-render/RenderAnimation.h"

#include <iostream>
#include <memory>

#include "codecs/FileBytes.h"
#include "tools/vemlo-render/Gallery.h"
#include "tools/vemlo-render/ProgressBar.h"
#include "tools/vemlo-render/Render.h"
#include "tools/vemlo-render/StillPicture.h"

namespace vemlo {
namespace {

TAnimationSettings SettingsOf(const TRenderOptions& options, TAnimationKind kind) {
  TAnimationSettings settings;
  settings.Kind = kind;
  settings.DelayMs = options.Delay;
  settings.HoldMs = options.Hold;
  settings.Lossless = options.Lossless;
  settings.Dither = options.Dither;
  return settings;
}

}  // namespace

void RenderAnimation(const TRenderOptions& options) {
  // The run keeps its own copies: the pictures read go before encoding.
  TRunFrames run = [&] {
    // Both pictures live only inside this lambda, so their memory is released before EncodeRun
    // starts.
    const TBitmap oldPicture = ReadStill(options.From, "--from", PreviewStillLimit);
    const TBitmap newPicture = ReadStill(options.To, "--to", PreviewStillLimit);
    return TRunFrames(MakeSnapshot(oldPicture, newPicture.Width(), newPicture.Height()), newPicture,
                      options.Style, options.Step, options.Reverse, options.Seed);
  }();
  // AnimationKindOf is dereferenced untested: the option check picks the Animation mode only when
  // --out has such a kind. Encoding ends before the write begins, so a failed encoding leaves
  // options.Out untouched.
  WriteFileAtomically(options.Out,
                      EncodeRun(run, SettingsOf(options, *AnimationKindOf(options.Out))));
}

void RenderAnimatedGallery(const TRenderOptions& options, std::ostream& out,
                           const TProgressCallback& progress) {
  TAnimatedGallery gallery;
  gallery.Width = options.GalleryWidth;
  gallery.Height = options.GalleryHeight;
  gallery.Step = options.Step;
  gallery.Seed = options.Seed;
  gallery.Animation = SettingsOf(options, TAnimationKind::Webp);
  // Testing From is enough, since the option check demands both pictures or neither.
  const bool given = !options.From.empty();
  gallery.Pictures =
      given ? options.From.filename().string() + " to " + options.To.filename().string()
            : "the built-in stripes to the built-in sun";
  // Read in this order, so that a fault of --from is the one told first.
  const TBitmap oldPicture =
      given ? ReadStill(options.From, "--from", PreviewStillLimit) : GalleryOldPicture();
  const TBitmap newPicture =
      given ? ReadStill(options.To, "--to", PreviewStillLimit) : GalleryNewPicture();
  WriteAnimatedGallery(oldPicture, newPicture, gallery, options.Gallery, progress);
  out << "vemlo-render: wrote " << EffectCount << " animations and index.html to "
      << options.Gallery.string() << '\n';
}

TProgressCallback TerminalProgress() {
  if (!TProgressBar::StandardErrorIsTerminal()) return {};
  // Shared by the callback's copies; the last one gone clears the line.
  auto bar = std::make_shared<TProgressBar>(EffectCount, std::cerr, true, "animations");
  // done is a running count while Advance takes an increment: with 3 shown and done at 5, the bar
  // advances by 2. The total is ignored because the bar was made with EffectCount.
  return [bar](int done, int) { bar->Advance(done - bar->Done()); };
}

}  // namespace vemlo
