/*
 * Makes the slideshow video by joining two threads through a short queue: TSlideshowFrames
 * composes frames on one, and the caller's thread takes them out, encodes them and moves the
 * progress bar. Notes about skipped pictures are gathered on the composing side and printed on the
 * caller's. Stop signals are looked for before each frame is encoded and again before the file is
 * finished, and an error on the way still prints the notes left.
 */
#include "tools/vemlo-render/Slideshow.h"

#include <chrono>
#include <cstdio>

#include "effects/Random.h"
#include "media/MediaError.h"
#include "media/VideoContainer.h"
#include "tools/vemlo-render/FrameQueue.h"
#include "tools/vemlo-render/ProgressBar.h"
#include "tools/vemlo-render/SlideshowFrames.h"
#include "tools/vemlo-render/SlideshowInputs.h"
#include "tools/vemlo-render/StopSignals.h"

namespace vemlo {
namespace {

constexpr std::size_t QueuedFrames = 4;

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

// The sound track's file, opened and probed before anything else is done;
// none without one.
std::unique_ptr<TAudioSource> OpenAudio(const std::filesystem::path& audio,
                                        const std::filesystem::path& out) {
  if (audio.empty()) return nullptr;
  // The container comes from the output's name, and the audio source is given it along with the
  // file.
  const std::optional<TVideoContainer> container = VideoContainerOf(out);
  if (!container) throw EMediaError(UnknownContainerText(out));
  try {
    return std::make_unique<TAudioSource>(audio, *container);
  } catch (const EMediaError& e) {
    // The same error type is raised again with the option and file in front, as the bare reason
    // would not say which input failed.
    throw EMediaError("--audio " + audio.string() + ": " + e.what());
  }
}

std::string AudioSummary(const TAudioSource& audio) {
  if (audio.Copies()) return audio.Codec() + " copied";
  return audio.Codec() + " encoded as " + audio.OutputCodec();
}

}  // namespace

TSlideshowReport MakeSlideshowVideo(const TSlideshowSettings& settings,
                                    const std::filesystem::path& out, uint32_t seed,
                                    std::ostream& messages, bool live) {
  const TClock::time_point start = TClock::now();
  // Before the temporary file exists, so that no signal can leave it.
  TStopSignals stopSignals;
  std::unique_ptr<TAudioSource> audio = OpenAudio(settings.Audio, out);
  TSlideshowReport report;
  // Must come before the encoder is made, which takes the audio over and leaves this pointer
  // empty.
  if (audio) report.Audio = AudioSummary(*audio);
  // Must come before the frames object, whose constructor draws the transition styles.
  RandomSeed = seed;
  TSlideshowFrames frames(settings, SlideshowFiles(settings.Inputs), seed);
  TVideoEncoder encoder(out, settings.Video, std::move(audio));
  TProgressBar bar(frames.ExpectedFrames(), messages, live);
  const auto tellNotes = [&] {
    for (const std::string& note : frames.TakeNotes()) bar.Note("vemlo-render: " + note);
  };
  try {
    TFrameProducer producer(QueuedFrames,
                            [&](const TFrameProducer::TPush& push) { frames.Make(push); });
    while (std::optional<TBitmap> frame = producer.Next()) {
      tellNotes();
      TStopSignals::ThrowIfReceived();
      // Started after Next has returned, so waiting for a frame does not count as encoding.
      const TClock::time_point encodeStart = TClock::now();
      encoder.Write(*frame);
      report.EncodeSeconds += SecondsSince(encodeStart);
      // The expected count shrinks when the composing thread skips an unreadable picture, so it is
      // read again for each frame.
      bar.SetTotal(frames.ExpectedFrames());
      bar.Advance();
    }
    // Pictures skipped after the last frame was handed over have no later frame to print their
    // notes.
    tellNotes();
    TStopSignals::ThrowIfReceived();
    const TClock::time_point encodeStart = TClock::now();
    encoder.Finish();
    report.EncodeSeconds += SecondsSince(encodeStart);
  } catch (...) {
    tellNotes();
    throw;
  }
  report.Frames = encoder.FramesWritten();
  report.Pictures = frames.PicturesShown();
  report.ComposeSeconds = frames.ComposeSeconds();
  report.Seconds = SecondsSince(start);
  bar.Finish(SlideshowSummary(out, settings.Video, report));
  return report;
}

std::string SlideshowSummary(const std::filesystem::path& out, const TVideoSettings& video,
                             const TSlideshowReport& report) {
  char text[160];
  // The buffer holds only numbers; the path, which can be of any length, is joined as a string
  // below. The length shown is that of the video: 330 frames at 30 fps give 11.0 s.
  std::snprintf(text, sizeof text, ": %lld frames, %dx%d at %d fps, %.1f s in %.1f s",
                (long long)report.Frames, video.Width, video.Height, video.Fps,
                double(report.Frames) / video.Fps, report.Seconds);
  const std::string audio = report.Audio.empty() ? "" : "; audio " + report.Audio;
  return "vemlo-render: wrote " + out.string() + text + audio;
}

}  // namespace vemlo
