/*
 * Maps a file name extension, with or without its dot and in any letter case, to a picture format
 * by searching a small fixed table in order; an extension absent from the table, such as "webp",
 * gives nullopt.
 */
#include "codecs/PictureFormat.h"

#include "raster/AsciiCase.h"

namespace vemlo {
namespace {

struct TExtension {
  std::string_view Name;
  TPictureFormat Format;
};

constexpr TExtension Extensions[] = {
    {"jpg", TPictureFormat::Jpeg},     {"jpeg", TPictureFormat::Jpeg},
    {"bmp", TPictureFormat::Bmp},      {"png", TPictureFormat::Png},
    {"ico", TPictureFormat::Ico},      {"emf", TPictureFormat::Metafile},
    {"wmf", TPictureFormat::Metafile},
};

}  // namespace

std::optional<TPictureFormat> PictureFormatOfExtension(std::string_view extension) {
  if (extension.starts_with('.')) extension.remove_prefix(1);
  for (const TExtension& e : Extensions) {
    if (EqualsIgnoringAsciiCase(extension, e.Name)) return e.Format;
  }
  return std::nullopt;
}

}  // namespace vemlo
