// What a slideshow video's size costs in memory, and the sizes refused for it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "codecs/PngEncoder.h"
#include "tests/support/Command.h"
#include "tools/vemlo-render/RenderOptions.h"
#include "tools/vemlo-render/VideoMemory.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Two containers that get H.264 and one that gets VP9, as the refusals below spell out, so both
// codecs' estimates are reached.
const char* const Outs[] = {"show.mp4", "show.mkv", "show.webm"};
const char* const Qualities[] = {"fast", "balanced", "best"};

TRenderCommandLine Parse(const std::string& size, const char* out, const char* quality) {
  return ParseRenderCommandLine(
      {"--slideshow", "pictures", "--out", out, "--size", size, "--quality", quality});
}

// The limit has to leave room for these. The costliest, 3840x2160 with H.264 at best, was measured
// at 3778 MB; the estimate may be at most 1.5 times that, 5667 MB, which is still under 6 GiB
// (about 6442 MB).
TEST(VideoMemory, TheCommonSizesAreTakenWithEveryCodecAndQuality) {
  const struct {
    const char* text;
    int width, height;
  } sizes[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};
  for (const auto& size : sizes)
    for (const char* out : Outs)
      for (const char* quality : Qualities) {
        const TRenderCommandLine c = Parse(size.text, out, quality);
        ASSERT_TRUE(c.Options) << size.text << ' ' << out << ' ' << quality << ": " << c.Err;
        EXPECT_EQ(c.Options->Slideshow.Video.Width, size.width);
        EXPECT_EQ(c.Options->Slideshow.Video.Height, size.height);
      }
}

// Size, codec and quality decide together. 5120x2880 with H.264 at best was measured at 6353 MB,
// just under 6 GiB, so it is the estimate's margin that puts it over.
TEST(VideoMemory, ASizePastTheLimitIsRefusedNamingItsCost) {
  const struct {
    const char *size, *out, *quality, *says;
  } cases[] = {
      {"8192x8192", "show.mp4", "fast", "with H.264 at --quality fast (the limit is 6 GiB)"},
      {"8192x8192", "show.webm", "best", "with VP9 at --quality best (the limit is 6 GiB)"},
      {"5120x2880", "show.mkv", "best", "with H.264 at --quality best (the limit is 6 GiB)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " " + c.out);
    const TRenderCommandLine r = Parse(c.size, c.out, c.quality);
    EXPECT_FALSE(r.Options);
    EXPECT_EQ(r.ExitCode, 2);
    // The message is checked before and after the figure, not the figure itself, so the estimate
    // can be tuned without touching these cases.
    const std::string start = "vemlo-render: --size " + std::string(c.size) + " would take about ";
    EXPECT_EQ(r.Err.substr(0, start.size()), start) << r.Err;
    EXPECT_NE(r.Err.find(" GB of memory " + std::string(c.says) + "\n"), std::string::npos)
        << r.Err;
  }
}

// The peak resident memory measured of short renders (VideoMemory.cpp's
// table, in MB): each estimate is above it.
TEST(VideoMemory, TheEstimateIsAboveWhatWasMeasured) {
  const struct {
    int width, height;
    double mb[6];  // H.264 fast, balanced, best; VP9 fast, balanced, best
  } measured[] = {{640, 480, {153, 197, 212, 143, 226, 227}},
                  {1280, 720, {391, 503, 537, 250, 320, 321}},
                  {1920, 1080, {770, 1014, 1094, 433, 503, 503}},
                  {2560, 1440, {1217, 1585, 1716, 715, 760, 760}},
                  {3840, 2160, {2522, 3477, 3778, 1426, 1469, 1470}},
                  {5120, 2880, {4426, 5762, 6353, 2506, 2505, 2506}}};
  const TVideoQuality qualities[] = {TVideoQuality::Fast, TVideoQuality::Balanced,
                                     TVideoQuality::Best};
  for (const auto& m : measured)
    for (int i = 0; i < 6; ++i) {
      // The column gives both settings: i % 3 picks the quality and i < 3 the codec. Column 4 is
      // thus balanced in a .webm, 226 MB at 640x480.
      TVideoSettings video;
      video.Width = m.width;
      video.Height = m.height;
      video.Quality = qualities[i % 3];
      const double estimate =
          double(VideoMemoryEstimate(video, *VideoContainerOf(i < 3 ? "v.mp4" : "v.webm")));
      // The table is in millions of bytes, hence 1e6. For 1094 MB the estimate must lie from 1094
      // to 1641 MB: lower would let through a video that needs more, higher would refuse sizes
      // that fit.
      EXPECT_GE(estimate, m.mb[i] * 1e6) << m.width << 'x' << m.height << " column " << i;
      EXPECT_LE(estimate, m.mb[i] * 1e6 * 1.5) << m.width << 'x' << m.height << " column " << i;
    }
}

TEST(VideoMemory, TheProgramRefusesBeforeMakingAnything) {
  const fs::path dir =
      fs::temp_directory_path() / ("vemlo-video-memory-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pictures");
  fs::create_directories(dir / "logs");
  // A real picture, so the refusal cannot come from an empty folder.
  WritePng(TBitmap(64, 48), dir / "pictures" / "p.png");
  // The command's captured output goes to its own folder, to keep it out of the listing below.
  const auto r = test::RunCommand("cd '" + dir.string() + "' && " + VEMLO_RENDER +
                                      " --slideshow pictures --out show.webm --size 8192x8192",
                                  dir / "logs");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("would take about"), std::string::npos) << r.err;
  std::vector<fs::path> made;
  for (const auto& entry : fs::directory_iterator(dir)) made.push_back(entry.path().filename());
  // A directory is listed in no particular order.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<fs::path>{"logs", "pictures"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vemlo
