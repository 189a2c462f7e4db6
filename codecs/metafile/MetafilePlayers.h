#pragma once

// MetafilePlayers: the record interpreters of the two metafile kinds, each
// turning its records into calls on the shared canvas.

#include "codecs/metafile/Metafile.h"
#include "codecs/metafile/MetafileCanvas.h"
#include "codecs/metafile/MetafileReader.h"

namespace vemlo {

void PlayEmfRecords(const TMetafile& metafile, TMetafileCanvas& canvas);
void PlayWmfRecords(const TMetafile& metafile, TMetafileCanvas& canvas);

// The reader over one record's bytes, naming it in its errors.
TMetafileReader RecordReader(const TMetafile& metafile, size_t index);

}  // namespace vemlo
