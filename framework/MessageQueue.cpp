/*
 * Carries messages from any thread to the window procedures of the user-interface thread. Posted
 * messages wait in one list until Peek takes them; sent ones wait in another until ProcessSent
 * runs them and wakes the blocked sender. One mutex guards both lists and the table of windows,
 * and one condition variable serves senders and waiters alike, so each waiter tests its own
 * condition again after a wake-up. Window procedures run with the mutex released, since they may
 * post or send themselves.
 */
#include "framework/MessageQueue.h"

#include "framework/TickCount.h"

namespace vemlo {

TMessageTarget::TMessageTarget() : FHandle(TMessageQueue::Instance().Register(this)) {}

TMessageTarget::~TMessageTarget() {
  TMessageQueue::Instance().Unregister(FHandle);
}

TMessageQueue& TMessageQueue::Instance() {
  static TMessageQueue queue;
  return queue;
}

THandle TMessageQueue::Register(TMessageTarget* target) {
  std::lock_guard lock(FMutex);
  const THandle handle = FNextHandle++;
  FTargets[handle] = target;
  return handle;
}

void TMessageQueue::Unregister(THandle handle) {
  std::lock_guard lock(FMutex);
  FTargets.erase(handle);
  // Senders waiting on this window get their answer now: it will never run.
  for (auto it = FSent.begin(); it != FSent.end();) {
    // A message that ProcessSent has already taken is no longer in this list; ProcessSent answers
    // it after its dispatch.
    if ((*it)->Message.Window == handle) {
      (*it)->Done = true;
      it = FSent.erase(it);
    } else {
      ++it;
    }
  }
  FChanged.notify_all();
}

TMessageTarget* TMessageQueue::Find(THandle handle) const {
  std::lock_guard lock(FMutex);
  const auto it = FTargets.find(handle);
  return it == FTargets.end() ? nullptr : it->second;
}

void TMessageQueue::Wake() {
  FChanged.notify_all();
  if (OnWake) OnWake();
}

void TMessageQueue::WakeWaiters() {
  TMessageQueue& q = Instance();
  { std::lock_guard lock(q.FMutex); }  // orders the waker's change before the waiter's test
  q.FChanged.notify_all();
}

void TMessageQueue::Post(THandle window, uint32_t msg, TWParam wParam, TLParam lParam) {
  {
    std::lock_guard lock(FMutex);
    FPosted.push_back({window, msg, wParam, lParam, GetTickCount(), 0});
  }
  Wake();
}

TLResult TMessageQueue::Send(THandle window, uint32_t msg, TWParam wParam, TLParam lParam) {
  // Queueing here would make the thread wait for itself, so the procedure is called directly.
  if (IsUIThread()) {
    TMessage m{window, msg, wParam, lParam, GetTickCount(), 0};
    Dispatch(m);
    return m.Result;
  }
  auto sent = std::make_shared<TSent>();
  sent->Message = {window, msg, wParam, lParam, GetTickCount(), 0};
  {
    std::lock_guard lock(FMutex);
    // Tested under the same lock as the insertion: a window unregistered later finds this entry
    // and answers it, so the sender cannot be left waiting.
    if (FTargets.find(window) == FTargets.end()) return 0;
    FSent.push_back(sent);
  }
  Wake();
  std::unique_lock lock(FMutex);
  FChanged.wait(lock, [&] { return sent->Done; });
  return sent->Message.Result;
}

bool TMessageQueue::Peek(TMessage& out, THandle window, uint32_t min, uint32_t max, bool remove) {
  std::lock_guard lock(FMutex);
  for (auto it = FPosted.begin(); it != FPosted.end(); ++it) {
    if (window != 0 && it->Window != window) continue;
    // With min = 5 and max = 0 no number passes; only both being 0 lifts the filter.
    if ((min != 0 || max != 0) && (it->Msg < min || it->Msg > max)) continue;
    out = *it;
    if (remove) FPosted.erase(it);
    return true;
  }
  return false;
}

bool TMessageQueue::HasPosted() const {
  std::lock_guard lock(FMutex);
  return !FPosted.empty();
}

bool TMessageQueue::ProcessSent() {
  bool any = false;
  for (;;) {
    std::shared_ptr<TSent> sent;
    {
      std::lock_guard lock(FMutex);
      if (FSent.empty()) return any;
      sent = FSent.front();
      // Removed before it runs, so a nested ProcessSent inside the window procedure does not run
      // it twice.
      FSent.pop_front();
    }
    any = true;
    TMessage m = sent->Message;
    Dispatch(m);
    {
      std::lock_guard lock(FMutex);
      sent->Message.Result = m.Result;
      sent->Done = true;
    }
    FChanged.notify_all();
  }
}

void TMessageQueue::Dispatch(TMessage& message) {
  TMessageTarget* target = Find(message.Window);
  if (!target) return;
  try {
    target->WndProc(message);
  } catch (...) {
    if (OnException) OnException(std::current_exception());
  }
}

void TMessageQueue::WaitServingSent(const std::function<bool()>& done) {
  for (;;) {
    ProcessSent();
    std::unique_lock lock(FMutex);
    // Called with the mutex held, so done must not call queue methods that lock it.
    if (done()) return;
    FChanged.wait(lock, [&] { return !FSent.empty() || done(); });
    // Waking with nothing sent means done() was true; otherwise the loop serves the new messages
    // first.
    if (FSent.empty()) return;
  }
}

void TMessageQueue::Reset() {
  std::lock_guard lock(FMutex);
  FPosted.clear();
  for (auto& s : FSent) s->Done = true;
  FSent.clear();
  FChanged.notify_all();
}

}  // namespace vemlo
