/*
 * Keeps a tree of controls with bounds relative to their parents, lays out the aligned ones and
 * tracks what must be repainted. Changes to bounds, colour or visibility add to an invalid region
 * and wake the loop, which answers with WM_PAINT; PaintHandler then takes the region, paints into
 * the control's surface and has the form present it. FUpdateLock guards the region and the writing
 * of the bounds, since other threads may invalidate. The tree, alignment and colours are changed
 * without a lock.
 */
#include "framework/Control.h"

#include <algorithm>

#include "framework/Form.h"
#include "raster/Canvas.h"

namespace vemlo {

// The parent keeps a plain pointer and does not own the child. The order of creation is also the
// order in which Realign places children of equal alignment.
TWinControl::TWinControl(TWinControl* parent) : FParent(parent) {
  if (FParent) FParent->FControls.push_back(this);
}

// A child must be destroyed before its parent, because it reaches into the parent here. The area
// it covered is invalidated so that the parent repaints it.
TWinControl::~TWinControl() {
  if (FParent) {
    auto& siblings = FParent->FControls;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (FVisible) {
      const TRect r = BoundsRect();
      FParent->InvalidateRect(&r);
    }
  }
}

TForm* TWinControl::OwnerForm() {
  return FParent ? FParent->OwnerForm() : nullptr;
}

bool TWinControl::HandleAllocated() const {
  return const_cast<TWinControl*>(this)->OwnerForm() != nullptr;
}

// The root's own position is left out, as it is not relative to any form. A control at (10, 5) in
// a panel at (100, 50) gives (110, 55).
TPoint TWinControl::OriginInForm() const {
  TPoint p{0, 0};
  for (const TWinControl* c = this; c->FParent; c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

bool TWinControl::Showing() const {
  for (const TWinControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // This also ends the recursion: an aligned control asks its parent to realign, which calls
  // SetBounds again with the bounds it already has.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const TRect before = BoundsRect();
  const bool resized = width != FWidth || height != FHeight;
  {
    // Other threads read the client size when they invalidate.
    std::lock_guard lock(FUpdateLock);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
  }
  if (FParent && FVisible) {
    FParent->InvalidateRect(&before);
    const TRect after = BoundsRect();
    FParent->InvalidateRect(&after);
  }
  if (resized) {
    ResizeSurface(width, height);
    {
      std::lock_guard lock(FUpdateLock);
      // Drops invalid parts that lie outside the new size; after shrinking from 100 to 60 wide,
      // columns 60 to 99 are gone.
      FUpdateRegion &= TRegion(ClientRect());
    }
    Invalidate();
    TMessageQueue::Instance().Send(Handle(), WM_SIZE, SIZE_RESTORED, MakeLParam(width, height));
  }
  if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

void TWinControl::SetAlign(TAlign a) {
  if (a == FAlign) return;
  FAlign = a;
  if (FParent) FParent->Realign();
}

// Each placed child cuts its strip off the free area, and the passes fix the priority whatever the
// creation order. In 800x600, a top child 50 high gets the full width, a left child 200 wide gets
// (0, 50, 200, 600) and a client child the remaining (200, 50, 800, 600). Hidden children take no
// space, and several client children share one rectangle.
void TWinControl::Realign() {
  TRect free = ClientRect();
  const auto place = [](TWinControl* c, const TRect& r) {
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  };
  // Copy: placing a child may not change the list, but stays safe if it does.
  const std::vector<TWinControl*> children = FControls;
  for (TAlign pass :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
    for (TWinControl* c : children) {
      if (c->FAlign != pass || !c->FVisible) continue;
      switch (pass) {
        case TAlign::alTop:
          place(c, {free.Left, free.Top, free.Right, free.Top + c->FHeight});
          free.Top += c->FHeight;
          break;
        case TAlign::alBottom:
          place(c, {free.Left, free.Bottom - c->FHeight, free.Right, free.Bottom});
          free.Bottom -= c->FHeight;
          break;
        case TAlign::alLeft:
          place(c, {free.Left, free.Top, free.Left + c->FWidth, free.Bottom});
          free.Left += c->FWidth;
          break;
        case TAlign::alRight:
          place(c, {free.Right - c->FWidth, free.Top, free.Right, free.Bottom});
          free.Right -= c->FWidth;
          break;
        default:
          place(c, free);
          break;
      }
    }
}

void TWinControl::SetColor(TColor c) {
  // Cleared even when the colour stays the same, so the control no longer follows later changes of
  // its parent.
  FParentColor = false;
  if (c == FColor) return;
  FColor = c;
  Invalidate();
  for (TWinControl* child : FControls)
    if (child->FParentColor) child->ApplyParentColor();
}

void TWinControl::SetParentColor(bool v) {
  if (v == FParentColor) return;
  FParentColor = v;
  if (v) ApplyParentColor();
}

// Passes the colour down through children that follow their parent, and stops at one with its own
// colour or one that already matches.
void TWinControl::ApplyParentColor() {
  if (!FParent || FColor == FParent->FColor) return;
  FColor = FParent->FColor;
  Invalidate();
  for (TWinControl* child : FControls)
    if (child->FParentColor) child->ApplyParentColor();
}

void TWinControl::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  if (FParent) {
    const TRect r = BoundsRect();
    FParent->InvalidateRect(&r);
    // Hidden children take no space in the layout, so the siblings must be placed anew.
    if (FAlign != TAlign::alNone) FParent->Realign();
  }
  if (v) Invalidate();
}

void TWinControl::InvalidateRect(const TRect* rect) {
  {
    std::lock_guard lock(FUpdateLock);
    // A null rect means the whole client area. The clipping keeps the region inside the control,
    // and a rectangle wholly outside returns without waking the loop.
    TRegion add(rect ? NormalizedRect(*rect) : ClientRect());
    add &= TRegion(ClientRect());
    if (add.IsEmpty()) return;
    FUpdateRegion |= add;
  }
  // The user-interface thread paints when it is idle; wake it if it waits.
  if (TMessageQueue::Instance().OnWake) TMessageQueue::Instance().OnWake();
}

bool TWinControl::GetUpdateRect(TRect* rect) const {
  std::lock_guard lock(FUpdateLock);
  if (rect) *rect = FUpdateRegion.Bounds();
  return !FUpdateRegion.IsEmpty();
}

TRegion TWinControl::TakeUpdateRegion() {
  std::lock_guard lock(FUpdateLock);
  // Emptied before painting starts, so an area invalidated during the paint is kept for the next
  // one. The moved-from region is reset explicitly, as a move alone does not promise an empty one.
  TRegion taken = std::move(FUpdateRegion);
  FUpdateRegion = TRegion();
  return taken;
}

// Asks for the paint now instead of waiting for the loop to run out of other messages.
void TWinControl::UpdateWindow() {
  if (!GetUpdateRect(nullptr)) return;
  TMessageQueue::Instance().Send(Handle(), WM_PAINT);
}

void TWinControl::WndProc(TMessage& message) {
  DefaultHandler(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT:
      PaintHandler();
      break;
    case WM_ERASEBKGND:
      message.Result = 1;
      break;
    case WM_SIZE:
      Realign();
      break;
    case CM_MOUSEENTER:
      if (OnMouseEnter) OnMouseEnter(this);
      break;
    case CM_MOUSELEAVE:
      if (OnMouseLeave) OnMouseLeave(this);
      break;
    default:
      break;
  }
}

void TWinControl::PaintHandler() {
  TRegion region = TakeUpdateRegion();
  if (region.IsEmpty() || !Showing()) return;
  {
    // The clip limits painting to the invalid region. The block ends both the clip and the canvas
    // lock before the form composes the result.
    TCanvasLock lock(SurfaceBitmap().Canvas());
    TClipSelection clip(SurfaceBitmap().Canvas(), region);
    PaintWindow();
  }
  if (TForm* form = OwnerForm()) form->ComposeAndPresent(*this, region);
}

}  // namespace vemlo
