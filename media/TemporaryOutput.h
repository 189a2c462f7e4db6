#pragma once

#include <filesystem>

namespace vemlo {

// A new file that takes the place of target only once it is complete: it is
// made, exclusively, in target's folder as ".<name>.<pid>.<n>.<time>.tmp"
// (the name the codecs' atomic writes use), and Commit renames it over
// target. Until then target is left as it was; a temporary never committed
// is removed when its holder goes. Raises EMediaError naming target when the
// temporary cannot be made or renamed.
class TTemporaryOutput {
 public:
  explicit TTemporaryOutput(const std::filesystem::path& target);
  TTemporaryOutput(const TTemporaryOutput&) = delete;
  TTemporaryOutput& operator=(const TTemporaryOutput&) = delete;
  ~TTemporaryOutput();

  const std::filesystem::path& Path() const { return FPath; }
  void Commit();

 private:
  std::filesystem::path FTarget, FPath;
  bool FCommitted = false;
};

}  // namespace vemlo
