// The settings file's text without the file: what a rewrite keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/SettingsText.h"
#include "tests/support/SettingsFiles.h"

namespace vemlo {
namespace {

TEST(SettingsText, ARewriteOfARewriteChangesNothing) {
  const std::string header = "Windows Registry Editor Version 5.00";
  const std::string cases[] = {
      test::FirstRunSettingsFile,
      header + "\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n\"a\"=\"1\"",  // no final break
      // Lines ending in carriage returns in a file of "\n" endings.
      header + "\n\n; note\r\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n\"a\"=hex:01,\\\r\n  02\n",
      "\xEF\xBB\xBF" + header + "\r\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const std::vector<uint8_t> once =
        RewriteSettings(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(RewriteSettings(once), once);
    EXPECT_EQ(ReadSettingsString(WriteSettingsString(once, "software\\vemlo", "b", "c:\\"),
                                 "software\\vemlo", "b"),
              "c:\\");
  }
}

}  // namespace
}  // namespace vemlo
