#pragma once

#include <optional>
#include <string_view>

namespace vemlo {

// The kinds of picture file the codecs read.
enum class TPictureFormat { Jpeg, Bmp, Png, Ico, Metafile };

// The format a file name extension names, with or without its leading dot
// and in any letter case: jpg and jpeg, bmp, png, ico, and emf and wmf (both
// metafiles: the metafile parser tells the two apart by their contents).
// nullopt for any other extension, and for none.
std::optional<TPictureFormat> PictureFormatOfExtension(std::string_view extension);

}  // namespace vemlo
