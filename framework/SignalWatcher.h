#pragma once

// Turns signals into calls on an ordinary thread. The handler only writes
// the signal's number into a pipe (all a handler may safely do); a watcher
// thread reads it and calls OnSignal, which should only post a message.
//
// A signal that the process was started with ignored (nohup, a background
// job's SIGINT) stays ignored. At most one watcher exists at a time; the
// handlers it replaced come back when it goes.

#include <csignal>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

namespace vemlo {

class TSignalWatcher {
 public:
  // Raises std::runtime_error when the pipe cannot be made or another
  // watcher exists.
  TSignalWatcher(std::initializer_list<int> signals, std::function<void(int signal)> onSignal);
  ~TSignalWatcher();
  TSignalWatcher(const TSignalWatcher&) = delete;
  TSignalWatcher& operator=(const TSignalWatcher&) = delete;

  // The signals this watcher took over (those not ignored at its start).
  std::vector<int> Watched() const;

 private:
  void Watch();

  std::function<void(int)> FOnSignal;
  struct TSaved {
    int Signal;
    struct sigaction Action;
  };
  std::vector<TSaved> FSaved;
  int FPipe[2] = {-1, -1};  // the handler writes, the watcher reads
  int FStop[2] = {-1, -1};  // ends the watcher thread
  std::thread FThread;
};

}  // namespace vemlo
