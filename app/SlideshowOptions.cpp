/*
 * Turns the argument list into slideshow options, or into the texts and exit code that main hands
 * on. WithTwoDashes first evens out the spelling of the arguments, the reader then fills the
 * options and a few locals, and the closing check refuses combinations that do not go together and
 * copies over the locals that were given. ResolveScreensaverWindow is a separate, later step for
 * the environment's window, and must run before anything depends on whether the show is a
 * screensaver.
 */
#include "app/SlideshowOptions.h"

#include <cmath>
#include <cstdint>

#include "cli/DecimalText.h"
#include "cli/OptionReader.h"
#include "effects/StyleList.h"

namespace vemlo {
namespace {

const char* const Program = "vemlo-slideshow";

// The help's first lines.
const char* const Usage =
    "Usage: vemlo-slideshow [--folder DIR] [--fit] [--interval SECONDS] [--keys]\n"
    "                       [--shuffle [--seed K]] [--captions] [--styles LIST] [--step N]\n"
    "                       [--delay MS] [--window-id ID | --root] [--help] [--version]\n\n"
    "Shows pictures full-screen, one after another, each brought in by a transition.\n"
    "Any key, a mouse button or a large mouse movement ends it (with --keys: Escape or q).\n";

// Seconds with up to three decimals ("2", "0.5", "2.25"), in milliseconds.
uint32_t ParseInterval(const std::string& text) {
  const TDecimalRule rule{.Lo = 0,
                          .Hi = LongestIntervalMs / 1000.0,
                          .AboveLo = true,
                          .MostDecimals = 3,
                          .Loose = false,
                          .Unit = "seconds"};
  // Rounded, not cut: a text such as 1.005 has no exact double, so its product with 1000 can land
  // just under 1005, and a plain cast would lose a millisecond.
  return uint32_t(std::llround(ParseDecimal("--interval", text, rule) * 1000));
}

// An X11 window id: decimal, or hexadecimal after "0x".
uint64_t ParseWindowId(const std::string& what, const std::string& text) {
  // A bare "0x" is not taken as hex; it is then refused as a decimal because of its x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  const char* const allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
  uint64_t id = 0;
  bool valid = !digits.empty() && digits.find_first_not_of(allowed) == std::string::npos;
  for (size_t i = 0; valid && i < digits.size(); ++i) {
    const char c = digits[i];
    // Only characters from the allowed set get here, so whatever lies above '9' is a letter;
    // setting bit 0x20 makes it lower case: 'B' becomes 'b' and gives 11.
    const unsigned digit = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
    id = id * (hex ? 16 : 10) + digit;
    // Checked after each digit, so id is at most 32 bits before the next multiplication and cannot
    // overflow, however long the text is. "0x1F" goes 1, then 1 * 16 + 15 = 31.
    valid = id <= 0xFFFFFFFF;  // X11 ids are 32 bits
  }
  if (!valid || id == 0)
    throw EUsageError(what + " needs an X11 window id, decimal or 0x hex, not '" + text + "'");
  return id;
}

// xscreensaver's programs take their long options after one dash.
std::vector<std::string> WithTwoDashes(const std::vector<std::string>& args) {
  std::vector<std::string> result;
  bool isValue = false;  // the option before takes this argument as its value
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After an option that takes a value, "--" is that value; anywhere else the rest is copied as
    // it stands.
    if (!isValue && arg == "--") {
      result.insert(result.end(), args.begin() + std::ptrdiff_t(i), args.end());
      break;
    }
    // In "--folder -root" the second argument is a folder's name and keeps its single dash.
    const bool oneDash =
        !isValue && (arg == "-root" || arg == "-window-id" || arg.starts_with("-window-id="));
    result.push_back(oneDash ? "-" + arg : arg);
    const std::string& option = result.back();
    // Compared after the rewriting, so "-window-id" counts too. The list has to name each option
    // below that takes a value; one left out would have a value such as "-root" rewritten. A form
    // with "=" matches none of them, as it carries its value itself.
    isValue = !isValue && (option == "--folder" || option == "--interval" ||
                           option == "--window-id" || option == "--seed" || option == "--styles" ||
                           option == "--step" || option == "--delay");
  }
  return result;
}

}  // namespace

TSlideshowCommandLine ParseSlideshowCommandLine(const std::vector<std::string>& args) {
  TSlideshowOptions o;
  // These three are copied into the options only when given, so their zeros never replace the
  // defaults there.
  uint64_t seed = 0;
  unsigned step = 0, delay = 0;
  TOptionReader reader(Program, std::string(Program) + " " + VEMLO_VERSION, Usage, 22);
  reader.Footer(
      "With no options the slideshow shows the pictures of the folder vemlo beside the\n"
      "program, with the pause between pictures kept in its settings.\n\n"
      "With --window-id, --root or the variable XSCREENSAVER_WINDOW set, it is a screensaver:\n"
      "it draws into that window, each picture fitted to it, leaves input alone and ends on\n"
      "SIGTERM.\n\n"
      "With --keys: Right, Down or Page Down shows the next picture, Left, Up or Page Up the\n"
      "previous one, space pauses and resumes, Escape or q ends the show.");
  reader.Text(
      "--folder",
      [&](const std::string& text) {
        if (text.empty()) throw EUsageError("--folder needs a folder name, not an empty one");
        o.Folder = text;
      },
      "DIR", "show the pictures in DIR, not the program's own");
  reader.Flag("--fit", o.Fit, "show each picture as large as fits the screen");
  reader.Text(
      "--interval", [&](const std::string& text) { o.IntervalMs = ParseInterval(text); }, "SECONDS",
      "pause SECONDS (such as 2 or 0.5) between pictures");
  reader.Flag("--keys", o.Keys, "arrows and Page Up/Down browse, space pauses, Escape or q ends");
  reader.Flag("--shuffle", o.Shuffle, "a new random order on every pass through the pictures");
  reader.Number("--seed", seed, 0, UINT32_MAX, "K",
                "start --shuffle's order from K (default: the clock)");
  reader.Flag("--captions", o.Captions, "show each picture's name and date taken, lower left");
  reader.Parsed("--styles", o.Styles, ParseStyleList, "LIST",
                "draw the styles from LIST, such as 1-34,Fade,7 (default: all 150)");
  reader.Number("--step", step, 1, 100, "N", "progress added each frame, 1 to 100 (default 4)");
  reader.Number("--delay", delay, 0, LongestDelayMs, "MS",
                "milliseconds between frames, 0 to 1000 (default 40)");
  reader.Text(
      "--window-id",
      [&](const std::string& text) { o.WindowId = ParseWindowId("--window-id", text); }, "ID",
      "draw into the X11 window ID (a screensaver's), not a window of its own");
  reader.Flag("--root", o.Root, "draw into the root window (a screensaver's, when it gives one)");
  return reader.Read(WithTwoDashes(args), o, [&] {
    if (o.WindowId && o.Root) throw EUsageError("--window-id and --root cannot be used together");
    if (o.Keys && (o.WindowId || o.Root))
      throw EUsageError(
          "--keys cannot be used with --window-id or --root: a screensaver's keys "
          "are the screensaver's");
    // Asking the reader, not testing for zero, keeps "--seed 0" apart from no seed at all.
    if (reader.Given("--seed")) {
      if (!o.Shuffle) throw EUsageError("--seed goes with --shuffle");
      o.Seed = seed;
    }
    if (reader.Given("--step")) o.Step = step;
    if (reader.Given("--delay")) o.DelayMs = delay;
  });
}

// An id from --window-id wins over the variable, and the variable wins over --root. An unset or
// empty variable changes nothing. A malformed one raises EUsageError naming the variable, before
// either option has been changed.
void ResolveScreensaverWindow(TSlideshowOptions& options, const char* xscreensaverWindow) {
  if (options.WindowId || !xscreensaverWindow || !*xscreensaverWindow) return;
  options.WindowId = ParseWindowId("XSCREENSAVER_WINDOW", xscreensaverWindow);
  options.Root = false;
}

}  // namespace vemlo
