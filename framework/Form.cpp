#include "framework/Form.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "framework/Application.h"
#include "raster/Canvas.h"

namespace vemlo {

TForm::TForm() : TWinControl(nullptr) {
  SetBounds(0, 0, 640, 480);
  if (Application) Application->AddForm(this);
}

TForm::~TForm() {
  if (Application) Application->RemoveForm(this);
  if (FAdopted) ReleaseForeignWindow(FAdopted);
  if (FWindow) SDL_DestroyWindow(FWindow);
  if (FWakeWindow) SDL_DestroyWindow(FWakeWindow);
}

void TForm::SetCaption(const std::string& caption) {
  FCaption = caption;
  if (FWindow && !FAdopted) SDL_SetWindowTitle(FWindow, FCaption.c_str());
}

void TForm::CreateWindow() {
  if (FWindow) return;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), std::max(Width(), 1),
                 std::max(Height(), 1)};
  if (FBorderStyle == TBorderStyle::bsNone) flags |= SDL_WINDOW_BORDERLESS;
  if (FWindowState == TWindowState::wsMaximized) {
    if (FBorderStyle == TBorderStyle::bsNone) {
      // A borderless maximised window covers the whole screen, task bar
      // included. Its place is given as well as asked of the window manager:
      // without one (a bare X server) nobody else would size it.
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      SDL_GetDisplayBounds(0, &place);
    } else {
      flags |= SDL_WINDOW_MAXIMIZED;
    }
  }
  FWindow = SDL_CreateWindow(FCaption.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!FWindow) throw std::runtime_error(std::string("Cannot create window: ") + SDL_GetError());
}

void TForm::AdoptWindow(TWindowId id) {
  if (FWindow) throw EForeignWindow("A form draws into one window only");
  FWindow = AdoptForeignWindow(id, [self = Handle()] { PostMessage(self, WM_CLOSE); });
  FAdopted = id;
  // Another thread wakes the loop through SDL, which sends a message to its
  // newest window; one sent to an adopted window would reach the program
  // that made it. The newest is then this one, which is never shown.
  FWakeWindow = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!FWakeWindow) throw EForeignWindow(std::string("Cannot create a window: ") + SDL_GetError());
  int w = 0, h = 0;
  SDL_GetWindowSize(FWindow, &w, &h);
  WindowResized(w, h);
}

void TForm::Show() {
  CreateWindow();
  if (!FAdopted) {
    SDL_ShowWindow(FWindow);
    SDL_RaiseWindow(FWindow);
  }
  FShown = true;
  int w = 0, h = 0;
  SDL_GetWindowSize(FWindow, &w, &h);
  WindowResized(w, h);
  Invalidate();
  if (OnShow) OnShow(this);
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  if (FWindow && !FAdopted) SDL_HideWindow(FWindow);
  FShown = false;
}

void TForm::Restore() {
  if (!FWindow || FAdopted) return;
  SDL_RestoreWindow(FWindow);
  SDL_ShowWindow(FWindow);
  SDL_RaiseWindow(FWindow);
  // Where no window manager hands the focus on (a bare X server), a window
  // that came and went may have left the keyboard with nobody.
  SDL_SetWindowInputFocus(FWindow);
}

void TForm::WindowResized(int width, int height) {
  if (width == Width() && height == Height()) return;
  SetBounds(Left(), Top(), width, height);
  Invalidate();
  if (OnResize) OnResize(this);
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      break;
    case CM_RESTORE:
      Restore();
      break;
    default:
      DefaultHandler(message);
      break;
  }
}

void TForm::PaintWindow() {
  TCanvas& canvas = SurfaceBitmap().Canvas();
  canvas.SetBrushColor(Color());
  canvas.FillRect(ClientRect());
}

TWinControl* TForm::ControlAt(int x, int y, TPoint& local) {
  TWinControl* found = this;
  local = {x, y};
  for (bool descended = true; descended;) {
    descended = false;
    const auto& children = found->Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      TWinControl* c = *it;
      if (!c->Visible()) continue;
      const TRect b = c->BoundsRect();
      if (local.X >= b.Left && local.X < b.Right && local.Y >= b.Top && local.Y < b.Bottom) {
        local = {local.X - b.Left, local.Y - b.Top};
        found = c;
        descended = true;
        break;
      }
    }
  }
  return found;
}

void TForm::CopyChildren(TWinControl& parent, TPoint origin, const TRegion& formRegion) {
  TCanvas& canvas = SurfaceBitmap().Canvas();
  for (TWinControl* child : parent.Controls()) {
    if (!child->Visible()) continue;
    const TPoint o{origin.X + child->Left(), origin.Y + child->Top()};
    TRegion area =
        formRegion & TRegion(TRect{o.X, o.Y, o.X + child->Width(), o.Y + child->Height()});
    if (area.IsEmpty()) continue;
    {
      TClipSelection clip(canvas, area);
      canvas.DrawBitmap(o.X, o.Y, child->Surface());
    }
    CopyChildren(*child, o, area);
  }
}

void TForm::ComposeAndPresent(TWinControl& control, const TRegion& region) {
  TRegion formRegion = region;
  if (&control == this) {
    CopyChildren(*this, {0, 0}, formRegion);
    Present(formRegion, Surface(), {0, 0});
    return;
  }
  const TPoint o = control.OriginInForm();
  formRegion.Offset(o.X, o.Y);
  formRegion &= TRegion(TRect{o.X, o.Y, o.X + control.Width(), o.Y + control.Height()});
  // A control without children over the region goes to the screen straight
  // from its own surface. The form's surface is left as it was there: the
  // form copies its children in again before it presents any area itself.
  const bool covered = std::any_of(
      control.Controls().begin(), control.Controls().end(), [&](const TWinControl* child) {
        const TRect bounds{o.X + child->Left(), o.Y + child->Top(),
                           o.X + child->Left() + child->Width(),
                           o.Y + child->Top() + child->Height()};
        return child->Visible() && !(formRegion & TRegion(bounds)).IsEmpty();
      });
  if (!covered) {
    TCanvasLock lock(control.SurfaceBitmap().Canvas());
    const TSurfaceOverlay overlay = control.SurfaceOverlay();
    TRegion overlaid;
    if (overlay.Bitmap) {
      overlaid = overlay.Area;
      overlaid.Offset(o.X, o.Y);
      overlaid &= formRegion;
    }
    Present(formRegion - overlaid, control.SurfaceBitmap(), o);
    if (!overlaid.IsEmpty()) {
      TCanvasLock overlayLock(overlay.Bitmap->Canvas());
      Present(overlaid, *overlay.Bitmap, {o.X + overlay.Origin.X, o.Y + overlay.Origin.Y});
    }
    return;
  }
  TCanvas& canvas = SurfaceBitmap().Canvas();
  {
    TClipSelection clip(canvas, formRegion);
    canvas.DrawBitmap(o.X, o.Y, control.Surface());
  }
  CopyChildren(control, o, formRegion);
  Present(formRegion, Surface(), {0, 0});
}

void TForm::Present(const TRegion& formRegion, const TBitmap& source, TPoint origin) {
  if (!FWindow || !FShown) return;
  SDL_Surface* screen = SDL_GetWindowSurface(FWindow);
  if (!screen) return;
  // The form's pixels that source holds, within the screen.
  const TRect limit{std::max(origin.X, 0), std::max(origin.Y, 0),
                    std::min(screen->w, origin.X + source.Width()),
                    std::min(screen->h, origin.Y + source.Height())};
  std::vector<SDL_Rect> rects;
  formRegion.ForEachRect([&](const TRect& r0) {
    TRect r;
    if (IntersectRect(r, r0, limit)) rects.push_back({r.Left, r.Top, r.Width(), r.Height()});
  });
  if (rects.empty()) return;
  if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
  for (const SDL_Rect& r : rects) {
    const TPixel* src =
        source.Pixels() + size_t(r.y - origin.Y) * size_t(source.Width()) + (r.x - origin.X);
    auto* dst = static_cast<uint8_t*>(screen->pixels) + size_t(r.y) * size_t(screen->pitch) +
                size_t(r.x) * screen->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, src, source.Width() * int(sizeof(TPixel)),
                      screen->format->format, dst, screen->pitch);
  }
  if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  SDL_UpdateWindowSurfaceRects(FWindow, rects.data(), int(rects.size()));
}

}  // namespace vemlo
