// The settings file's parser under libFuzzer. Any input may be refused as a
// damaged settings file (ERegistryException); anything else escaping, a crash,
// a sanitizer report or a hang is a bug. What the parser accepts must come
// back unchanged from a second rewrite, and a string written into it must read
// back as written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Registry.h"

namespace {

// Texts that take each of the writer's paths: plain, escaped, a path ending
// in a backslash, one stored as hex(1) for its line break, UTF-8.
constexpr std::string_view Texts[] = {"8", "say \"hi\"", "c:\\", "one\r\ntwo",
                                      "caf\xC3\xA9 \xE2\x82\xAC"};
constexpr std::string_view Names[] = {"reg_Showpause", "REG_SHOWPAUSE", "", "we\"ird\\name"};
constexpr std::string_view Keys[] = {"software\\vemlo", "SOFTWARE", "software\\new\\key"};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  std::vector<uint8_t> rewritten;
  try {
    rewritten = vemlo::RewriteSettings(input);
  } catch (const vemlo::ERegistryException&) {
    return 0;
  }
  Check(vemlo::RewriteSettings(rewritten) == rewritten);

  // The input's own bytes pick what to write, so that the fuzzer steers it.
  const uint8_t pick = size > 0 ? data[size - 1] : 0;
  const std::string_view key = Keys[pick % std::size(Keys)];
  const std::string_view name = Names[(pick / 3) % std::size(Names)];
  const std::string_view text = Texts[(pick / 12) % std::size(Texts)];
  const std::vector<uint8_t> written = vemlo::WriteSettingsString(rewritten, key, name, text);
  Check(vemlo::RewriteSettings(written) == written);
  Check(vemlo::ReadSettingsString(written, key, name) == std::optional<std::string>(text));
  return 0;
}
