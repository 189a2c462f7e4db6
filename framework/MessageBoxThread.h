#pragma once

// Message boxes that do not stop the thread that asks for them.
//
// A box is shown by a function that blocks until the box is answered. This
// class runs those functions on a helper thread, one box at a time, so that
// the message loop keeps dispatching timer ticks and paints while a box is
// open, as the desktop's loop did behind its modal boxes. A box asked for
// while another is open waits its turn; one whose key (its caption and
// text) is open or waiting already is not queued again, so a fault that
// recurs on every tick does not pile up boxes.
//
// A show function raises an error when it cannot show its box; the helper
// writes its text to standard error (the box's own text is there already).
//
// SDL shows a box on X11 from a child process of the calling thread. A box
// still open when this object goes is closed by ending the child processes
// of the helper thread, so that no box outlives the program.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vemlo {

class TMessageBoxThread {
 public:
  // onThreadEnd runs on the helper thread as it ends (SDL_TLSCleanup, say).
  explicit TMessageBoxThread(std::function<void()> onThreadEnd = nullptr);
  // Drops the waiting boxes and closes the open one.
  ~TMessageBoxThread();
  TMessageBoxThread(const TMessageBoxThread&) = delete;
  TMessageBoxThread& operator=(const TMessageBoxThread&) = delete;

  // Any thread. Queues show and returns at once; false when a box with this
  // key is open or waiting already.
  bool Post(const std::string& key, std::function<void()> show);
  // A box is open or waiting.
  bool Busy() const;

 private:
  // Shared with the helper thread, which may outlive this object (see the
  // destructor).
  struct TState;
  static void Serve(const std::shared_ptr<TState>& state);
  static void EndOpenBox(TState& state);

  std::shared_ptr<TState> FState;
  std::thread FThread;
};

}  // namespace vemlo
