/*
 * Binds each slideshow option to a field of the settings, then checks the finished settings
 * against one another and against the output file. AddSlideshowOptions has to run before the
 * command line is parsed and CheckSlideshowOptions after it, since the check asks the reader which
 * options were given. Rules that need two options together, such as --crf with the container of
 * --out, wait for the check because the options may come in any order. The callbacks hold the
 * settings by reference, so these must live as long as the reader may call them.
 */
#include "tools/vemlo-render/SlideshowOptions.h"

#include <cmath>

#include "cli/DecimalText.h"
#include "effects/StyleList.h"
#include "media/VideoContainer.h"

namespace vemlo {
namespace {

// The options that mean something only with --slideshow.
const char* const OwnOptions[] = {"--fps",    "--seconds", "--transition-seconds",
                                  "--styles", "--easing",  "--motion",
                                  "--crf",    "--quality", "--audio"};
// The options of the other modes.
const char* const OtherOptions[] = {"--from",     "--to",      "--style",  "--step",
                                    "--progress", "--reverse", "--frames", "--gallery"};

// Seconds as C reads a decimal number (".5" and "5." too), any number of
// decimals.
constexpr TDecimalRule SecondsRule{.Lo = 0, .Hi = 86400, .Loose = true};
// Unlike a hold, a transition has no least number of frames: 0.01 seconds at 30 fps is 0.3 of a
// frame, rounds to 0, and one picture then follows the other directly.
constexpr TDecimalRule TransitionSecondsRule{.Lo = 0, .Hi = 3600, .Loose = true};

// Matches the exact lower-case word; nullopt leaves the error to the caller, which knows the
// option's name.
std::optional<TVideoQuality> QualityOfName(const std::string& name) {
  if (name == "fast") return TVideoQuality::Fast;
  if (name == "balanced") return TVideoQuality::Balanced;
  if (name == "best") return TVideoQuality::Best;
  return std::nullopt;
}

}  // namespace

void AddSlideshowOptions(TOptionReader& reader, TSlideshowSettings& s) {
  reader.Value("--slideshow", s.Inputs, "DIR|FILE...",
               "make a slideshow video of these folders' and files' pictures");
  reader.Number("--fps", s.Video.Fps, 1, 240, "N", "frames a second, 1 to 240 (default 30)");
  reader.Text(
      "--seconds",
      [&](const std::string& text) { s.Seconds = ParseDecimal("--seconds", text, SecondsRule); },
      "S", "how long each picture holds, such as 2.5 (default 3)");
  reader.Text(
      "--transition-seconds",
      [&](const std::string& text) {
        s.TransitionSeconds = ParseDecimal("--transition-seconds", text, TransitionSecondsRule);
      },
      "T", "how long each transition runs (default 1)");
  reader.Parsed("--styles", s.Styles, ParseStyleList, "LIST",
                "the styles to draw from, such as 1-34,Fade,70 (default all)");
  reader.Text(
      "--easing",
      [&](const std::string& text) {
        const std::optional<TEasing> easing = EasingOfName(text);
        // Raised before the assignment, so an unknown word leaves the easing as it was.
        if (!easing)
          throw EUsageError("--easing: linear, ease-in, ease-out or ease-in-out, not '" + text +
                            "'");
        s.Easing = *easing;
      },
      "E", "the transitions' timing: linear, ease-in, ease-out, ease-in-out");
  reader.Flag("--motion", s.Motion, "let each picture drift and grow slowly while it shows");
  // One range for every codec; the container's own MaxCrf is applied in CheckSlideshowOptions,
  // once --out is known.
  reader.Number("--crf", s.Video.Crf, 0, 63, "N",
                "constant quality, lower is better (default 20 for H.264, 32 for VP9)");
  reader.Text(
      "--quality",
      [&](const std::string& text) {
        const std::optional<TVideoQuality> quality = QualityOfName(text);
        if (!quality) throw EUsageError("--quality: fast, balanced or best, not '" + text + "'");
        s.Video.Quality = *quality;
      },
      "Q", "encoder effort: fast, balanced or best (default balanced)");
  reader.Value("--audio", s.Audio, "FILE",
               "the sound track: FILE's first audio stream, cut to the video's length");
}

bool CheckSlideshowOptions(const TOptionReader& reader, const TSlideshowSettings& s,
                           const std::filesystem::path& out) {
  if (!reader.Given("--slideshow")) {
    // A slideshow option on its own is an error instead of being ignored. With several, the first
    // in OwnOptions' order is named, not the first on the command line.
    for (const char* option : OwnOptions)
      if (reader.Given(option)) throw EUsageError(std::string(option) + " goes with --slideshow");
    return false;
  }
  for (const char* option : OtherOptions)
    if (reader.Given(option))
      throw EUsageError(std::string("--slideshow makes a video: no ") + option);
  if (out.empty()) throw EUsageError("--slideshow needs --out VIDEO");
  // An empty Audio means no sound track in the settings, so an empty name given on purpose has to
  // be caught here.
  if (reader.Given("--audio") && s.Audio.empty()) throw EUsageError("--audio needs a file");
  const std::optional<TVideoContainer> container = VideoContainerOf(out);
  if (!container) throw EUsageError(UnknownContainerText(out));
  if (s.Video.Crf > container->MaxCrf)
    throw EUsageError("--crf: 0 to " + std::to_string(container->MaxCrf) + " for " +
                      container->CodecName + ", not " + std::to_string(s.Video.Crf));
  // The same rounding as HoldFrames: at 30 fps, 0.01 seconds gives 0.3, so 0 frames, and is
  // refused, while 0.02 gives 0.6, so 1 frame, and passes.
  if (std::lround(s.Seconds * s.Video.Fps) < 1)
    throw EUsageError("--seconds: each picture needs at least one frame at " +
                      std::to_string(s.Video.Fps) + " fps");
  return true;
}

}  // namespace vemlo
