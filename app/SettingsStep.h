#pragma once

// The slideshow's settings step at start-up, on its own so that it runs
// without a window.

#include <filesystem>

namespace vemlo {

// The seconds between pictures from the settings file. When the file holds
// the key software\vemlo below HKEY_LOCAL_MACHINE, its values "reg_showpause"
// and "reg_phototarget" must be whole numbers (StrToInt) and "reg_photodir"
// a string; a value that is no number raises EConvertError "'<text>' is not
// a valid integer value (setting "<name>" in "<file>")". When the file lacks
// the key, the key is made holding "reg_Showpause"="8", "reg_photodir"="c:\"
// and "reg_phototarget"="1", and the seconds are 8.
//
// The key and its values are read from one reading of the file, and the
// defaults go in with the key in one rewrite: two slideshows started at once
// on a first run, one writing while the other reads, never meet a key
// without its values.
int ReadStoredSeconds(const std::filesystem::path& file);

}  // namespace vemlo
