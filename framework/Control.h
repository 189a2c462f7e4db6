#pragma once

// Window controls. A control is a rectangle of its form's window with a
// surface of its own (its client area's pixels), an update region and a
// window procedure. Controls are created, changed and destroyed on the
// user-interface thread; only InvalidateRect, GetUpdateRect and
// UpdateWindow may be called from other threads.
//
// Painting: an invalid control gets WM_PAINT when the queue is idle (or at
// once through UpdateWindow). Its paint draws into its surface, clipped to
// the update region; the form then copies the painted area onto its own
// surface and presents that area on the screen.

#include <functional>
#include <mutex>
#include <vector>

#include "framework/MessageQueue.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vemlo {

class TForm;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// System colours, resolved.
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clBtnFace = 0xF0F0F0;

using TNotifyEvent = std::function<void(class TObject* Sender)>;

// Anything that can be the sender of an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TWinControl : public TObject, public TMessageTarget {
 public:
  explicit TWinControl(TWinControl* parent);
  ~TWinControl() override;

  TWinControl* Parent() const { return FParent; }
  const std::vector<TWinControl*>& Controls() const { return FControls; }
  // The form this control sits on (itself for a form).
  virtual TForm* OwnerForm();

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int ClientWidth() const { return FWidth; }
  int ClientHeight() const { return FHeight; }
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  void SetClientWidth(int v) { SetWidth(v); }
  void SetClientHeight(int v) { SetHeight(v); }
  // The client area's top-left corner in the form's client coordinates.
  TPoint OriginInForm() const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign a);

  TColor Color() const { return FColor; }
  void SetColor(TColor c);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool v);

  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  // Visible, and so are all its parents.
  bool Showing() const;

  // True when the control's window exists: it is a form, or sits on one.
  bool HandleAllocated() const;

  // Any thread. Adds rect (client coordinates; nullptr: the whole client
  // area) to the update region.
  void InvalidateRect(const TRect* rect);
  void Invalidate() { InvalidateRect(nullptr); }
  // Any thread. True when the update region is not empty; its bounds go to
  // rect when one is given.
  bool GetUpdateRect(TRect* rect) const;
  // Any thread. Paints at once when the update region is not empty; from
  // another thread this is a message sent to the user-interface thread.
  void UpdateWindow();

  // The pixels of the client area as last painted.
  const TBitmap& Surface() {
    SettleSurface();
    return *FSurfaceInUse;
  }

  void WndProc(TMessage& message) override;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  // Draws the client area into Surface(), clipped to the update region.
  virtual void PaintWindow() = 0;
  TBitmap& SurfaceBitmap() { return *FSurfaceInUse; }
  // A control that keeps what it shows in a bitmap of its own paints there
  // directly: that bitmap becomes its surface, and ResizeSurface sizes it.
  void UseSurface(TBitmap& bitmap) { FSurfaceInUse = &bitmap; }
  // Part of the client area that the screen takes straight from a bitmap
  // of the control's own, not yet copied into the surface: the area, the
  // bitmap and where its (0, 0) is, in client coordinates.
  struct TSurfaceOverlay {
    TRegion Area;
    const TBitmap* Bitmap = nullptr;
    TPoint Origin;
  };
  // The overlay to present over the surface; asked with the surface's
  // canvas locked. None by default.
  virtual TSurfaceOverlay SurfaceOverlay() { return {}; }
  // Copies the overlay into the surface, which then has none. Surface()
  // does this before it hands the surface out.
  virtual void SettleSurface() {}
  // Sizes the surface to a new client size; its pixels are then painted
  // anew. By default the surface is cleared to black.
  virtual void ResizeSurface(int width, int height) { SurfaceBitmap().SetSize(width, height); }
  // Positions the children by their Align.
  void Realign();
  // Takes the update region and empties it.
  TRegion TakeUpdateRegion();

  // Default handling of the messages a control knows.
  void DefaultHandler(TMessage& message);

 private:
  void PaintHandler();
  void ApplyParentColor();

  TWinControl* FParent;
  std::vector<TWinControl*> FControls;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = TAlign::alNone;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  bool FVisible = true;
  TBitmap FSurface;
  TBitmap* FSurfaceInUse = &FSurface;
  mutable std::mutex FUpdateLock;
  TRegion FUpdateRegion;

  friend class TForm;
  friend class TApplication;
};

// A control that paints itself through an overridable Paint on its Canvas.
class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  TCanvas& Canvas() { return SurfaceBitmap().Canvas(); }

 protected:
  virtual void Paint() {}
  void PaintWindow() override { Paint(); }
};

}  // namespace vemlo
