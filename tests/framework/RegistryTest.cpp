/*
 * Checks TRegistry, which keeps registry-style keys and values in a text file laid out like a
 * regedit export. The file tests store chosen bytes in a test folder, put questions or writes to a
 * TRegistry on that path, and then compare the answers, the error texts and the bytes left on
 * disk. SettingsStep stands for the program's start-up sequence, while OpenVemlo goes straight to
 * a key that must exist already. Separate TRegistry objects in a test meet only through the file,
 * so a second one shows what was really stored. Many failure tests also list the folder, because a
 * write goes through a temporary file beside the settings. The last test leaves files aside and
 * checks how the default path follows from environment variables.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/Registry.h"
#include "framework/StrToInt.h"
#include "tests/support/SettingsFiles.h"

namespace vemlo {
namespace {

namespace fs = std::filesystem;

// The slideshow's start-up settings step: the seconds between pictures.
int SettingsStep(TRegistry& registry) {
  // Returned as it stands on a first run, so it has to agree with the "8" written below: the first
  // start and the second then use the same interval.
  int seconds = 8;
  registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
  // Asked before OpenKey, because opening with true creates a missing key and the two cases could
  // no longer be told apart.
  if (registry.KeyExists("software\\vemlo")) {
    registry.OpenKey("software\\vemlo", true);
    // A missing value reads as empty text, which StrToInt refuses. A key without this value
    // therefore raises EConvertError instead of falling back to 8.
    seconds = StrToInt(registry.ReadString("reg_showpause"));
    registry.ReadString("reg_photodir");
    // The number is dropped, but the conversion still matters: a target of "abc" makes the whole
    // step fail even when the interval before it was good.
    StrToInt(registry.ReadString("reg_phototarget"));
  } else {
    // On a first run this is what creates the key. Its result is not looked at, so a file that
    // cannot be written shows up at the first WriteString below.
    registry.OpenKey("software\\vemlo", true);
    // Written with a capital S but read above in lower case; the step works on later runs only
    // because value names are matched without regard to case.
    registry.WriteString("reg_Showpause", "8");
    registry.WriteString("reg_photodir", "c:\\");
    registry.WriteString("reg_phototarget", "1");
  }
  registry.CloseKey();
  return seconds;
}

// Every byte of text in UTF-16LE, without a byte order mark.
std::string Utf16Le(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // The low byte goes first, so U+20AC becomes AC 20. Units are split one by one without looking
    // at pairs, which lets a test write a lone surrogate on purpose.
    bytes += char(unit & 0xFF);
    bytes += char(unit >> 8);
  }
  return bytes;
}

// Every byte of text in UTF-16BE, without a byte order mark.
std::string Utf16Be(const std::u16string& text) {
  std::string bytes;
  for (const char16_t unit : text) {
    // The high byte goes first here, so U+20AC becomes 20 AC.
    bytes += char(unit >> 8);
    bytes += char(unit & 0xFF);
  }
  return bytes;
}

// text in UTF-16LE with its closing NUL, as regedit writes hex(2) data.
std::string HexUtf16(const std::u16string& text) {
  std::string hex;
  // The added NUL is a full UTF-16 unit and gives two zero bytes: u"8" becomes 38,00,00,00.
  for (const char c : Utf16Le(text + u'\0')) {
    char pair[4];
    // The cast to uint8_t comes first because char may be signed: byte E9 would otherwise widen to
    // ffffffe9 and be cut off by the buffer. Four chars hold two digits, the comma and the closing
    // NUL.
    std::snprintf(pair, sizeof pair, "%02x,", unsigned(uint8_t(c)));
    hex += pair;
  }
  // Takes off the last comma, since hex data ending in a comma counts as damage. The NUL added
  // above means there is at least one byte, so hex is not empty here.
  hex.pop_back();
  return hex;
}

// The fixture for the file tests. The inherited folder and file give the place to work in;
// OpenVemlo looks at file when it is called, so a test may point it elsewhere first.
class Registry : public test::SettingsFolder {
 protected:
  // Names only what lies directly in the folder, hidden files included. The directory iterator
  // promises no order, so tests that expect several names sort the result first.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  // Opens software\vemlo under HKEY_LOCAL_MACHINE of the test's file.
  TRegistry OpenVemlo() {
    TRegistry registry(file);
    registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
    // An EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. If the key is missing, the test is marked as failed but goes on with no
    // key open.
    EXPECT_TRUE(registry.OpenKey("software\\vemlo", false));
    return registry;
  }
};

TEST_F(Registry, FirstRunCreatesTheKeyAndItsFolderWithTheThreeValuesInOrder) {
  // Neither "new" nor "new/vemlo" exists yet, so the first write has to make both folders before
  // it can make the file.
  file = folder / "new" / "vemlo" / "settings.reg";
  TRegistry registry(file);
  EXPECT_EQ(SettingsStep(registry), 8);
  EXPECT_EQ(Contents(file), test::FirstRunSettingsFile);
  EXPECT_FALSE(registry.HasCurrentKey());
}

TEST_F(Registry, LaterRunFindsTheValueWrittenAsRegShowpauseWhenReadingRegShowpause) {
  TRegistry first(file);
  SettingsStep(first);

  // A fresh object, so the answers have to come from the file and not from anything the first one
  // remembers.
  TRegistry later = OpenVemlo();
  EXPECT_TRUE(later.ValueExists("reg_showpause"));
  EXPECT_TRUE(later.ValueExists("REG_SHOWPAUSE"));
  later.WriteString("REG_SHOWPAUSE", "12");
  // The value keeps its place and its spelling.
  std::string expected = test::FirstRunSettingsFile;
  // Searches for the digit with its quotes, so that an 8 elsewhere in the file cannot match. The
  // name in the expected line stays reg_Showpause although the write said REG_SHOWPAUSE.
  expected.replace(expected.find("\"8\""), 3, "\"12\"");
  EXPECT_EQ(Contents(file), expected);

  TRegistry third(file);
  // The key exists now, so SettingsStep takes its reading branch and returns the stored 12 instead
  // of its default.
  EXPECT_EQ(SettingsStep(third), 12);
  EXPECT_EQ(Contents(file), expected);  // reading writes nothing
}

TEST_F(Registry, StoredIntervalIsConvertedOrFailsWithTheStoredText) {
  struct TCase {
    std::string ShowPause;  // the value line's right side; empty: no value
    std::string PhotoTarget;
    // Empty where the step must end in a conversion error.
    std::optional<int> Seconds;
    std::string Error;
  };
  // A leading blank and the $ form of hexadecimal are accepted, so " 12" gives 12 and "$A" gives
  // 10; trailing letters are not. The last row has a good interval and fails at the second
  // conversion, that of reg_phototarget.
  const TCase cases[] = {
      {"\" 12\"", "\"1\"", 12, ""},
      {"\"$A\"", "\"1\"", 10, ""},
      {"\"0\"", "\"1\"", 0, ""},
      {"\"\"", "\"1\"", {}, "'' is not a valid integer value"},
      {"\"8s\"", "\"1\"", {}, "'8s' is not a valid integer value"},
      {"", "\"1\"", {}, "'' is not a valid integer value"},  // value missing
      {"\"8\"", "\"abc\"", {}, "'abc' is not a valid integer value"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("reg_showpause " + c.ShowPause + ", reg_phototarget " + c.PhotoTarget);
    std::string text =
        "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n";
    // Only the row with an empty ShowPause leaves the line out. The row holding two quote
    // characters writes a value with empty text; both end in the same error, because a missing
    // value also reads as "".
    if (!c.ShowPause.empty()) text += "\"reg_Showpause\"=" + c.ShowPause + "\n";
    text += "\"reg_photodir\"=\"c:\\\\\"\n\"reg_phototarget\"=" + c.PhotoTarget + "\n";
    Store(file, text);
    TRegistry registry(file);
    try {
      // Should the step return where an error is due, c.Seconds is empty and no number equals it,
      // so the missing exception is reported. The check of c.Error then fails as well.
      EXPECT_EQ(SettingsStep(registry), c.Seconds);
      EXPECT_EQ(c.Error, "");
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), c.Error);
    }
    // Checked after success and failure alike: this step only reads when the key exists, so the
    // file must stay byte for byte the same.
    EXPECT_EQ(Contents(file), text);
  }
}

TEST_F(Registry, OnlyStringAndExpandableStringValuesReadAsText) {
  struct TCase {
    std::string Data;  // right side of the value line
    // Empty for data that ReadString must refuse with ERegistryException.
    std::optional<std::string> Text;
  };
  // Quoted text, hex(1) and hex(2) count as text; dword, plain hex and the other hex(n) kinds do
  // not, even where their bytes would spell characters. The bytes 38,00,00,00,39,00,00,00 are "8",
  // NUL, "9", and reading stops at the NUL. No bytes at all is an empty text, not an error.
  const TCase cases[] = {
      {"\"8\"", "8"},
      {"hex(2):" + HexUtf16(u"%HOME%\\pictures"), "%HOME%\\pictures"},  // not expanded
      {"hex(1):" + HexUtf16(u"caf\u00e9 \u20ac"), "caf\u00e9 \u20ac"},
      {"hex(2):38,00,00,00,39,00,00,00", "8"},  // ends at the first NUL
      {"hex(2):", ""},
      {"dword:0000000a", {}},
      {"hex:38,00", {}},
      {"hex(7):38,00,00,00,00,00", {}},
      {"hex(0):", {}},
      {"hex(b):0a,00,00,00,00,00,00,00", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Data);
    Store(file,
          "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n"
          "\"reg_Showpause\"=" +
              c.Data + "\n");
    TRegistry registry = OpenVemlo();
    // A value exists whatever its type, so this holds for the rows that ReadString refuses too.
    EXPECT_TRUE(registry.ValueExists("reg_showpause"));
    try {
      // For a refused type c.Text is empty, and a returned string never equals an empty optional,
      // so a missing exception fails here.
      EXPECT_EQ(registry.ReadString("reg_showpause"), c.Text);
    } catch (const ERegistryException& e) {
      EXPECT_FALSE(c.Text);
      // The message repeats the name as the caller gave it, reg_showpause, not as the file spells
      // it.
      EXPECT_EQ(std::string(e.what()),
                "Invalid data type for 'reg_showpause' (settings file \"" + file.string() + "\")");
    }
  }
}

TEST_F(Registry, ToleratesWhatRegeditWrites) {
  // Byte order mark, CRLF, comments, blank lines, a continued hex(2) value
  // and other keys around ours.
  const std::string hex = HexUtf16(u"%USERPROFILE%\\Pictures\\Slides");
  std::string continued = "\"reg_photodir\"=hex(2):";
  // Each byte takes three characters, "xx,", so a cut after 48 characters falls behind the comma
  // of the 16th byte. That matters because a line may only be continued after a comma. The last
  // piece gets no backslash, which would otherwise pull in the next value's line.
  for (size_t i = 0; i < hex.size(); i += 48) {
    continued += hex.substr(i, 48) + (i + 48 < hex.size() ? "\\\r\n  " : "");
  }
  // Holds two traps besides the layout: the key's path differs in case from the one asked for, and
  // the same path under HKEY_CURRENT_USER has an interval of 99 that must not be taken.
  const std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; exported\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vemlo]\r\n"
      "@=\"default\"\r\n"
      "\"Reg_ShowPause\" = \"5\"  \r\n" +
      continued +
      "\r\n"
      "\"reg_phototarget\"=\"1\"\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\software\\vemlo]\r\n"
      "\"reg_showpause\"=\"99\"\r\n"
      "\r\n";
  Store(file, text);
  TRegistry registry(file);
  EXPECT_EQ(SettingsStep(registry), 5);
  // SettingsStep closed the key but the root it set still applies, so opening the path again is
  // enough.
  registry.OpenKey("software\\vemlo", false);
  EXPECT_EQ(registry.ReadString("reg_photodir"), "%USERPROFILE%\\Pictures\\Slides");
  // The empty name asks for the key's default value, which the file writes as @.
  EXPECT_EQ(registry.ReadString(""), "default");
  EXPECT_EQ(Contents(file), text);
}

TEST_F(Registry, DamagedFileIsReportedWithItsLineAndLeftAlone) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::string key = "[HKEY_LOCAL_MACHINE\\software\\vemlo]\n";
  struct TCase {
    std::string Text;
    int Line;
    // A piece of the message, looked for anywhere in it, so that the rows need not repeat the full
    // wording.
    std::string Why;
  };
  const TCase cases[] = {
      {"", 1, "the first line is not \"Windows Registry Editor Version 5.00\""},
      {"REGEDIT4\n\n" + key, 1, "the first line is not"},
      {"\n" + header + key, 1, "the first line is not"},
      {header + "\"reg_Showpause\"=\"8\"\n" + key, 3, "a value comes before the first key"},
      {header + key + "reg_Showpause=8\n", 4, "neither a key, a value nor a comment"},
      {header + key + "\"reg_Showpause\"=\"8\n", 4, "the text has no closing quote"},
      {header + key + "\"reg_Showpause\"=\"8\"x\n", 4, "text follows the closing quote"},
      {header + key + "\"reg_Show\\pause\"=\"8\"\n", 4, "a backslash in the value name"},
      {header + key + "\"reg_photodir\"=\"c:\\\"\n", 4, "the text has no closing quote"},
      {header + key + "\"reg_Showpause\"\"8\"\n", 4, "\"=\" does not follow the value name"},
      {header + key + "\"reg_Showpause\"=8\n", 4, "neither a quoted text, a dword nor hex data"},
      {header + key + "\"reg_Showpause\"=dword:123456789\n", 4, "1 to 8 hexadecimal digits"},
      {header + key + "\"reg_Showpause\"=dword:\n", 4, "1 to 8 hexadecimal digits"},
      {header + key + "\"a\"=hex:4g,00\n", 4, "\"4g\" is not a byte"},
      {header + key + "\"a\"=hex:41 00\n", 4, "not separated by commas"},
      {header + key + "\"a\"=hex:41,\n", 4, "the hex data ends with a comma"},
      {header + key + "\"a\"=hex:41,,00\n", 4, "a byte of hex data is missing"},
      {header + key + "\"a\"=hex:41,\\,00\n", 4, "a byte of hex data is missing"},
      {header + key + "\"a\"=hex:410\n", 4, "\"410\" is not a byte"},
      {header + key + "\"a\"=hex(2:41,00\n", 4, "hex(n):"},
      {header + key + "\"a\"=hex(2):41,00,\\\n  00,4x\n", 5, "\"4x\" is not a byte"},
      {header + key + "\"a\"=hex(2):41,00,\\\n", 4, "past the end of the file"},
      {header + key + "\"a\"=hex(2):41\\\n  00\n", 4, "only be continued after a comma"},
      {header + key + "\"a\"=-\n", 4, "deletes a value"},
      {header + "[-HKEY_LOCAL_MACHINE\\software\\vemlo]\n", 3, "deletes a key"},
      {header + "[HKEY_LOCAL_MACHINE\\software\\vemlo\n", 3, "no closing \"]\""},
      {header + "[HKLM\\software\\vemlo]\n", 3, "\"HKLM\" is not a root key"},
      {header + "[HKEY_LOCAL_MACHINE\\software\\\\vemlo]\n", 3, "an empty part"},
      {header + key + "\"a\"=\"1\"\n\n" + key, 6, "the key appears a second time"},
      {header + key + "\"reg_showpause\"=\"1\"\n\"REG_SHOWPAUSE\"=\"2\"\n", 5,
       "another value named \"REG_SHOWPAUSE\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    Store(file, c.Text);
    // Stands outside the try block: building a TRegistry on a damaged file must not throw, and the
    // damage has to come out at the first question.
    TRegistry registry(file);
    try {
      SettingsStep(registry);
      ADD_FAILURE() << "read as sound";
    } catch (const ERegistryException& e) {
      const std::string start = "Settings file \"" + file.string() + "\" is damaged at line " +
                                std::to_string(c.Line) + ": ";
      EXPECT_EQ(std::string(e.what()).substr(0, start.size()), start) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Why), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contents(file), c.Text);
    // A damaged file must not lead to a repaired copy, a backup or a temporary beside it.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.reg"});
  }
}

TEST_F(Registry, DamagedUtf16FileIsReportedAtItsLine) {
  const std::string text = "\xFF\xFE" + Utf16Le(u"Windows Registry Editor Version 5.00\r\n\r\n") +
                           Utf16Le(u"[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n\"a\"=\"") +
                           Utf16Le(std::u16string(1, char16_t(0xD800))) + Utf16Le(u"\"\r\n");
  Store(file, text);
  TRegistry registry(file);
  try {
    registry.KeyExists("software");
    ADD_FAILURE() << "read as sound";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(std::string(e.what()), "Settings file \"" + file.string() +
                                         "\" is damaged at line 4: the text is not well-formed "
                                         "UTF-16");
  }
  EXPECT_EQ(Contents(file), text);
}

TEST_F(Registry, WriteAfterTheFileWasDamagedRaisesAndLeavesItAlone) {
  TRegistry first(file);
  SettingsStep(first);
  // Opened while the file is still sound; the damage comes afterwards, under a key that is already
  // open.
  TRegistry registry = OpenVemlo();
  const std::string damaged = test::FirstRunSettingsFile + "\"reg_extra\"=\"unclosed\n";
  Store(file, damaged);
  // The write has to look at the file as it is now. Working from what was read when the key was
  // opened would replace the damaged file and lose its extra line.
  EXPECT_THROW(registry.WriteString("reg_Showpause", "9"), ERegistryException);
  EXPECT_THROW(registry.ReadString("reg_photodir"), ERegistryException);
  EXPECT_EQ(Contents(file), damaged);
}

TEST_F(Registry, UnwritableFolderFailsToSetDataAndLeavesNoTemporaryFile) {
  // A path below a regular file: no one, root included, can write there.
  const fs::path blocker = folder / "file";
  Store(blocker, "not a folder");
  // The settings path runs through the regular file, so the system answers "Not a directory".
  // Asking for the key must still count as "not there", since the error expected below is the one
  // from the first write.
  TRegistry registry(blocker / "settings.reg");
  try {
    SettingsStep(registry);
    ADD_FAILURE() << "wrote the settings";
  } catch (const ERegistryException& e) {
    // The system's reason after the value's name, then the settings file.
    EXPECT_EQ(std::string(e.what()), "Failed to set data for 'reg_Showpause': " + e.Reason() +
                                         " (settings file \"" +
                                         (blocker / "settings.reg").string() + "\")");
    EXPECT_NE(e.Reason().find(blocker.string()), std::string::npos) << e.Reason();
    EXPECT_NE(e.Reason().find("Not a directory"), std::string::npos) << e.Reason();
  }
  EXPECT_EQ(Contents(blocker), "not a folder");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file"});
}

TEST_F(Registry, WriteWithoutAnOpenKeyFails) {
  TRegistry registry(file);
  try {
    // No key was opened on this registry, so the write must fail before it touches the disk; the
    // check at the end confirms that no file came into being.
    registry.WriteString("reg_photodir", "c:\\");
    ADD_FAILURE() << "wrote without a key";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Failed to set data for 'reg_photodir': no key is open (settings file \"" +
                  file.string() + "\")");
    EXPECT_EQ(e.Reason(), "no key is open");
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Registry, WriteThatFailsPartWayKeepsTheOldFileAndRemovesItsTemporary) {
  TRegistry first(file);
  SettingsStep(first);
  TRegistry registry = OpenVemlo();

  // A file size limit below the new file's size makes the write itself fail
  // once the temporary file exists.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit normally sends SIGXFSZ, which ends the process. With the signal ignored,
  // the write call returns the error "File too large" instead, and that is what is tested.
  const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // again afterwards without special rights. Sixteen bytes are fewer than the header line alone
  // needs.
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Keeps the error until the limit is lifted. The limit holds for the whole process, so a check
  // that fails earlier could not be sure of writing its report to a file.
  std::optional<ERegistryException> failure;
  try {
    registry.WriteString("reg_photodir", "d:\\pictures");
  } catch (const ERegistryException& e) {
    failure = e;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedSignal);

  // Stops the test if the write went through, since the next check reads the stored error.
  ASSERT_TRUE(failure);
  EXPECT_EQ(std::string(failure->what()), "Failed to set data for 'reg_photodir': Cannot write '" +
                                              file.string() + "': File too large");
  EXPECT_EQ(Contents(file), test::FirstRunSettingsFile);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.reg"});
}

TEST_F(Registry, AWriteRemovesTheTemporaryFilesOfWritesThatWereKilled) {
  TRegistry first(file);
  SettingsStep(first);
  // A write killed half-way: the file size limit stops it with SIGXFSZ once
  // its temporary file exists, before the rename.
  {
    // The write has to die in a process of its own, as the signal would otherwise end the test
    // run. The child works on the same file and leaves its temporary behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The hard limits may drop too, because nothing is restored in the child. A core size of
      // zero keeps the fatal signal from leaving a core dump.
      const rlimit small{16, 16}, noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      // Set explicitly because a child inherits ignored signals; with SIGXFSZ ignored the write
      // would fail with an error and tidy up instead of being killed.
      std::signal(SIGXFSZ, SIG_DFL);
      ::setrlimit(RLIMIT_FSIZE, &small);
      TRegistry registry(file);
      registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
      registry.OpenKey("software\\vemlo", false);
      // The signal should strike inside this call. The _exit after it is reached only if the write
      // survived, and it leaves without running the test's clean-up a second time in the child.
      registry.WriteString("reg_photodir", "d:\\");
      ::_exit(0);
    }
    int status = 0;
    // Waiting also clears the dead child from the process table, so its process id no longer names
    // a running process when the next write looks for leftovers.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  }
  ASSERT_EQ(FolderEntries().size(), 2u);  // the settings and the temporary
  // A write of a process that still runs (this one), and a file of the
  // user's that only looks alike, stay.
  const std::string running = ".settings.reg." + std::to_string(::getpid()) + ".0.1.tmp";
  // Carries this process's id in its name, which marks it as the temporary of a write still under
  // way. The leftover of the child differs in that its process is gone.
  Store(folder / running, "being written");
  Store(folder / ".settings.reg.old", "the user's");

  TRegistry registry = OpenVemlo();
  registry.WriteString("reg_photodir", "e:\\");
  std::vector<std::string> left = FolderEntries();
  // Gives the names a fixed order. In plain byte order a digit comes before "o", so the running
  // temporary precedes .settings.reg.old, and both precede settings.reg because of the leading
  // dot.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{running, ".settings.reg.old", "settings.reg"}));
  EXPECT_EQ(registry.ReadString("reg_photodir"), "e:\\");
}

// Bytes the process has read so far, all files together.
uint64_t BytesRead() {
  // Linux lists the process's own I/O counters here as pairs of a name and a number. Without this
  // file the function returns 0, which the caller's lower bound turns into a failure.
  std::ifstream io("/proc/self/io");
  std::string field;
  uint64_t value = 0;
  while (io >> field >> value) {
    // rchar counts the bytes that read calls handed over, whether they came from the disk or from
    // the page cache, so a repeated read of a cached file still shows.
    if (field == "rchar:") return value;
  }
  return 0;
}

TEST_F(Registry, StartUpReadsALargeFileOnce) {
  // Other programs' keys make the file large; ours comes last.
  std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\other]\r\n";
  // Four million bytes make the small reads, such as the counter file itself, vanish beside one
  // pass over the settings.
  for (int i = 0; text.size() < 4'000'000; ++i)
    text += "\"value" + std::to_string(i) + "\"=\"" + std::string(40, 'x') + "\"\r\n";
  text +=
      "\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n\"reg_Showpause\"=\"5\"\r\n\"reg_phototarget\"="
      "\"1\"\r\n";
  Store(file, text);
  // Dates the file an hour back, so that the Store further down also gives it a clearly different
  // modification time.
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  TRegistry registry(file);
  const uint64_t before = BytesRead();
  EXPECT_EQ(SettingsStep(registry), 5);  // five questions of the file
  const uint64_t read = BytesRead() - before;
  // Proves that the counter works and the file was read after the first count. Without it, a
  // counter stuck at 0 would pass the upper bound below.
  EXPECT_GE(read, text.size());
  // Anything under twice the size means one full pass, however many questions SettingsStep asked.
  EXPECT_LT(read, 2 * text.size())
      << "the file was read " << double(read) / double(text.size()) << " times";

  // A change on disk is seen by the next question.
  text.replace(text.find("\"5\""), 3, "\"7\"");
  // The new text is exactly as long as the old one, three characters for three, so the change
  // cannot be recognised by the file's size.
  Store(file, text);
  EXPECT_EQ(SettingsStep(registry), 7);
}

TEST_F(Registry, StringsRoundTripThroughTheFile) {
  struct TCase {
    // An empty name stands for the key's default value, which the file writes as @ without quotes.
    std::string Name;
    std::string Text;
    std::string Line;  // as the file holds it; empty: not checked
  };
  const TCase cases[] = {
      {"quotes", "say \"hi\"", "\"quotes\"=\"say \\\"hi\\\"\""},
      {"path", "c:\\dir\\", "\"path\"=\"c:\\\\dir\\\\\""},
      {"we\"ird\\name", "x", "\"we\\\"ird\\\\name\"=\"x\""},
      {"utf8", "Gr\u00fc\u00dfe \u20ac \U0001F600",
       "\"utf8\"=\"Gr\u00fc\u00dfe \u20ac \U0001F600\""},
      {"empty", "", "\"empty\"=\"\""},
      {"", "the default", "@=\"the default\""},
      {"blanks", "  \tpadded\t  ", "\"blanks\"=\"  \tpadded\t  \""},
      {"lines", "one\r\ntwo\nthree " + std::string(40, '-'), ""},
  };
  {
    // The writing object lives only in this block; what is compared afterwards comes from the file
    // through a second one.
    TRegistry registry(file);
    // No root key is chosen here or below, so both objects use the one a new TRegistry starts
    // with.
    ASSERT_TRUE(registry.OpenKey("software\\vemlo", true));
    for (const TCase& c : cases) registry.WriteString(c.Name, c.Text);
  }
  const std::string contents = Contents(file);
  TRegistry registry(file);
  ASSERT_TRUE(registry.OpenKey("SOFTWARE\\VEMLO", false));
  for (const TCase& c : cases) {
    SCOPED_TRACE("value \"" + c.Name + "\"");
    EXPECT_EQ(registry.ReadString(c.Name), c.Text);
    if (!c.Line.empty()) {
      // The line breaks on both sides make this match a whole line, not a part of a longer one.
      EXPECT_NE(contents.find("\n" + c.Line + "\n"), std::string::npos);
    }
  }
  // The text with line breaks is stored as hex(1), broken over lines.
  EXPECT_NE(contents.find("\"lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,"), std::string::npos);
  // A continued line ends in comma, backslash and line break, and the next starts with two blanks.
  // The 40 dashes in the text make the data long enough to need it.
  EXPECT_NE(contents.find(",\\\n  "), std::string::npos);
}

TEST_F(Registry, NamesWithLineBreaksAreRefusedRatherThanBreakingTheFile) {
  TRegistry registry(file);
  // A bad key name is reported by the return value, while a bad value name further down raises an
  // exception. In neither case may anything reach the file.
  EXPECT_FALSE(registry.OpenKey("software\nvemlo", true));
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(registry.OpenKey("software\\vemlo", true));
  const std::string before = Contents(file);
  // Either character alone would end the line inside the quotes and leave a file that the next
  // reading calls damaged, so each is tried by itself.
  for (const std::string name : {"two\nlines", "carriage\rreturn"}) {
    SCOPED_TRACE(name);
    try {
      registry.WriteString(name, "x");
      ADD_FAILURE() << "wrote the value";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Failed to set data for '" + name +
                    "': a value name cannot hold a line break (settings file \"" + file.string() +
                    "\")");
    }
  }
  EXPECT_EQ(Contents(file), before);
  EXPECT_TRUE(registry.KeyExists("software"));  // the file still reads
}

TEST_F(Registry, WritingKeepsEverythingElseAsItWas) {
  const std::string before =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; hand-written notes\r\n"
      "[HKEY_CURRENT_USER\\software\\vemlo]\r\n"
      "\"reg_Showpause\"=\"3\"\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Vemlo]\r\n"
      "\"zeta\"=dword:0000000a\r\n"
      "\"Reg_PhotoDir\"=hex(2):63,00,3a,00,\\\r\n"
      "  5c,00,00,00\r\n"
      "; keep me\r\n"
      "\"blob\"=hex:01,02\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\software\\other]\r\n"
      "\"reg_showpause\"=\"77\"\r\n";
  Store(file, before);
  TRegistry registry = OpenVemlo();
  // The stored value covers two physical lines of hex(2) data. Both have to give way to the one
  // new line; a leftover second line would be damage.
  registry.WriteString("reg_photodir", "d:\\");
  // A new value goes behind the last value of its own key and before the blank line that parts it
  // from the next key. It takes over the CRLF ending of the file.
  registry.WriteString("added", "new");
  // Writing text over a dword changes the value's type but neither its place nor its spelling,
  // zeta.
  registry.WriteString("ZETA", "now text");
  const std::string after =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; hand-written notes\r\n"
      "[HKEY_CURRENT_USER\\software\\vemlo]\r\n"
      "\"reg_Showpause\"=\"3\"\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Vemlo]\r\n"
      "\"zeta\"=\"now text\"\r\n"
      "\"Reg_PhotoDir\"=\"d:\\\\\"\r\n"
      "; keep me\r\n"
      "\"blob\"=hex:01,02\r\n"
      "\"added\"=\"new\"\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\software\\other]\r\n"
      "\"reg_showpause\"=\"77\"\r\n";
  EXPECT_EQ(Contents(file), after);
}

TEST_F(Registry, WritingAUtf16FileKeepsItUtf16) {
  const std::u16string before =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\vemlo]\r\n"
      u"\"reg_photodir\"=\"C:\\\\Bilder \u00fcber \U0001F600\"\r\n"
      u"\r\n";
  // The byte order mark goes in front of the encoded text, since Utf16Le does not add one.
  Store(file, "\xFF\xFE" + Utf16Le(before));
  TRegistry registry = OpenVemlo();
  // Values come back as UTF-8 whatever the file's encoding. U+1F600 takes two UTF-16 units, so the
  // pair has to be joined on reading and split again on writing.
  EXPECT_EQ(registry.ReadString("reg_photodir"), "C:\\Bilder \u00fcber \U0001F600");
  registry.WriteString("reg_Showpause", "\u00e9");
  const std::u16string after =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\vemlo]\r\n"
      u"\"reg_photodir\"=\"C:\\\\Bilder \u00fcber \U0001F600\"\r\n"
      u"\"reg_Showpause\"=\"\u00e9\"\r\n"
      u"\r\n";
  EXPECT_EQ(Contents(file), "\xFF\xFE" + Utf16Le(after));
}

TEST_F(Registry, KeyPathsIgnoreCaseAndOuterBackslashesAndIncludeParents) {
  Store(file, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n");
  TRegistry registry(file);
  registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
  struct TCase {
    std::string Path;
    bool Exists;
  };
  // The file names only software\vemlo, yet its parent software exists too, and the empty path is
  // the root itself. Parts compare as a whole, so "soft" finds nothing. One backslash at either
  // end is ignored, but a doubled one inside makes an empty part and matches no key.
  const TCase cases[] = {
      {"software\\vemlo", true},
      {"SOFTWARE\\VEMLO", true},
      {"\\software\\vemlo\\", true},
      {"software", true},
      {"", true},
      {"soft", false},
      {"software\\vem", false},
      {"software\\vemlo\\x", false},
      {"software\\\\vemlo", false},
      {"vemlo", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("path \"" + c.Path + "\"");
    EXPECT_EQ(registry.KeyExists(c.Path), c.Exists);
    EXPECT_EQ(registry.OpenKey(c.Path, false), c.Exists);
  }
  // Another root holds other keys.
  registry.SetRootKey(TRootKey::HKEY_CURRENT_USER);
  // A key belongs to its root, so after a change of root none is open.
  EXPECT_FALSE(registry.HasCurrentKey());
  EXPECT_FALSE(registry.KeyExists("software\\vemlo"));
  EXPECT_FALSE(registry.OpenKey("software\\vemlo", false));
  EXPECT_EQ(Contents(file),
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n");
}

TEST_F(Registry, MissingFileHoldsNoKeysAndIsNotCreatedByReading) {
  TRegistry registry(file);
  registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
  EXPECT_FALSE(registry.KeyExists("software\\vemlo"));
  EXPECT_FALSE(registry.OpenKey("software\\vemlo", false));
  // Reading with no key open gives empty text, whereas writing in that state raises an exception.
  EXPECT_EQ(registry.ReadString("reg_showpause"), "");
  EXPECT_FALSE(registry.ValueExists("reg_showpause"));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(Registry, FileThatCannotBeReadIsAnError) {
  fs::create_directory(file);  // a folder where the file should be
  // Unlike a missing file, which counts as one without keys, something that is there but cannot be
  // read must raise an error; otherwise a first run would go on to write defaults over it.
  TRegistry registry(file);
  try {
    registry.KeyExists("software\\vemlo");
    ADD_FAILURE() << "read a folder as settings";
  } catch (const ERegistryException& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(Registry, AUtf16BigEndianFileIsReadAndWrittenBackInItsEncoding) {
  const std::u16string before =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n"
      u"\"reg_Showpause\"=\"5\"\r\n"
      u"\"reg_photodir\"=\"C:\\\\Bilder \u00fcber \U0001F600\"\r\n"
      u"\"reg_phototarget\"=\"1\"\r\n";
  Store(file, "\xFE\xFF" + Utf16Be(before));
  TRegistry registry(file);
  EXPECT_EQ(SettingsStep(registry), 5);
  TRegistry writer = OpenVemlo();
  EXPECT_EQ(writer.ReadString("reg_photodir"), "C:\\Bilder \u00fcber \U0001F600");
  writer.WriteString("reg_Showpause", "7");
  std::u16string after = before;
  // Both texts are edited as UTF-16 and encoded only for the comparison, so the expected bytes
  // differ from the old ones in a single character.
  after.replace(after.find(u"\"5\""), 3, u"\"7\"");
  EXPECT_EQ(Contents(file), "\xFE\xFF" + Utf16Be(after));

  // A flaw in the text is named with its line and the encoding.
  Store(file, "\xFE\xFF" + Utf16Be(u"Windows Registry Editor Version 5.00\r\n\r\n[") +
                  Utf16Be(std::u16string(1, char16_t(0xDC00))) + Utf16Be(u"]\r\n"));
  try {
    registry.KeyExists("software");
    ADD_FAILURE() << "read as sound";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(std::string(e.what()), "Settings file \"" + file.string() +
                                         "\" is damaged at line 3: the text is not well-formed "
                                         "UTF-16BE");
  }
}

TEST_F(Registry, ASettingsFileThatIsASymbolicLinkIsWrittenThroughToTheFileItLeadsTo) {
  // As dotfiles managers place it: settings.reg links into another folder,
  // directly or through more links, absolute or relative.
  struct TCase {
    const char* What;
    // Links are named relative to the test's folder; the second text goes into the link as it
    // stands, and the system resolves it from the folder the link lies in.
    std::vector<std::pair<std::string, std::string>> Links;  // link, what it holds
  };
  const std::string target = "dotfiles/vemlo/settings.reg";
  // In the chain, links/second needs "../" because it is resolved from inside links:
  // links/../dotfiles/vemlo/settings.reg. In the last row settings.reg is a link whose path passes
  // through config, itself a link to a folder.
  const TCase cases[] = {
      {"absolute", {{"settings.reg", (fs::path("FOLDER") / target).string()}}},
      {"relative", {{"settings.reg", target}}},
      {"a chain of relative links",
       {{"settings.reg", "links/first"},
        {"links/first", "second"},
        {"links/second", "../" + target}}},
      {"through a folder link",
       {{"settings.reg", "config/settings.reg"}, {"config", "dotfiles/vemlo"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each row starts from an empty folder, as create_symlink fails where a link of the row before
    // still stands.
    fs::remove_all(folder);
    fs::create_directories(folder / "dotfiles" / "vemlo");
    fs::create_directories(folder / "links");
    Store(folder / target, test::FirstRunSettingsFile);
    for (const auto& [link, holds] : c.Links) {
      std::string text = holds;
      // Puts the test folder's real path in place of the word FOLDER, which makes the absolute
      // link.
      if (text.starts_with("FOLDER")) text.replace(0, 6, folder.string());
      fs::create_symlink(text, folder / link);
    }
    TRegistry registry = OpenVemlo();
    registry.WriteString("reg_Showpause", "9");

    for (const auto& [link, holds] : c.Links) {
      // Renaming a temporary onto the link's own path would put a regular file in its place and
      // leave the target with the old text.
      EXPECT_TRUE(fs::is_symlink(folder / link)) << link;  // every link stays
    }
    std::string expected = test::FirstRunSettingsFile;
    expected.replace(expected.find("\"8\""), 3, "\"9\"");
    EXPECT_EQ(Contents(folder / target), expected);
    EXPECT_EQ(OpenVemlo().ReadString("reg_showpause"), "9");
    // No temporary left, beside the link or the file.
    std::vector<std::string> files;
    // The recursive iterator does not enter folders through links by default, so config counts as
    // one entry and its target's files are not listed twice.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      files.push_back(entry.path().lexically_relative(folder).string());
    std::sort(files.begin(), files.end());
    // The folders and the target made above; the row's links, settings.reg among them, are added
    // next. Any other name in the folder is a leftover.
    std::vector<std::string> want = {"dotfiles", "dotfiles/vemlo", target, "links"};
    for (const auto& link : c.Links) want.push_back(link.first);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(files, want);
  }
}

TEST_F(Registry, ALinkThatLeadsNowhereIsLeftInPlaceWithAnErrorSayingWhere) {
  struct TCase {
    const char* What;
    std::vector<std::pair<std::string, std::string>> Links;
    std::string Error;
  };
  // A link to a missing file passes for a missing file while reading, so the step goes on to its
  // first write and fails there, naming reg_Showpause.
  const std::string cannotWrite =
      "Failed to set data for 'reg_Showpause': Cannot write '" + file.string() + "': ";
  // The message names the end of the chain, gone.reg, not the first link in it. A loop differs:
  // the system already refuses to open it for reading, so the error comes from the first question
  // and mentions no value.
  const TCase cases[] = {
      {"a missing file",
       {{"settings.reg", "dotfiles/settings.reg"}},
       cannotWrite + "the symbolic link leads to '" + (folder / "dotfiles/settings.reg").string() +
           "', which does not exist"},
      {"a chain to a missing file",
       {{"settings.reg", "one"}, {"one", "gone.reg"}},
       cannotWrite + "the symbolic link leads to '" + (folder / "gone.reg").string() +
           "', which does not exist"},
      {"a loop",
       {{"settings.reg", "one"}, {"one", "settings.reg"}},
       "Cannot read '" + file.string() + "': Too many levels of symbolic links"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    for (const auto& [link, holds] : c.Links) fs::create_symlink(holds, folder / link);
    TRegistry registry(file);
    try {
      SettingsStep(registry);
      ADD_FAILURE() << "wrote the settings";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(std::string(e.what()), c.Error);
    }
    std::vector<std::string> left = FolderEntries();
    std::sort(left.begin(), left.end());
    std::vector<std::string> want;
    for (const auto& link : c.Links) {
      want.push_back(link.first);
      EXPECT_TRUE(fs::is_symlink(folder / link.first)) << link.first;
      // The link must not only survive but still hold the same text, relative as it was.
      EXPECT_EQ(fs::read_symlink(folder / link.first), link.second);
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);  // nothing made, nothing replaced
    // remove takes away the link itself and does not follow it, which clears the names for the
    // next row.
    for (const auto& link : c.Links) fs::remove(folder / link.first);
  }
}

TEST_F(Registry, AKeyReadOnceKeepsTheValuesOfThatReading) {
  std::string stored = test::FirstRunSettingsFile;
  stored.replace(stored.find("\"8\""), 3, "\"5\"");
  stored += "\"count\"=dword:00000003\n";
  Store(file, stored);
  TRegistry registry(file);
  registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
  // ReadKey hands back the values of the key together, apart from the registry's own open key.
  // OpenKey is not called in this test at all.
  const std::optional<TRegistryKeyValues> key = registry.ReadKey("SOFTWARE\\vemlo");
  ASSERT_TRUE(key);
  EXPECT_FALSE(registry.ReadKey("software\\other"));
  // The path rules are those of KeyExists: an empty part in the middle matches nothing.
  EXPECT_FALSE(registry.ReadKey("software\\\\vemlo"));

  // The file changes under it: its key loses its values, then goes.
  for (const std::string& later :
       {std::string(
            "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n"),
        std::string("Windows Registry Editor Version 5.00\n")}) {
    Store(file, later);
    // The file no longer holds this value, so the 5 can only come from the earlier reading. Names
    // are still matched without regard to case.
    EXPECT_EQ(key->ReadString("reg_showpause"), "5");
    EXPECT_EQ(key->ReadString("REG_PHOTODIR"), "c:\\");
    EXPECT_TRUE(key->ValueExists("reg_phototarget"));
    EXPECT_FALSE(key->ValueExists("reg_other"));
    EXPECT_EQ(key->ReadString("reg_other"), "");
    try {
      // The copy remembers types as well as texts, so a dword is refused just as it is by the
      // registry, with the settings file in the message.
      key->ReadString("count");
      ADD_FAILURE() << "read a dword as text";
    } catch (const ERegistryException& e) {
      EXPECT_EQ(std::string(e.what()),
                "Invalid data type for 'count' (settings file \"" + file.string() + "\")");
    }
  }
  // A new reading sees the file as it is now.
  EXPECT_FALSE(registry.ReadKey("software\\vemlo"));
  EXPECT_TRUE(registry.ReadKey(""));  // the root always is
}

TEST_F(Registry, CreateKeyWritesTheKeyAndItsValuesInOneRewriteOrOpensTheKeyAsItIs) {
  const std::initializer_list<TRegistryString> defaults = {
      {"reg_Showpause", "8"}, {"reg_photodir", "c:\\"}, {"reg_phototarget", "1"}};
  struct TCase {
    const char* What;
    // The file's text before the call, compared with After to show exactly what CreateKey changed.
    std::optional<std::string> Before;  // none: no file
    std::string After;
    // The expected result of CreateKey: true when it made the key, false when the key was there
    // already.
    bool Created;
  };
  const std::string other =
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\other]\r\n"
      "\"a\"=\"b\"\r\n";
  const std::string kept =
      "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n"
      "\"reg_Showpause\"=\"3\"\n";
  // A key added to an existing file follows a blank line and uses that file's CRLF endings. Where
  // the key exists, the defaults are ignored altogether: the 3 stays and the two values it lacks
  // are not filled in.
  const TCase cases[] = {
      {"no file", std::nullopt, test::FirstRunSettingsFile, true},
      {"other keys", other,
       other + "\r\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\r\n\"reg_Showpause\"=\"8\"\r\n"
               "\"reg_photodir\"=\"c:\\\\\"\r\n\"reg_phototarget\"=\"1\"\r\n",
       true},
      {"the key", kept, kept, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(file);
    if (c.Before) Store(file, *c.Before);
    TRegistry registry(file);
    registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(registry.CreateKey("software\\vemlo", defaults), c.Created);
    // The key is open after the call in both cases, whether it was created or found.
    EXPECT_EQ(registry.CurrentPath(), "software\\vemlo");
    EXPECT_EQ(Contents(file), c.After);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"settings.reg"});
  }

  // A name that cannot be written fails before anything is.
  fs::remove(file);
  TRegistry registry(file);
  try {
    // The first pair is good and the second is not. Names have to be checked before the rewrite,
    // or the file would be left with the key and only the value a.
    registry.CreateKey("software\\vemlo", {{"a", "1"}, {"b\nc", "2"}});
    ADD_FAILURE() << "wrote the key";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Failed to set data for 'b\nc': a value name cannot hold a line break (settings "
              "file \"" +
                  file.string() + "\")");
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(registry.HasCurrentKey());
}

TEST_F(Registry, NamesInErrorsShowANulAndAreCutToAReadableLength) {
  // The length is given because the constructor for plain C strings stops at the NUL and would
  // yield just "reg".
  const std::string nul("reg\0x", 5);
  Store(file, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\vemlo]\n\"" +
                  nul + "\"=dword:00000001\n");
  TRegistry registry = OpenVemlo();
  try {
    registry.ReadString(nul);
    ADD_FAILURE() << "read a dword as text";
  } catch (const ERegistryException& e) {
    // The NUL appears as a backslash and a zero, so the rest of the name is not lost to code that
    // reads what() as a C string.
    EXPECT_EQ(std::string(e.what()),
              "Invalid data type for 'reg\\0x' (settings file \"" + file.string() + "\")");
  }
  const std::string longName(100'000, 'n');
  // With the key closed the write fails at once, which gives an error that carries the long name
  // without storing it.
  registry.CloseKey();
  try {
    registry.WriteString(longName, "1");
    ADD_FAILURE() << "wrote without a key";
  } catch (const ERegistryException& e) {
    // The first 64 bytes are shown, then an ellipsis and the full length, 100000 bytes.
    EXPECT_EQ(std::string(e.what()),
              "Failed to set data for '" + std::string(64, 'n') +
                  "\u2026 (100000 bytes)': no key is open (settings file \"" + file.string() +
                  "\")");
  }
}

// Sets or unsets environment variables for one test, restoring them after.
class TEnvironment {
 public:
  void Set(const char* name, const char* value) {
    // Only the first Set of a name records the old value; a second one would otherwise save what
    // the test itself had put there.
    if (!FSaved.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because the pointer from getenv may stop being valid once the variable
      // changes. An empty optional means "was not set", which differs from being set to an empty
      // text.
      FSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value removes the variable instead of setting it.
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~TEnvironment() {
    for (const auto& [name, value] : FSaved) {
      // Variables that were unset before are removed again and not left behind empty.
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

TEST(RegistryDefaultPath, FollowsVemloSettingsThenXdgConfigHomeThenHome) {
  struct TCase {
    // In these three fields nullptr means the variable is not set and "" that it is set but empty.
    const char* Settings;
    const char* ConfigHome;
    const char* Home;
    std::string Expected;
  };
  // VEMLO_SETTINGS names the file itself, while the other two name a folder to which the rest of
  // the path is added. An empty variable counts as unset, and a relative XDG_CONFIG_HOME is passed
  // over in favour of HOME.
  const TCase cases[] = {
      {"/etc/vemlo.reg", "/cfg", "/home/a", "/etc/vemlo.reg"},
      {"", "/cfg", "/home/a", "/cfg/vemlo/settings.reg"},
      {nullptr, "/cfg", "/home/a", "/cfg/vemlo/settings.reg"},
      {nullptr, "relative/cfg", "/home/a", "/home/a/.config/vemlo/settings.reg"},
      {nullptr, "", "/home/a", "/home/a/.config/vemlo/settings.reg"},
      {nullptr, nullptr, "/home/a", "/home/a/.config/vemlo/settings.reg"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    // Declared inside the loop, so the old variables are back before the next row begins, also
    // when a check in this one fails.
    TEnvironment environment;
    environment.Set("VEMLO_SETTINGS", c.Settings);
    environment.Set("XDG_CONFIG_HOME", c.ConfigHome);
    environment.Set("HOME", c.Home);
    EXPECT_EQ(TRegistry::DefaultSettingsPath(), fs::path(c.Expected));
  }
}

}  // namespace
}  // namespace vemlo
