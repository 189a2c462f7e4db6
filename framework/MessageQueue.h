#pragma once

// The message queue of the user-interface thread.
//
// There is one user-interface thread. It owns every window and is the only
// thread that runs window procedures. Other threads reach a window only
// through this queue: Post queues a message and returns; Send hands the
// message to the user-interface thread and blocks until it has been handled
// there. While the user-interface thread itself waits for something (a
// worker thread to end, say) it keeps serving sent messages, so a worker
// that is inside a Send never deadlocks against it.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "framework/Messages.h"

namespace vemlo {

// Anything that has a handle and a window procedure.
class TMessageTarget {
 public:
  TMessageTarget();
  virtual ~TMessageTarget();
  TMessageTarget(const TMessageTarget&) = delete;
  TMessageTarget& operator=(const TMessageTarget&) = delete;

  THandle Handle() const { return FHandle; }
  virtual void WndProc(TMessage& message) = 0;

 private:
  THandle FHandle;
};

class TMessageQueue {
 public:
  static TMessageQueue& Instance();

  // The calling thread becomes the user-interface thread.
  void SetUIThread() { FUIThread = std::this_thread::get_id(); }
  bool IsUIThread() const { return std::this_thread::get_id() == FUIThread; }

  // Any thread. A message to handle 0 is for the thread itself (WM_QUIT).
  void Post(THandle window, uint32_t msg, TWParam wParam = 0, TLParam lParam = 0);
  // Any thread. On the user-interface thread the window procedure runs at
  // once; from another thread the caller blocks until it has run. A window
  // that no longer exists gives 0.
  TLResult Send(THandle window, uint32_t msg, TWParam wParam = 0, TLParam lParam = 0);

  // User-interface thread. Takes the first posted message for window (0: any
  // window, and the thread's own messages) whose number lies in [min, max]
  // (both 0: any number); with remove it leaves the queue.
  bool Peek(TMessage& out, THandle window, uint32_t min, uint32_t max, bool remove);
  bool HasPosted() const;

  // User-interface thread. Runs the window procedures of messages sent from
  // other threads; true when there were any.
  bool ProcessSent();

  // User-interface thread. Runs the window procedure of message's window; an
  // exception it raises goes to OnException. A message for a window that no
  // longer exists is dropped.
  void Dispatch(TMessage& message);

  // User-interface thread. Waits until done() is true, serving sent messages
  // meanwhile. done is tested again whenever WakeWaiters is called.
  void WaitServingSent(const std::function<bool()>& done);

  // Any thread: something a waiter may be waiting for has happened.
  static void WakeWaiters();

  // Called (from any thread) when a message was queued for the
  // user-interface thread, so that its event wait wakes up.
  std::function<void()> OnWake;
  // Called on the user-interface thread with an exception that left a
  // window procedure.
  std::function<void(std::exception_ptr)> OnException;

  THandle Register(TMessageTarget* target);
  void Unregister(THandle handle);
  TMessageTarget* Find(THandle handle) const;

  // Drops every posted message and answers every pending sent message with 0.
  void Reset();

 private:
  struct TSent {
    TMessage Message;
    bool Done = false;
  };

  TMessageQueue() = default;
  void Wake();

  mutable std::mutex FMutex;
  std::condition_variable FChanged;  // a sent message arrived or was answered, or a wake-up
  std::deque<TMessage> FPosted;
  std::deque<std::shared_ptr<TSent>> FSent;
  std::unordered_map<THandle, TMessageTarget*> FTargets;
  THandle FNextHandle = 1;
  std::thread::id FUIThread = std::this_thread::get_id();
};

// The usual names.
inline void PostMessage(THandle window, uint32_t msg, TWParam w = 0, TLParam l = 0) {
  TMessageQueue::Instance().Post(window, msg, w, l);
}
inline TLResult SendMessage(THandle window, uint32_t msg, TWParam w = 0, TLParam l = 0) {
  return TMessageQueue::Instance().Send(window, msg, w, l);
}
constexpr bool PM_REMOVE = true;
constexpr bool PM_NOREMOVE = false;
inline bool PeekMessage(TMessage& out, THandle window, uint32_t min, uint32_t max, bool remove) {
  return TMessageQueue::Instance().Peek(out, window, min, max, remove);
}

}  // namespace vemlo
