#pragma once

namespace vemlo {

// The kinds of picture file the codecs read. HEIF covers HEIC, HEIF and
// AVIF; Metafile both EMF and WMF (the metafile parser tells them apart by
// their contents).
enum class TPictureFormat { Jpeg, Bmp, Png, Ico, Metafile, Webp, Gif, Tiff, Heif };

}  // namespace vemlo
