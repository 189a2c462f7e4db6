// --frames when a frame cannot be written: the real program in a child
// whose files may not grow past a limit (RLIMIT_FSIZE, SIGXFSZ ignored, so
// that a write past it fails with EFBIG as on a full disk).

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "codecs/PngEncoder.h"
#include "tests/support/Command.h"
#include "tools/vemlo-render/FramesFolder.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

constexpr int Side = 200;

// Pixels no PNG filter predicts: its file is about as large as its pixels.
TBitmap Noise() {
  TBitmap picture(Side, Side);
  uint32_t state = 12345;
  for (int i = 0; i < Side * Side; ++i) {
    state = state * 1664525u + 1013904223u;
    picture.Pixels()[i] = state >> 8;
  }
  return picture;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FramesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemlo-frames-folder-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "logs");
    TBitmap plain(Side, Side);  // black: a frame of it is a tiny file
    WritePng(plain, dir / "plain.png");
    WritePng(Noise(), dir / "noise.png");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A run of a wipe from the plain picture to the noise, each file at most
  // limitKb KB: the first frames are small, the last ones about 120 KB.
  test::TCommandResult RunLimited(int limitKb, const std::string& frames) {
    return test::RunCommand("cd '" + dir.string() + "' && trap '' XFSZ && ulimit -f " +
                                std::to_string(limitKb) + " && exec " + VEMLO_RENDER +
                                " --from plain.png --to noise.png --style 1 --frames " + frames,
                            dir / "logs");
  }

  fs::path dir;
};

TEST_F(FramesFolder, AFailedRunLeavesNoFolderItMadeAndNoFrames) {
  const struct {
    int limitKb;
    const char* frames;
    const char* made;                              // the outermost folder the run makes
  } cases[] = {{1, "frames", "frames"},            // not even the first frame fits
               {60, "frames", "frames"},           // the first frames fit, the last do not
               {60, "new/deeper/frames", "new"}};  // every folder it made goes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames + std::string(" at ") + std::to_string(c.limitKb) + " KB");
    const auto r = RunLimited(c.limitKb, c.frames);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("vemlo-render: Cannot write '" + std::string(c.frames) + "/frame-"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / c.made));
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"logs", "noise.png", "plain.png"}));
  }
}

TEST_F(FramesFolder, AFailedRunLeavesAFolderThatWasThereAsItWas) {
  fs::create_directories(dir / "frames");
  std::ofstream(dir / "frames" / "frame-000.png") << "an earlier run's frame";
  std::ofstream(dir / "frames" / "notes.txt") << "the user's";
  const auto r = RunLimited(60, "frames");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(NamesIn(dir / "frames"), (std::vector<std::string>{"frame-000.png", "notes.txt"}));
  std::ifstream old(dir / "frames" / "frame-000.png");
  std::string text;
  std::getline(old, text);
  EXPECT_EQ(text, "an earlier run's frame");
}

TEST_F(FramesFolder, AWholeRunPutsEveryFrameInPlace) {
  const auto r = RunLimited(1000, "new/frames");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> names = NamesIn(dir / "new" / "frames");
  ASSERT_EQ(names.size(), 25u);  // step 4: 4, 8, ... 100
  for (int i = 0; i < 25; ++i) EXPECT_EQ(names[i], FrameFileName(i));
}

}  // namespace
}  // namespace vemlo
