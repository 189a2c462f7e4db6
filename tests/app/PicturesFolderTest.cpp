// Where the sixteen pictures go: beside the program, else the user's own
// runtime or cache folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/PicturesFolder.h"
#include "framework/Files.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// Checks which folder MakePicturesFolder makes and returns: vemlo beside the program, else one in
// the runtime folder, else one in the cache folder, with the home's .cache used when no cache
// folder is given. The fallbacks are strings in the order runtime, cache, home, and an empty or
// relative runtime or cache folder is passed over. Each test has its own root, named after the
// process and the test, so that runs side by side do not meet.
class PicturesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("vemlo-pictures-folder-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "bin");
  }
  void TearDown() override { fs::remove_all(root); }

  // A program folder nothing can be made in: a file stands there.
  fs::path Unusable() {
    // A path below a plain file cannot be created whatever the user's rights, whereas permission
    // bits would not stop root.
    std::ofstream(root / "file") << "x";
    return root / "file";
  }
  static mode_t Mode(const fs::path& path) {
    struct stat facts {};
    // EXPECT rather than ASSERT, which only works in a function returning void; on failure the
    // zeroed struct gives mode 0.
    EXPECT_EQ(::stat(path.c_str(), &facts), 0) << path;
    return facts.st_mode & 0777;
  }

  fs::path root;
};

TEST_F(PicturesFolder, TheFirstPlaceThatWorksIsMadeAndUsed) {
  const struct {
    const char* what;
    bool besideUsable;
    std::string runtime, cache, home;
    fs::path expected;  // under root
  } cases[] = {
      {"beside the program", true, "R", "C", "H", "bin/vemlo"},
      {"the runtime folder", false, "R", "C", "H", "R/vemlo-slideshow"},
      {"the cache folder", false, "", "C", "H", "C/vemlo/pictures"},
      {"a relative runtime folder is no place", false, "relative", "C", "H", "C/vemlo/pictures"},
      {"the home's cache", false, "", "", "H", "H/.cache/vemlo/pictures"},
      {"a relative cache folder counts as none", false, "", "rel", "H", "H/.cache/vemlo/pictures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Folders made for the row before would still be there. Only bin and R are made again, so the
    // call has to create C or H along with the folders below it.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "R");
    // R, C and H are folders under root; other names stay as they are.
    const auto place = [&](const std::string& name) {
      return name == "R" || name == "C" || name == "H" ? (root / name).string() : name;
    };
    const TPicturesFolderFallbacks fallbacks{place(c.runtime), place(c.cache), place(c.home)};
    const fs::path folder =
        MakePicturesFolder(c.besideUsable ? root / "bin" : Unusable(), fallbacks);
    EXPECT_EQ(folder, root / c.expected);
    EXPECT_TRUE(fs::is_directory(folder));
  }
}

TEST_F(PicturesFolder, AFallbackIsTheUsersOnlyAndAnExistingFolderIsKept) {
  fs::create_directories(root / "runtime");
  const TPicturesFolderFallbacks fallbacks{(root / "runtime").string(), "", ""};
  const fs::path folder = MakePicturesFolder(Unusable(), fallbacks);
  EXPECT_EQ(Mode(folder), 0700u);
  std::ofstream(folder / "mine.jpg") << "x";
  // The file from Unusable still stands there, so this call takes the same fallback again and must
  // keep the folder's contents.
  EXPECT_EQ(MakePicturesFolder(root / "file", fallbacks), folder);
  EXPECT_TRUE(fs::exists(folder / "mine.jpg"));
}

TEST_F(PicturesFolder, AFileNamedLikeTheFolderBesideTheProgramIsLeftAlone) {
  std::ofstream(root / "bin" / "vemlo") << "a file of someone's";
  fs::create_directories(root / "runtime");
  const fs::path folder = MakePicturesFolder(root / "bin", {(root / "runtime").string(), "", ""});
  EXPECT_EQ(folder, root / "runtime" / "vemlo-slideshow");
  EXPECT_TRUE(fs::is_regular_file(root / "bin" / "vemlo"));
}

TEST_F(PicturesFolder, NoPlaceThatWorksNamesEveryPlaceTried) {
  const fs::path file = Unusable();
  try {
    // Each of the three places lies below a plain file and so fails with the same error; the empty
    // home adds no fourth.
    MakePicturesFolder(file, {(file / "run").string(), (file / "cache").string(), ""});
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    const std::string text = e.what();
    for (const fs::path& tried :
         {file / "vemlo", file / "run" / "vemlo-slideshow", file / "cache" / "vemlo" / "pictures"})
      EXPECT_NE(text.find("\"" + tried.string() + "\": Not a directory"), std::string::npos)
          << text;
  }
}

}  // namespace
}  // namespace vemlo
