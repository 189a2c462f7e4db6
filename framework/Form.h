#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/Control.h"
#include "framework/ForeignWindow.h"

struct SDL_Window;

namespace vemlo {

enum class TBorderStyle { bsNone, bsSizeable };
enum class TWindowState { wsNormal, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// A top-level window. Its surface is what the screen shows: its own colour
// with its children's surfaces copied over it.
class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  TForm* OwnerForm() override { return this; }

  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& caption);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle s) { FBorderStyle = s; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState s) { FWindowState = s; }

  // Creates the window if needed, shows it and fires OnShow.
  void Show();
  // Fires OnClose; unless the action is caNone, hides the form, and when it
  // is the application's main form, asks the application to terminate.
  void Close();
  // Brings a minimised window back, to the front and to the keyboard.
  void Restore();
  bool WindowShown() const { return FWindow != nullptr && FShown; }

  // Draws into another program's X11 window from now on, instead of a
  // window of the form's own: the form takes that window's size and follows
  // it, and leaves the window itself (its place, title, stacking and
  // cursor) to its owner. Before Show; raises EForeignWindow. Should that
  // window be destroyed first, the form is closed.
  void AdoptWindow(TWindowId id);
  bool Adopted() const { return FAdopted != 0; }

  std::function<void(TObject* Sender)> OnCreate;
  std::function<void(TObject* Sender)> OnShow;
  std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;
  // The window's size changed (the form has its new size).
  std::function<void(TObject* Sender)> OnResize;

  // Copies control's surface, through region (control coordinates), onto the
  // form's surface and presents that area. For the form itself, its
  // children are copied back over the repainted area first.
  void ComposeAndPresent(TWinControl& control, const TRegion& region);

  // The control whose client area contains (x, y) of the form's client
  // area, searching children from the top of the order down; the form
  // itself when none does. Also gives the point in that control's
  // coordinates.
  TWinControl* ControlAt(int x, int y, TPoint& local);

  SDL_Window* Window() const { return FWindow; }
  // The window's size changed on the screen.
  void WindowResized(int width, int height);

  void WndProc(TMessage& message) override;

 protected:
  void PaintWindow() override;

 private:
  void CreateWindow();
  // Puts formRegion on the screen from source, whose (0, 0) is the form's
  // point origin.
  void Present(const TRegion& formRegion, const TBitmap& source, TPoint origin);
  void CopyChildren(TWinControl& parent, TPoint origin, const TRegion& formRegion);

  std::string FCaption;
  TBorderStyle FBorderStyle = TBorderStyle::bsSizeable;
  TWindowState FWindowState = TWindowState::wsNormal;
  SDL_Window* FWindow = nullptr;
  TWindowId FAdopted = 0;  // the foreign window drawn into, or 0
  // With an adopted window: a hidden one of our own, for SDL's wake-ups.
  SDL_Window* FWakeWindow = nullptr;
  bool FShown = false;
};

}  // namespace vemlo
