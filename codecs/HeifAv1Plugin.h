#pragma once

// An AV1 decoder for libheif on dav1d, as libheif's own AV1 decoder is, but
// with dav1d's log silenced: libheif sets up no logger, so dav1d prints
// what it finds wrong in damaged data to stderr. Its priority puts it ahead
// of libheif's decoders once registered (heif_register_decoder_plugin), and
// it refuses a frame larger than any picture the decoders accept before
// dav1d allocates it. Used only inside codecs/.

#include <libheif/heif_plugin.h>

namespace vemlo {

const heif_decoder_plugin& QuietAv1DecoderPlugin();

}  // namespace vemlo
