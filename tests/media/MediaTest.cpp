// The media layer's own rules: containers, the missing-encoder text, the
// temporary output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "media/MediaError.h"
#include "media/TemporaryOutput.h"
#include "media/VideoContainer.h"
#include "media/VideoEncoder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

TEST(VideoContainer, ByExtensionWithoutRegardToCase) {
  const struct {
    const char* path;
    const char* muxer;  // nullptr: none
    const char* encoder;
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

TEST(VideoContainer, MissingEncoderNamesCodecEncoderAndContainer) {
  EXPECT_EQ(MissingEncoderText(*VideoContainerOf("x.mp4")),
            "this system's FFmpeg has no H.264 encoder (libx264) for .mp4");
  EXPECT_EQ(MissingEncoderText(*VideoContainerOf("x.webm")),
            "this system's FFmpeg has no VP9 encoder (libvpx-vp9) for .webm");
  EXPECT_EQ(UnknownContainerText("x.avi"),
            "the output must be a .mp4, .mkv or .webm file, not 'x.avi'");
}

class MediaFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-media-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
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
      TVideoEncoder encoder(dir / c.name, settings);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const EMediaError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(MediaFiles, AnEncoderLeftUnfinishedLeavesNothing) {
  TVideoSettings settings;
  settings.Width = 64;
  settings.Height = 48;
  {
    TVideoEncoder encoder(dir / "v.mp4", settings);
    for (int i = 0; i < 5; ++i) encoder.Write(TBitmap(64, 48));
    EXPECT_THROW(encoder.Write(TBitmap(32, 48)), EMediaError);
    EXPECT_EQ(Entries(), 1u);  // the temporary
  }
  EXPECT_EQ(Entries(), 0u);
}

}  // namespace
}  // namespace vemlo
