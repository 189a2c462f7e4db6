#include "app/SettingsStep.h"

#include <optional>
#include <string>

#include "framework/Errors.h"
#include "framework/Registry.h"
#include "framework/StrToInt.h"

namespace vemlo {

namespace {
constexpr const char* SettingsKey = "software\\vemlo";
}  // namespace

int ReadStoredSeconds(const std::filesystem::path& file) {
  int seconds = 8;
  TRegistry registry(file);
  registry.SetRootKey(TRootKey::HKEY_LOCAL_MACHINE);
  if (const std::optional<TRegistryKeyValues> key = registry.ReadKey(SettingsKey)) {
    // A stored text that is no whole number: the error names the setting and
    // the file after the conversion's own text.
    const auto readNumber = [&](const char* name) {
      const std::string text = key->ReadString(name);
      try {
        return StrToInt(text);
      } catch (const EConvertError& e) {
        throw EConvertError(std::string(e.what()) + " (setting \"" + name + "\" in \"" +
                            file.string() + "\")");
      }
    };
    seconds = readNumber("reg_showpause");
    key->ReadString("reg_photodir");
    readNumber("reg_phototarget");
  } else {
    registry.CreateKey(
        SettingsKey, {{"reg_Showpause", "8"}, {"reg_photodir", "c:\\"}, {"reg_phototarget", "1"}});
  }
  registry.CloseKey();
  return seconds;
}

}  // namespace vemlo
