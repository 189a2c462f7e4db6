#include "framework/Application.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "framework/DisplayLoss.h"
#include "framework/Keys.h"
#include "framework/SignalWatcher.h"
#include "framework/TickCount.h"
#include "framework/Timer.h"
#include "raster/AsciiCase.h"

namespace vemlo {

TApplication* Application = nullptr;

namespace {

// Reads the link that Linux keeps to the running program. A failure gives an empty path, and from
// that an empty title.
std::string ExecutablePath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// A variable set to an empty string counts as not set.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL's video drivers that show nothing on any screen.
bool IsHeadless(std::string_view driver) {
  return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

// The drivers of real displays, as a list for SDL_HINT_VIDEODRIVER: left to
// itself, SDL falls back to a driver that shows nothing and the program runs
// unseen. Wayland is left out where libwayland has no socket to look for
// (it would say so on standard error itself).
std::string DisplayDrivers(TApplication::TDisplayKind kind) {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (IsHeadless(name)) continue;
    if (kind == TApplication::TDisplayKind::X11 && name != "x11") continue;
    if (name == "wayland" && !IsSet("WAYLAND_DISPLAY") && !IsSet("WAYLAND_SOCKET") &&
        !IsSet("XDG_RUNTIME_DIR"))
      continue;
    // Commas separate the names, in SDL's own order. With x11, wayland and dummy built in, Any
    // gives "x11,wayland" and X11 gives "x11"; an empty list means there is nothing to try.
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

std::string NoDisplayText(TApplication::TDisplayKind kind) {
  const auto describe = [](const char* variable) {
    return IsSet(variable) ? std::string(variable) + " is \"" + std::getenv(variable) + "\""
                           : std::string(variable) + " is not set";
  };
  if (kind == TApplication::TDisplayKind::X11)
    return "Cannot open an X11 display: " + describe("DISPLAY");
  return "Cannot open a display: " + describe("DISPLAY") + ", " + describe("WAYLAND_DISPLAY");
}

// The system's box, for TApplication::ShowBox.
void ShowSdlBox(const TApplication::TBox& box) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || IsHeadless(driver)) return;  // the text is on standard error already
  const Uint32 flags = box.Kind == TApplication::TBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                       : box.Kind == TApplication::TBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                                     : SDL_MESSAGEBOX_INFORMATION;
  // MessageBox catches this when it calls ShowBox directly, so a box that cannot be shown does not
  // end the program.
  if (SDL_ShowSimpleMessageBox(flags, box.Caption.c_str(), box.Text.c_str(), box.Parent) != 0)
    throw std::runtime_error(std::string("the message box could not be shown: ") + SDL_GetError());
}

}  // namespace

// "/opt/MyTool.v2.bin" gives "MyTool" and then "Mytool". The loop starts at 1 to leave the first
// character alone, and is skipped for an empty name.
std::string TApplication::TitleFromExecutable(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  name = name.substr(0, name.find('.'));
  for (size_t i = 1; i < name.size(); ++i) name[i] = AsciiLower(name[i]);
  return name;
}

TApplication::TApplication(TDisplayKind display) {
  if (Application) throw std::logic_error("There is already an application object");
  ShowBox = ShowSdlBox;
  // SDL frees a thread's error text when one of its own threads ends; the
  // helper is ours, so it frees its own.
  FBoxes = std::make_unique<TMessageBoxThread>([] { SDL_TLSCleanup(); });
  // The window surface is then plain memory that SDL copies to the screen;
  // the accelerated path goes through a software OpenGL renderer here and is
  // many times slower.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Signals are ours (see SignalWatcher.h); SDL's own handlers would turn
  // SIGINT and SIGTERM into an SDL_QUIT event and leave SIGHUP alone.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL_VIDEODRIVER, when set, names what the user asked for, a driver that
  // shows nothing included. Otherwise SDL tries the drivers of real displays
  // only; an SDL older than 2.0.22 takes no list, and its choice is checked
  // after it made it.
  const bool driverAsked = IsSet("SDL_VIDEODRIVER");
  // This is the version of the library loaded at run time, which may differ from the headers
  // compiled against.
  SDL_version version;
  SDL_GetVersion(&version);
  if (!driverAsked &&
      SDL_VERSIONNUM(version.major, version.minor, version.patch) >= SDL_VERSIONNUM(2, 0, 22)) {
    const std::string drivers = DisplayDrivers(display);
    if (drivers.empty()) throw std::runtime_error(NoDisplayText(display));
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // With drivers chosen here, the display variables tell the user more than SDL's error would; a
    // driver the user named gets SDL's own text.
    if (!driverAsked) throw std::runtime_error(NoDisplayText(display));
    throw std::runtime_error(std::string("Cannot start the display: ") + SDL_GetError());
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !driverAsked && (!driver || IsHeadless(driver))) {
    // The destructor does not run for a constructor that throws, so SDL is shut down by hand here
    // and in the catch block below.
    SDL_Quit();
    throw std::runtime_error(NoDisplayText(display));
  }
  EndAtOnceOnDisplayLoss();
  FWakeEvent = SDL_RegisterEvents(1);
  FTitle = TitleFromExecutable(ExecutablePath());
  TMessageQueue& queue = TMessageQueue::Instance();
  queue.SetUIThread();
  queue.Reset();
  // Any thread may call this, as SDL_PushEvent is thread-safe. The event carries nothing and
  // TranslateEvent ignores it; its use is to end the wait in HandleMessage. The type is captured
  // by value, so the callback does not touch this object.
  queue.OnWake = [type = FWakeEvent] {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  };
  queue.OnException = [this](std::exception_ptr e) { HandleException(e); };
  try {
    // The signal is only posted here, as a message to the application's own handle; WndProc acts
    // on it later, when the loop dispatches it.
    FSignals = std::make_unique<TSignalWatcher>(
        std::initializer_list<int>{SIGTERM, SIGINT, SIGHUP},
        [self = Handle()](int signal) { PostMessage(self, CM_SIGNAL, TWParam(signal)); });
  } catch (...) {
    // The queue is a shared instance that outlives this object, and OnException holds a pointer to
    // it, so both callbacks must go before the exception leaves.
    queue.OnWake = nullptr;
    queue.OnException = nullptr;
    SDL_Quit();
    throw;
  }
  // Set last, so that a failed start leaves it null and another attempt is possible.
  Application = this;
}

TApplication::~TApplication() {
  // An open box first: it may still raise the main form's window when it goes.
  FStartupBoxes.clear();
  FBoxes.reset();
  // Forms next (they may still post or send while they go), newest first.
  while (!FOwnedForms.empty()) FOwnedForms.pop_back();
  FSignals.reset();
  TMessageQueue& queue = TMessageQueue::Instance();
  queue.OnWake = nullptr;
  queue.OnException = nullptr;
  queue.Reset();
  Application = nullptr;
  SDL_Quit();
}

void TApplication::AddForm(TForm* form) {
  FForms.push_back(form);
}
void TApplication::RemoveForm(TForm* form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
  // Without this, a later signal, key or message box would use a destroyed form. With no main
  // form, a signal ends the loop directly.
  if (FMainForm == form) FMainForm = nullptr;
}
void TApplication::AddTimer(TTimer* timer) {
  FTimers.push_back(timer);
}
void TApplication::RemoveTimer(TTimer* timer) {
  FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), timer), FTimers.end());
}

void TApplication::ShowCursor(bool show) {
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void TApplication::Terminate() {
  // The quit request belongs to no control; HandleMessage recognises it before any dispatch.
  TMessageQueue::Instance().Post(0, WM_QUIT);
}

void TApplication::Run() {
  TMessage quit;
  // PM_NOREMOVE leaves the request in the queue, so the loop below takes it and ends.
  if (FMainForm && !TMessageQueue::Instance().Peek(quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE))
    Guarded([&] { FMainForm->Show(); });
  while (!FTerminated) HandleMessage(true);
}

void TApplication::WndProc(TMessage& message) {
  if (message.Msg != CM_SIGNAL) return;
  if (FMainForm)
    FMainForm->Close();
  else
    Terminate();
}

// May be called from inside a handler. A quit request taken here sets FTerminated, which also ends
// the outer loop in Run.
void TApplication::ProcessMessages() {
  while (!FTerminated && HandleMessage(false)) {
  }
}

bool TApplication::HandleMessage(bool wait, int maxWaitMs) {
  if (!FStartupBoxes.empty() && (!FMainForm || FMainForm->WindowShown())) PostStartupBoxes();
  TMessage msg;
  if (!TakeMessage(msg)) {
    if (wait) {
      int timeout = MillisecondsToNextTimer();
      if (timeout < 0) timeout = 1000;
      if (maxWaitMs >= 0) timeout = std::min(timeout, maxWaitMs);
      SDL_WaitEventTimeout(nullptr, std::max(timeout, 1));
    }
    return false;
  }
  if (msg.Msg == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) Guarded([&] { OnMessage(msg, handled); });
  if (!handled) TMessageQueue::Instance().Dispatch(msg);
  return true;
}

// SDL events are pumped before the Peek, so that fresh input is taken ahead of paints and timers.
// Because a paint waits for an empty queue, many invalidations end in one repaint; a handler that
// keeps posting holds paints and timers back.
bool TApplication::TakeMessage(TMessage& msg) {
  TMessageQueue& queue = TMessageQueue::Instance();
  queue.ProcessSent();
  PumpEvents();
  if (queue.Peek(msg, 0, 0, 0, PM_REMOVE)) return true;
  return TakePaint(msg) || TakeTimer(msg);
}

// Only finds the control; the invalid area stays until PaintHandler takes it. A hook that marks
// WM_PAINT as handled without clearing the area gets the same paint again on the next pass.
bool TApplication::TakePaint(TMessage& msg) {
  // Depth first, parents before children, forms in creation order.
  std::vector<TWinControl*> pending(FForms.begin(), FForms.end());
  while (!pending.empty()) {
    TWinControl* c = pending.front();
    pending.erase(pending.begin());
    // Skipping a control also skips its children, which are added only further down.
    if (!c->Showing()) continue;
    if (TForm* f = c->OwnerForm(); !f || !f->WindowShown()) continue;
    if (c->GetUpdateRect(nullptr)) {
      msg = {c->Handle(), WM_PAINT, 0, 0, GetTickCount(), 0};
      return true;
    }
    // Children go to the front: for forms A and B, where A holds a1 and a2, the visits are A, a1,
    // a2, B.
    pending.insert(pending.begin(), c->Controls().begin(), c->Controls().end());
  }
  return false;
}

bool TApplication::TakeTimer(TMessage& msg) {
  const uint32_t now = GetTickCount();
  for (TTimer* t : FTimers)
    if (t->Due(now)) {
      // Called before the message goes out, so a handler that pumps messages itself meets a timer
      // already told of this tick.
      t->Fired(now);
      msg = {t->Handle(), WM_TIMER, t->Handle(), 0, now, 0};
      return true;
    }
  return false;
}

// Gives the smallest remaining time, or -1 when no timer has one: 40, -1 and 15 give 15. Negative
// values are passed over, and 64 bits hold the full unsigned range until the clamp to int.
int TApplication::MillisecondsToNextTimer() const {
  const uint32_t now = GetTickCount();
  int64_t best = -1;
  for (const TTimer* t : FTimers) {
    const int64_t r = t->Remaining(now);
    if (r >= 0 && (best < 0 || r < best)) best = r;
  }
  return int(std::min<int64_t>(best, INT_MAX));
}

// An event may outlast its window, so callers must expect nullptr. They drop the event, except for
// keys, which go to the main form.
TForm* TApplication::FormOfWindow(uint32_t windowId) const {
  for (TForm* f : FForms)
    if (f->Window() && SDL_GetWindowID(f->Window()) == windowId) return f;
  return nullptr;
}

void TApplication::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) TranslateEvent(e);
}

void TApplication::MouseMessage(TForm& form, int x, int y, uint32_t msg, TWParam wParam,
                                bool track) {
  TPoint local;
  TWinControl* target = form.ControlAt(x, y, local);
  TMessageQueue& queue = TMessageQueue::Instance();
  // Only motion tracks the control under the mouse. The old control is told of the leave before
  // the new one of the enter, and a handle is kept rather than a pointer, so the comparison
  // touches no destroyed control.
  if (track && target->Handle() != FMouseControl) {
    if (FMouseControl) queue.Send(FMouseControl, CM_MOUSELEAVE);
    FMouseControl = target->Handle();
    queue.Send(FMouseControl, CM_MOUSEENTER);
  }
  queue.Post(target->Handle(), msg, wParam, MakeLParam(local.X, local.Y));
}

void TApplication::TranslateEvent(const SDL_Event& e) {
  TMessageQueue& queue = TMessageQueue::Instance();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      TForm* form = FormOfWindow(e.key.windowID);
      if (!form) form = FMainForm;
      if (!form) return;
      const bool down = e.type == SDL_KEYDOWN;
      // When Alt itself is released, the modifier state may no longer include it, so the key is
      // tested as well.
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0 || e.key.keysym.sym == SDLK_LALT ||
                       e.key.keysym.sym == SDLK_RALT;
      const uint32_t msg =
          alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      // Bits 0-15 hold a repeat count of 1, bits 16-23 SDL's scan code, bit 30 that the key was
      // down before, bit 31 a release. Scan code 0x28 gives 0x00280001 when pressed, 0x40280001
      // when repeated and 0xC0280001 when released.
      TLParam l = 1 | (TLParam(e.key.keysym.scancode & 0xFF) << 16);
      if (e.key.repeat || !down) l |= TLParam(1) << 30;
      if (!down) l |= TLParam(1) << 31;
      queue.Post(form->Handle(), msg, VirtualKeyOf(e.key.keysym.sym), l);
      break;
    }
    case SDL_MOUSEMOTION:
      if (TForm* form = FormOfWindow(e.motion.windowID))
        MouseMessage(*form, e.motion.x, e.motion.y, WM_MOUSEMOVE, 0, true);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TForm* form = FormOfWindow(e.button.windowID);
      if (!form) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The second press arrives as a double click in place of a button-down; its release is an
      // ordinary button-up, and a third quick press is a plain button-down again.
      const bool dbl = down && e.button.clicks == 2;
      uint32_t msg;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          msg = dbl ? WM_LBUTTONDBLCLK : down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT:
          msg = dbl ? WM_RBUTTONDBLCLK : down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
          break;
        case SDL_BUTTON_MIDDLE:
          msg = dbl ? WM_MBUTTONDBLCLK : down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
          break;
        default:
          return;
      }
      MouseMessage(*form, e.button.x, e.button.y, msg, 0, false);
      break;
    }
    case SDL_MOUSEWHEEL: {
      TForm* form = FormOfWindow(e.wheel.windowID);
      if (!form) return;
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      // One step is 120, and a flipped wheel is turned back. A step of -1 gives -120, which is
      // 0xFF88 in 16 bits, so wParam is 0xFF880000; the unsigned casts keep the sign out of any
      // higher bits.
      const int delta = e.wheel.y * 120 * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
      MouseMessage(*form, x, y, WM_MOUSEWHEEL, TWParam(uint32_t(uint16_t(delta)) << 16), false);
      break;
    }
    case SDL_WINDOWEVENT: {
      TForm* form = FormOfWindow(e.window.windowID);
      if (!form) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          form->WindowResized(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          form->Invalidate();
          break;
        case SDL_WINDOWEVENT_LEAVE:
          // No motion event follows outside the window, so the leave is sent here. Clearing the
          // handle lets a return to the same control send a new enter.
          if (FMouseControl) queue.Send(FMouseControl, CM_MOUSELEAVE);
          FMouseControl = 0;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          // Posted rather than closed here, so the form is not closed in the middle of event
          // translation and the hook sees the request.
          queue.Post(form->Handle(), WM_CLOSE);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;  // wake-ups and everything else
  }
}

void TApplication::HandleException(std::exception_ptr error) {
  try {
    // An exception_ptr can be examined only by throwing it again.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException("Unknown error");
  }
}

void TApplication::ShowException(const std::string& text) {
  MessageBox(text, FTitle, TBoxKind::Error);
}

void TApplication::MessageBox(const std::string& text, const std::string& caption, TBoxKind kind) {
  // For a show that nobody watches, and for the box that nobody answers.
  std::cerr << caption << ": " << text << std::endl;
  if (OnMessageBox) {
    OnMessageBox(text, caption, kind);
    return;
  }
  if (!ShowBox || !FBoxes) return;
  TBox box{text, caption, kind, nullptr};
  // Waited for here, in the main form's OnCreate, a box would keep the loop
  // from running, and so a termination signal from being handled, until
  // somebody answers it; shown before the main form, it could end up under
  // the form's window.
  if (FMainForm && !FMainForm->WindowShown()) {
    FStartupBoxes.push_back(std::move(box));
    return;
  }
  PostBox(std::move(box));
}

void TApplication::PostBox(TBox box) {
  if (FMainForm && FMainForm->WindowShown()) box.Parent = FMainForm->Window();
  const std::string key = box.Caption + '\n' + box.Text;
  FBoxes->Post(key, [show = ShowBox, box = std::move(box)] { show(box); });
}

void TApplication::PostStartupBoxes() {
  std::vector<TBox> boxes;
  boxes.swap(FStartupBoxes);
  if (!ShowBox || !FBoxes) return;
  for (TBox& box : boxes) PostBox(std::move(box));
}

}  // namespace vemlo
