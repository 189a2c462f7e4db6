#pragma once

#include <atomic>
#include <exception>
#include <thread>

namespace vemlo {

enum class TThreadPriority {
  tpIdle,
  tpLowest,
  tpLower,
  tpNormal,
  tpHigher,
  tpHighest,
  tpTimeCritical
};

// A thread whose body is Execute. It is created suspended and runs once
// Start is called; Terminate only asks the body to end (the body polls
// Terminated). An exception that leaves Execute ends the thread and is kept
// in FatalException. The destructor asks the thread to terminate and waits
// for it.
class TThread {
 public:
  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Finished() const { return FFinished; }
  bool Started() const { return FStarted; }

  // Waits for the body to end. Raises nothing; see FatalException.
  void WaitFor();

  TThreadPriority Priority() const { return FPriority; }
  // Takes effect when the thread starts. Priorities below normal lower the
  // thread's nice value; higher ones need privileges and are kept as normal.
  void SetPriority(TThreadPriority p) { FPriority = p; }

  std::exception_ptr FatalException() const { return FFatal; }

 protected:
  virtual void Execute() = 0;

 private:
  void Body();

  std::thread FThread;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FStarted{false};
  TThreadPriority FPriority = TThreadPriority::tpNormal;
  std::exception_ptr FFatal;
};

}  // namespace vemlo
