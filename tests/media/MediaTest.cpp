// The media layer's own rules: containers, the missing-encoder text, the
// temporary output.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "media/AudioProbe.h"
#include "media/MediaError.h"
#include "media/TemporaryOutput.h"
#include "media/VideoContainer.h"
#include "media/VideoEncoder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Checks how a path's extension picks a container, how packet counts become a verdict on a sound,
// and which files exist on disk while a video is written, refused or abandoned. The first three
// tests call functions on plain values. The others share a fixture that gives each test an empty
// folder, so counting its entries shows whether a temporary output was left behind.
TEST(VideoContainer, ByExtensionWithoutRegardToCase) {
  const struct {
    const char* path;
    const char* muxer;  // nullptr: none
    const char* encoder;
    // Stays 0 in the rows without a container, where the loop moves on before reading it.
    int crf;
  } cases[] = {{"a.mp4", "mp4", "libx264", 20},         {"b/c.MKV", "matroska", "libx264", 20},
               {"show.webm", "webm", "libvpx-vp9", 32}, {"show.avi", nullptr, nullptr, 0},
               {"show", nullptr, nullptr, 0},           {"mp4", nullptr, nullptr, 0}};
  for (const auto& c : cases) {
    const auto container = VideoContainerOf(c.path);
    ASSERT_EQ(container.has_value(), c.muxer != nullptr) << c.path;
    if (!container) continue;
    EXPECT_STREQ(container->Muxer, c.muxer);
    EXPECT_STREQ(container->Encoder, c.encoder);
    EXPECT_EQ(container->DefaultCrf, c.crf);
  }
}

// The optionals are dereferenced unchecked, so this relies on .mp4 and .webm being known
// extensions.
TEST(VideoContainer, MissingEncoderNamesCodecEncoderAndContainer) {
  EXPECT_EQ(MissingEncoderText(*VideoContainerOf("x.mp4")),
            "this system's FFmpeg has no H.264 encoder (libx264) for .mp4");
  EXPECT_EQ(MissingEncoderText(*VideoContainerOf("x.webm")),
            "this system's FFmpeg has no VP9 encoder (libvpx-vp9) for .webm");
  EXPECT_EQ(UnknownContainerText("x.avi"),
            "the output must be a .mp4, .mkv or .webm file, not 'x.avi'");
}

TEST(SoundProbe, ASoundIsOneOfWhichMorePacketsDecodeThanFail) {
  const struct {
    // A tie is still taken: 1 decoded against 1 failed passes, 1 against 2 does not. With no
    // failures, 0 packets and 5 packets that yield nothing get different texts.
    int packets, decoded, failed;
    const char* says;  // "": taken
  } cases[] = {
      {40, 40, 0, ""},
      {40, 39, 1, ""},  // one damaged packet
      {2, 1, 1, ""},
      {3, 1, 2, "its mp3 sound does not decode: Invalid data found when processing input"},
      {22, 0, 22, "its mp3 sound does not decode: Invalid data found when processing input"},
      {0, 0, 0, "its mp3 sound is empty"},
      {5, 0, 0, "its mp3 sound decodes to no sound"},
  };
  for (const auto& c : cases) {
    TSoundProbe probe;
    for (int i = 0; i < c.packets; ++i) probe.Packets.emplace_back(av_packet_alloc());
    probe.Decoded = c.decoded;
    probe.Failed = c.failed;
    // FFmpeg's text for this code is the tail of the expected messages.
    if (c.failed) probe.LastError = AVERROR_INVALIDDATA;
    EXPECT_EQ(SoundProbeFault(probe, "mp3"), c.says)
        << c.packets << " packets, " << c.decoded << " decoded, " << c.failed << " failed";
  }
}

class MediaFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests running at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("vemlo-media-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Counts direct children only, dot files included, so a temporary named ".v.mp4." and so on is
  // seen.
  size_t Entries() const {
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  fs::path dir;
};

TEST_F(MediaFiles, TemporaryTakesThePlaceOfTheTargetOnlyWhenCommitted) {
  std::ofstream(dir / "v.mp4") << "old";
  {
    TTemporaryOutput temporary(dir / "v.mp4");
    EXPECT_EQ(temporary.Path().parent_path(), dir);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(temporary.Path().filename().string().rfind(".v.mp4.", 0), 0u);
    EXPECT_TRUE(fs::exists(temporary.Path()));
    std::ofstream(temporary.Path()) << "new";
  }
  EXPECT_EQ(Entries(), 1u);
  std::string text;
  std::ifstream(dir / "v.mp4") >> text;
  EXPECT_EQ(text, "old");
  {
    TTemporaryOutput temporary(dir / "v.mp4");
    std::ofstream(temporary.Path()) << "new";
    temporary.Commit();
  }
  EXPECT_EQ(Entries(), 1u);
  // If this open failed, text would keep "old" and the check below would fail.
  std::ifstream(dir / "v.mp4") >> text;
  EXPECT_EQ(text, "new");
}

TEST_F(MediaFiles, EncoderRefusesWhatItCannotWrite) {
  const struct {
    const char* name;
    int width, height, fps;
    const char* says;
  } cases[] = {{"v.avi", 320, 240, 30, "must be a .mp4, .mkv or .webm"},
               {"v.mp4", 321, 240, 30, "size must be even"},
               {"v.mkv", 0, 240, 30, "size must be even"},
               {"v.webm", 320, 240, 0, "frame rate"},
               {"no-folder/v.mp4", 320, 240, 30, "Cannot write '"}};
  for (const auto& c : cases) {
    TVideoSettings settings;
    settings.Width = c.width;
    settings.Height = c.height;
    settings.Fps = c.fps;
    try {
      // The constructor itself must throw; no frame is ever written.
      TVideoEncoder encoder(dir / c.name, settings);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EMediaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // A refusal leaves no temporary, and the missing "no-folder" is not created either.
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(MediaFiles, AnEncoderLeftUnfinishedLeavesNothing) {
  TVideoSettings settings;
  settings.Width = 64;
  settings.Height = 48;
  {
    TVideoEncoder encoder(dir / "v.mp4", settings);
    for (int i = 0; i < 5; ++i) encoder.Write(TBitmap(64, 48));
    // A frame of the wrong size throws but leaves the encoder alive, its temporary still in place
    // until the scope ends without Finish.
    EXPECT_THROW(encoder.Write(TBitmap(32, 48)), EMediaError);
    EXPECT_EQ(Entries(), 1u);  // the temporary
  }
  EXPECT_EQ(Entries(), 0u);
}

// A file size limit the video outgrows: the muxer's write fails, and the
// error names the video as the codecs name a file they cannot write.
TEST_F(MediaFiles, AFailedWriteNamesTheVideo) {
  TVideoSettings settings;
  settings.Width = 320;
  settings.Height = 240;
  TBitmap noise(320, 240);
  uint32_t random = 1;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process; ignored, the oversized write fails with an error
  // instead.
  const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges.
  small.rlim_cur = 64 * 1024;
  for (const char* name : {"v.mp4", "v.webm"}) {
    std::string error;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      TVideoEncoder encoder(dir / name, settings);
      for (int frame = 0; frame < 30; ++frame) {
        // Fresh noise for every frame compresses badly, which pushes 30 small frames past 64 KiB.
        for (TPixel* p = noise.Pixels(); p != noise.Pixels() + 320 * 240; ++p)
          *p = (random = random * 1664525 + 1013904223) >> 8;
        encoder.Write(noise);
      }
      encoder.Finish();
    } catch (const EMediaError& e) {
      error = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // An empty error, meaning nothing threw, fails here too. The expected path is the requested
    // one, not the temporary's.
    EXPECT_EQ(error, "Cannot write '" + (dir / name).string() + "': File too large");
  }
  std::signal(SIGXFSZ, savedSignal);
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace
}  // namespace vemlo
