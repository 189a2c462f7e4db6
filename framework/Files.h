#pragma once

// Files and folders as the slideshow uses them, with the desktop framework's
// error texts.

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace vemlo {

// An input/output error: "File not found" (2), "Invalid filename" (3), "Too
// many open files" (4), "File access denied" (5), or "I/O error %d".
class EInOutError : public std::runtime_error {
 public:
  EInOutError(int code, const std::string& text) : std::runtime_error(text), ErrorCode(code) {}
  int ErrorCode;
};

// A file that cannot be created or written: "Cannot create file "path". "
// followed by the system's text.
class EFCreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder of the running executable, without a trailing separator.
std::filesystem::path ExecutableFolder();

// Creates the folder (its parent must exist). Raises EInOutError.
void CreateDir(const std::filesystem::path& folder);

// Creates (or replaces) the file and writes bytes to it. Raises
// EFCreateError; a file that could not be written whole is removed again.
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// Deletes a file; true when it was deleted.
bool DeleteFile(const std::string& path);

// The names (without folder) of the regular, not hidden, files of folder
// that match one of mask's patterns ("*.jpg;*.bmp"), without regard to case,
// sorted without regard to case. A folder that cannot be read lists nothing.
std::vector<std::string> ListFiles(const std::filesystem::path& folder, const std::string& mask);

// True when name matches the pattern ("*" any run, "?" one character),
// without regard to case.
bool MatchesMask(const std::string& name, const std::string& pattern);

}  // namespace vemlo
