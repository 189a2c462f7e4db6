#include "codecs/PictureFile.h"

#include <string>

#include "codecs/BmpDecoder.h"
#include "codecs/CodecError.h"
#include "codecs/FileBytes.h"
#include "codecs/JpegDecoder.h"
#include "codecs/PngDecoder.h"

namespace vemlo {
namespace {

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

TBitmap ReadPictureFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  const std::string kind = AsciiLower(extension);
  if (kind == ".jpg" || kind == ".jpeg") return DecodeJpeg(ReadFileBytes(path));
  if (kind == ".bmp") return DecodeBmp(ReadFileBytes(path));
  if (kind == ".png") return DecodePng(ReadFileBytes(path));
  if (kind == ".ico") throw ECodecError("Icon pictures (.ico) are not supported yet");
  if (kind == ".emf") throw ECodecError("Enhanced metafile pictures (.emf) are not supported yet");
  if (kind == ".wmf") throw ECodecError("Windows metafile pictures (.wmf) are not supported yet");
  throw ECodecError("Unknown picture file extension '" + extension + "'");
}

}  // namespace vemlo
