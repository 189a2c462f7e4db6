/*
 * Two readers turn an animation file into a TAnimation of full-size frames, and two measures
 * compare such frames pixel by pixel. Both readers throw std::runtime_error on input they can't
 * use, so a returned TAnimation holds one time for each frame. The WebP decoder composes the
 * canvas itself, while the GIF reader does no composing and accepts only frames that fill the
 * screen. Psnr and MeanError look at the three colour bytes and ignore the top one.
 */
#pragma once

// Animated WebP and GIF files read back for the tests, with libwebp's
// animation decoder and giflib's DGifSlurp: the frames as a viewer shows
// them, and their times.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/FileBytes.h"
#include "raster/Bitmap.h"

namespace vemlo::test {

// Times differ in kind between the readers: two frames of 100 ms each read as 100, 200 from WebP
// and as 10, 10 from GIF.
struct TAnimation {
  int Width = 0, Height = 0;
  bool LoopsForever = false;
  std::vector<TBitmap> Frames;
  std::vector<int> Times;  // WebP: each frame's end in ms; GIF: its delay in 1/100 s
};

inline TAnimation ReadWebpAnimation(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  const WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_BGRA;  // the pixels' own byte order
  const std::unique_ptr<WebPAnimDecoder, void (*)(WebPAnimDecoder*)> decoder(
      WebPAnimDecoderNew(&data, &options), WebPAnimDecoderDelete);
  if (!decoder) throw std::runtime_error("not an animated WebP: " + path.string());
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder.get(), &info);
  TAnimation a;
  a.Width = int(info.canvas_width);
  a.Height = int(info.canvas_height);
  // A loop count of 0 means endless repetition in WebP.
  a.LoopsForever = info.loop_count == 0;
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    uint8_t* pixels = nullptr;
    int time = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &time))
      throw std::runtime_error("a damaged frame in " + path.string());
    // The decoder owns the buffer behind pixels and reuses it for the next frame, so each frame is
    // copied out. The mask clears the alpha byte.
    TBitmap frame(a.Width, a.Height);
    const auto* argb = reinterpret_cast<const TPixel*>(pixels);
    for (size_t i = 0; i < size_t(a.Width) * size_t(a.Height); ++i)
      frame.Pixels()[i] = argb[i] & 0xFFFFFF;
    a.Frames.push_back(std::move(frame));
    a.Times.push_back(time);
  }
  return a;
}

// Every frame must cover the whole screen, as vemlo-render writes them.
inline TAnimation ReadGifAnimation(const std::filesystem::path& path) {
  int error = 0;
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
      DGifOpenFileName(path.c_str(), &error), [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
      });
  // The null test must come first, as DGifSlurp needs an open file.
  if (!gif || DGifSlurp(gif.get()) == GIF_ERROR)
    throw std::runtime_error("not a GIF: " + path.string());
  TAnimation a;
  a.Width = gif->SWidth;
  a.Height = gif->SHeight;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    // giflib keeps the extension's name and its data as neighbouring blocks, hence the look at
    // pairs. The data is 1 followed by the loop count, low byte first; 1, 0, 0 means forever.
    for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
      const ExtensionBlock& block = image.ExtensionBlocks[b];
      const ExtensionBlock& next = image.ExtensionBlocks[b + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          next.ByteCount == 3 && next.Bytes[0] == 1)
        a.LoopsForever = next.Bytes[1] == 0 && next.Bytes[2] == 0;
    }
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif.get(), i, &control) == GIF_ERROR)
      throw std::runtime_error("a frame without a graphic control block");
    a.Times.push_back(control.DelayTime);
    const GifImageDesc& d = image.ImageDesc;
    // A frame's own colour table takes precedence over the file's shared one.
    const ColorMapObject* map = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
    if (d.Left != 0 || d.Top != 0 || d.Width != a.Width || d.Height != a.Height || map == nullptr)
      throw std::runtime_error("a frame that is not whole");
    TBitmap frame(a.Width, a.Height);
    for (size_t p = 0; p < size_t(a.Width) * size_t(a.Height); ++p) {
      const GifColorType c = map->Colors[image.RasterBits[p]];
      frame.Pixels()[p] = PixelFromRGB(c.Red, c.Green, c.Blue);
    }
    a.Frames.push_back(std::move(frame));
  }
  return a;
}

// 10 log10(255² / mean squared error) over the three channels.
inline double Psnr(const TBitmap& a, const TBitmap& b) {
  // Both pictures must have the same size and at least one pixel, since count comes from a alone.
  // If every channel is off by 5, the mean square is 25 and the result about 34.15. Equal pictures
  // would divide by zero, so they get 99.
  double sum = 0;
  const size_t count = size_t(a.Width()) * size_t(a.Height());
  for (size_t i = 0; i < count; ++i)
    for (int shift : {0, 8, 16}) {
      // Each channel becomes an int before subtracting, as an unsigned difference would wrap below
      // zero.
      const int d = int(a.Pixels()[i] >> shift & 255) - int(b.Pixels()[i] >> shift & 255);
      sum += d * d;
    }
  const double mse = sum / double(count * 3);
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The mean absolute difference per channel, in levels.
inline double MeanError(const TBitmap& a, const TBitmap& b) {
  // The size rule of Psnr holds here too. One pixel whose channels are off by 3, 0 and 6 gives 9 /
  // 3 = 3.
  double sum = 0;
  const size_t count = size_t(a.Width()) * size_t(a.Height());
  for (size_t i = 0; i < count; ++i)
    for (int shift : {0, 8, 16})
      sum += std::abs(int(a.Pixels()[i] >> shift & 255) - int(b.Pixels()[i] >> shift & 255));
  return sum / double(count * 3);
}

}  // namespace vemlo::test
