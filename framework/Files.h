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
// many open files" (4), "File access denied" (5), or "I/O error %d"; the
// text goes on with the path and the system's reason:
//   File access denied (folder "/opt/slides/vemlo": Permission denied)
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

// The user's home folder: $HOME, else the one the user database gives;
// empty when neither says.
std::string HomeFolder();

// The error of a system error number on folder, as CreateDir raises it.
EInOutError FolderError(int error, const std::filesystem::path& folder);

// Creates the folder (its parent must exist). Raises EInOutError.
void CreateDir(const std::filesystem::path& folder);

// Puts a file holding bytes at path, replacing whatever stood there: the
// bytes go to a new temporary file in the same folder, which is then renamed
// over path. So a symbolic link at path is replaced, never followed; a FIFO
// is replaced without being opened; and nothing outside the folder is
// touched. On failure nothing is left behind and path is as it was; raises
// EFCreateError "Cannot create file "path". " with the system's text.
// Temporary files that earlier writes to path left when their process died
// are removed first (RemoveStaleTemporaryFiles).
void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes);

// The file that a write through path reaches: path itself when it is no
// symbolic link (or names nothing yet), else the end of its chain of links,
// each link's relative target taken from the link's own folder. A write that
// should leave a user's link in place (the settings file, which dotfiles
// managers link in) replaces this file rather than path. Raises EFileError
// "Cannot write '<path>': ..." for a link that leads to nothing (its target
// is missing) and for a chain of more than 40 links or one that goes round.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

// The temporary files of writes that replace a file whole (WriteWholeFile
// and the codecs' WriteFileAtomically) are named after it, in its folder:
// "." + name + ".<pid>.<count>.<time>.tmp". Removes those of target whose
// process no longer runs: a write that was killed before its rename leaves
// one behind. Returns how many it removed; a folder that cannot be read
// removes none.
int RemoveStaleTemporaryFiles(const std::filesystem::path& target);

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
