#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "codecs/CodecError.h"

namespace vemlo {

// Raised when a file cannot be read or written; the text names the path and
// the system's reason: "Cannot read '<path>': <reason>" or "Cannot write
// '<path>': <reason>". It is an ECodecError because reading or writing a
// picture file is part of decoding or encoding it: callers of the picture
// readers and writers catch one type for both. A caller that reads a file of
// its own catches EFileError alone and lets a decoder's errors pass.
class EFileError : public ECodecError {
 public:
  using ECodecError::ECodecError;
};

// The largest file ReadFileBytes reads: 1 GiB, well above any picture the
// decoders accept.
inline constexpr uint64_t MaxFileBytes = uint64_t{1} << 30;

// The whole contents of a regular file. Raises EFileError naming the path
// and the system's reason when it cannot be read, and for something that is
// not a regular file (a folder, a pipe, a device) or is larger than
// MaxFileBytes.
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

// Makes a new empty file, exclusively, in target's folder under a name no
// other writer uses (".<name>.<pid>.<n>.<time>.tmp"): its path goes to made
// and its descriptor, open for writing, to fd. Returns 0, or the errno value
// of the last try.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& made,
                          int& fd);

// Whether a new file is flushed to disk before it takes the old one's place.
enum class TFlush { None, BeforeRename };

// Writes bytes to a new temporary file beside target (CreateTemporaryBeside),
// flushed to disk when flush asks, and closes it; its path goes to made.
// Returns 0, or the errno value of the step that failed; the temporary is
// then removed. Raises nothing.
int WriteTemporaryBeside(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         TFlush flush, std::filesystem::path& made);

// The error a write of path that failed with errno value error raises:
// "Cannot write '<path>': <reason>".
EFileError FileWriteError(const std::filesystem::path& path, int error);

// Replaces the file at path with bytes through a new temporary file in the
// same folder (named ".<name>.<pid>.<n>.<time>.tmp", created exclusively, so
// that nothing standing there is written through), renamed over path.
// Returns 0, or the errno value of the step that failed; the temporary is
// then removed and path is left as it was. Raises nothing.
int ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        TFlush flush);

// Replaces the file at path with bytes, so that a reader sees either the old
// file or the whole new one: the bytes go to a new temporary file in the same
// folder, are flushed to disk, and the temporary is renamed over path. On any
// failure the temporary is removed, path is left as it was, and EFileError
// names path and the system's reason. A new file gets the permissions the
// process's umask gives; it does not take over those of the file it replaces.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace vemlo
