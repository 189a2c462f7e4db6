#pragma once

// The application object: the message loop of the user-interface thread.
//
// A message taken from the queue goes through the message hook (OnMessage)
// and is then dispatched to its window, unless the hook handled it. The
// loop takes, in this order: messages sent from other threads (dispatched
// at once, past the hook), posted messages and input, a paint for a control
// with an invalid area, a due timer; with nothing to do it sleeps until an
// event, a posted message or the next timer.
//
// The application has a handle of its own: a termination signal (SIGTERM,
// SIGINT, SIGHUP) reaches it as a message and closes the main form as input
// would, so that the form's OnClose runs.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Form.h"
#include "framework/MessageBoxThread.h"
#include "framework/MessageQueue.h"

union SDL_Event;

namespace vemlo {

class TSignalWatcher;
class TTimer;

class TApplication : public TMessageTarget {
 public:
  // Initialises SDL's video (and with it the event loop); the calling thread
  // becomes the user-interface thread. Raises std::runtime_error when SDL
  // cannot start, and when no display can be opened: a driver that shows
  // nothing (dummy, offscreen) is used only when SDL_VIDEODRIVER asks for it.
  // With X11 only SDL's X11 driver is tried: a form can adopt a foreign
  // window only there.
  enum class TDisplayKind { Any, X11 };
  explicit TApplication(TDisplayKind display = TDisplayKind::Any);
  ~TApplication() override;
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // The executable's name up to its first ".", first character as it is,
  // the rest in lower case.
  std::string Title() const { return FTitle; }
  void SetTitle(const std::string& title) { FTitle = title; }
  static std::string TitleFromExecutable(const std::string& path);

  // Called for every message the loop takes from the queue, before it is
  // dispatched; setting Handled keeps it from being dispatched.
  std::function<void(TMessage& Msg, bool& Handled)> OnMessage;

  // Creates a form of type F; the first one becomes the main form. An error
  // that leaves the form's OnCreate is shown and the form still exists.
  template <typename F, typename... Args>
  F* CreateForm(Args&&... args) {
    auto form = std::make_unique<F>(std::forward<Args>(args)...);
    F* raw = form.get();
    FOwnedForms.push_back(std::move(form));
    if (!FMainForm) FMainForm = raw;
    if (raw->OnCreate) Guarded([&] { raw->OnCreate(raw); });
    return raw;
  }
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the loop until a quit request is taken.
  // With a quit request already waiting (a second instance that ends at
  // once), the main form is not shown at all.
  void Run();
  // Takes and handles one message; with none, waits for one (or the next
  // timer, or at most maxWaitMs when that is not negative) when wait is set.
  // False when there was nothing to handle.
  bool HandleMessage(bool wait = true, int maxWaitMs = -1);
  // Handles every pending message, then returns.
  void ProcessMessages();
  // Posts a quit request: the loop ends when it takes it.
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // The error box: shows the exception's text and carries on.
  void HandleException(std::exception_ptr error);
  void ShowException(const std::string& text);
  // A message box with one OK button. Its caption and text also go to
  // standard error. The box is shown by a helper thread, so that the loop
  // keeps dispatching timer ticks, paints and termination signals while it
  // is open; one asked for while the main form is not shown yet (in its
  // OnCreate) waits until it is, so that it stands over the form's window.
  // The caller never waits for the answer. One box is open at a time. A box
  // of an application that ends without showing its main form, or asked for
  // while the application goes, goes to standard error alone.
  enum class TBoxKind { Error, Warning, Information };
  void MessageBox(const std::string& text, const std::string& caption, TBoxKind kind);
  // Replaces every message box, for example in tests; called at once on the
  // calling thread.
  std::function<void(const std::string& text, const std::string& caption, TBoxKind kind)>
      OnMessageBox;
  // The box itself: shows one and returns when it is answered. SDL's box by
  // default, which shows nothing where no display can show one; none at all
  // (standard error alone) when set to nullptr, as a screensaver does.
  struct TBox {
    std::string Text;
    std::string Caption;
    TBoxKind Kind;
    SDL_Window* Parent;  // the main form's window once it is shown
  };
  std::function<void(const TBox& box)> ShowBox;
  // A box is open or waiting to be shown.
  bool BoxOpen() const { return !FStartupBoxes.empty() || (FBoxes && FBoxes->Busy()); }

  // Shows or hides the mouse cursor over the application's windows.
  static void ShowCursor(bool show);

  // Handles the application's own messages (a termination signal).
  void WndProc(TMessage& message) override;

  // Forms and timers register themselves.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  void AddTimer(TTimer* timer);
  void RemoveTimer(TTimer* timer);

  // Runs f; an exception that leaves it goes to the error box.
  template <typename F>
  void Guarded(F&& f) {
    try {
      f();
    } catch (...) {
      HandleException(std::current_exception());
    }
  }

 private:
  bool TakeMessage(TMessage& msg);
  void PumpEvents();
  void TranslateEvent(const SDL_Event& e);
  void MouseMessage(TForm& form, int x, int y, uint32_t msg, TWParam wParam, bool track);
  bool TakePaint(TMessage& msg);
  bool TakeTimer(TMessage& msg);
  int MillisecondsToNextTimer() const;
  TForm* FormOfWindow(uint32_t windowId) const;
  void PostBox(TBox box);
  void PostStartupBoxes();

  std::unique_ptr<TMessageBoxThread> FBoxes;
  std::unique_ptr<TSignalWatcher> FSignals;
  std::vector<TBox> FStartupBoxes;  // asked for before the main form was shown
  std::string FTitle;
  std::vector<std::unique_ptr<TForm>> FOwnedForms;
  std::vector<TForm*> FForms;
  std::vector<TTimer*> FTimers;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  uint32_t FWakeEvent = 0;
  THandle FMouseControl = 0;  // the control the mouse is over
};

// The one application object, or nullptr before it exists.
extern TApplication* Application;

}  // namespace vemlo
