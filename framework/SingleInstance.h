#pragma once

// One running instance per user, display and application title. The running
// instance listens on an abstract Unix socket named from these three (so
// nothing stale survives a crash); a later instance that reaches it asks it
// to restore and raise its window.

#include <functional>
#include <string>
#include <thread>

namespace vemlo {

class TSingleInstance {
 public:
  // Asks the running instance with this title, if any, to restore its
  // window. True when one was reached.
  static bool RestoreRunningInstance(const std::string& title);

  // Becomes the running instance for title. onRestore runs on a listener
  // thread for every request, so it should only post a message. When
  // another process holds the name already, Listening() is false.
  TSingleInstance(const std::string& title, std::function<void()> onRestore);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  bool Listening() const { return FListener >= 0; }

 private:
  void Serve();

  std::function<void()> FOnRestore;
  int FListener = -1;
  int FStop[2] = {-1, -1};  // a pipe that ends the listener thread
  std::thread FThread;
};

}  // namespace vemlo
