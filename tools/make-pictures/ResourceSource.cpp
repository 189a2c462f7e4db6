/*
 * Builds the generated source by appending text in the order a compiler needs it: first one
 * numbered array per file, then the table that refers to those arrays, then the function that
 * returns the table.
 */
#include "tools/make-pictures/ResourceSource.h"

namespace vemlo::pictures {
namespace {

constexpr size_t BytesPerLine = 24;

void AppendArray(std::string& out, const std::string& name, const std::vector<uint8_t>& bytes) {
  out += "static const unsigned char " + name + "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The break comes before a byte, so 25 bytes make one line of 24 and one of 1.
    out += i % BytesPerLine == 0 ? "\n  " : " ";
    out += std::to_string(bytes[i]);
    out += ',';
  }
  out += "\n};\n\n";
}

}  // namespace

std::string EmbeddedPicturesSource(std::span<const std::vector<uint8_t>> jpegFiles) {
  std::string out =
      "// Made by vemlo-make-pictures at build time; edit the generator, not this file.\n\n"
      "#include \"app/EmbeddedPictures.h\"\n\n"
      "namespace vemlo {\n\n";
  for (size_t i = 0; i < jpegFiles.size(); ++i) {
    AppendArray(out, "Src" + std::to_string(i + 1), jpegFiles[i]);
  }
  out += "static const TResourceEntry Pictures[] = {\n";
  for (size_t i = 0; i < jpegFiles.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The array name must match the one passed to AppendArray above, which also counts from 1.
    out += "  {\"JPEG\", \"SRC" + n + "\", Src" + n + ", sizeof Src" + n + "},\n";
  }
  out +=
      "};\n\n"
      "std::span<const TResourceEntry> EmbeddedPictures() {\n"
      "  return Pictures;\n"
      "}\n\n"
      "}  // namespace vemlo\n";
  return out;
}

}  // namespace vemlo::pictures
