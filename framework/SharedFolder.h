#pragma once

// A folder that several processes fill and use at once, and that the last
// of them to leave clears: each holds a shared lock on the folder while it
// uses it, and only a leaver that can take the lock exclusively is the last.
// The locks are the system's (flock), so a process that dies lets go of its
// share with it, and nothing is left in the folder to tell of them.

#include <filesystem>

namespace vemlo {

class TSharedFolder {
 public:
  // Takes a share of folder, which must exist; waits while a leaver clears
  // it. Raises EInOutError when the folder cannot be opened. Where the
  // system keeps no such locks (some network file systems), the share
  // counts as the only one.
  explicit TSharedFolder(const std::filesystem::path& folder);
  ~TSharedFolder();
  TSharedFolder(const TSharedFolder&) = delete;
  TSharedFolder& operator=(const TSharedFolder&) = delete;

  // True when no other process holds a share: the caller is the last and
  // may clear the folder, and holds it alone until it is destroyed. False
  // otherwise; the share is then given up. Call once, when leaving.
  bool Last();

 private:
  int FDescriptor = -1;
  bool FLocked = false;
};

}  // namespace vemlo
