// vemlo-make-pictures: draws the slideshow's sixteen pictures at build time.
//
//   vemlo-make-pictures OUTPUT_DIR GENERATED_CPP
//
// writes the pictures as OUTPUT_DIR/01.jpg to 16.jpg, to look at, and the C++
// source of the table that carries them inside the program as GENERATED_CPP.
// Every file is replaced atomically, so a build stopped half-way leaves the
// old file or the whole new one.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "codecs/FileBytes.h"
#include "codecs/JpegEncoder.h"
#include "tools/make-pictures/ResourceSource.h"
#include "tools/make-pictures/Scenes.h"

namespace {

constexpr int JpegQuality = 90;

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

void MakePictures(const std::filesystem::path& outputDir, const std::filesystem::path& source) {
  using namespace vemlo::pictures;
  std::filesystem::create_directories(outputDir);
  if (source.has_parent_path()) std::filesystem::create_directories(source.parent_path());

  std::vector<std::vector<uint8_t>> jpegFiles;
  for (int n = 1; n <= PictureCount; ++n) {
    jpegFiles.push_back(vemlo::EncodeJpeg(DrawPicture(n), JpegQuality));
    vemlo::WriteFileAtomically(outputDir / (TwoDigits(n) + ".jpg"), jpegFiles.back());
  }
  const std::string text = EmbeddedPicturesSource(jpegFiles);
  vemlo::WriteFileAtomically(source,
                             std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vemlo-make-pictures OUTPUT_DIR GENERATED_CPP\n";
    return 2;
  }
  try {
    MakePictures(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-make-pictures: " << e.what() << '\n';
    return 1;
  }
}
