#pragma once

// The transition view: a control that shows one picture and changes to the
// next through an animated transition.
//
// The owner puts a picture into Picture and calls StartTransition. The view
// snapshots what it shows where the picture will appear, converts the
// picture to a bitmap and moves Progress from 0 to 100 (100 to 0 when
// Reverse) by Step every Delay milliseconds: on a worker thread (Threaded,
// the default), in a loop on the user-interface thread, or as the owner
// writes Progress (Manual). Each progress value composes one frame (the
// snapshot, then the style's drawing over it) and paints it.
//
// Threads and locks: the user-interface thread runs every public operation,
// painting and the start, stop and completion events. The stepping thread
// writes Progress, composes frames (holding FFrameLock, then the canvas
// locks of the new picture and the frame) and fires OnBeforeNewFrame,
// OnCustomDraw, OnAfterNewFrame and OnProgress. Painting locks the buffer's
// canvas, then the frame's. The worker waits for FPaintDone before every
// step, so it is never more than one frame ahead of the screen, and it never
// waits for the user-interface thread while it holds a lock.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "effects/EffectTable.h"
#include "framework/Control.h"
#include "framework/CriticalSection.h"
#include "framework/Event.h"
#include "framework/Graphics.h"
#include "framework/Thread.h"
#include "view/FrameHistory.h"

namespace vemlo {

enum class TBackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };

using TCustomDrawEvent = std::function<void(TObject* Sender, TBitmap* Picture, TBitmap* Screen)>;

// Raised for an operation the view cannot do in its present state.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Posted by the worker thread when it ends.
constexpr uint32_t WM_ANIMATEDONE = WM_USER + 1;

class TAnimateThread;

class TCustomTransitionView : public TCustomControl {
 public:
  explicit TCustomTransitionView(TWinControl* parent);
  ~TCustomTransitionView() override;

  // The picture shown and the target of the next transition.
  TPicture& Picture() { return FPicture; }
  void SetPicture(const TPicture* picture) { FPicture.Assign(picture); }

  TShowStyle Style() const { return FStyle; }
  void SetStyle(TShowStyle value);
  std::string StyleName() const;
  void SetStyleName(const std::string& name);
  unsigned Step() const { return FStep; }
  void SetStep(unsigned value);  // 0 is stored as 1, above 100 as 100
  unsigned Delay() const { return FDelay; }
  void SetDelay(unsigned ms) { FDelay = uint16_t(ms); }
  bool Reverse() const { return FReverse; }
  void SetReverse(bool v) { FReverse = v; }
  bool Threaded() const { return FThreaded; }
  void SetThreaded(bool v) { FThreaded = v; }
  TThreadPriority ThreadPriority() const { return FThreadPriority; }
  void SetThreadPriority(TThreadPriority p) { FThreadPriority = p; }
  bool Manual() const { return FManual; }
  void SetManual(bool v);
  bool OverDraw() const { return FOverDraw; }
  void SetOverDraw(bool v) { FOverDraw = v; }

  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  bool StretchFine() const { return FStretchFine; }
  void SetStretchFine(bool v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  TPicture& BgPicture() { return FBgPicture; }
  void SetBgPicture(const TPicture* picture) { FBgPicture.Assign(picture); }
  TBackgroundMode BgMode() const { return FBgMode; }
  void SetBgMode(TBackgroundMode m);

  // The progress of the current run, 0 to 100. Writing moves the run there
  // and composes and paints one frame (above 100 is taken as 100); nothing
  // happens when no run is in progress or the value is unchanged.
  unsigned Progress() const { return FProgress; }
  void SetProgress(unsigned value);
  bool Running() const { return FRunning; }

  virtual void StartTransition();
  virtual void StopTransition();
  virtual void ClearDisplay();

  TNotifyEvent OnChange, OnProgress, OnComplete, OnStop;
  TCustomDrawEvent OnStart, OnCustomDraw, OnBeforeNewFrame, OnAfterNewFrame;

  // What the view shows between runs and composes into during one.
  const TBitmap& Frame() const { return FFrame; }
  TRect PictureRect() const;

 protected:
  // Stops a run for good. The worker calls virtual members, so it must have
  // ended before a destructor changes what the object is: each class that
  // derives from the view calls this first in its destructor.
  void StopForDestruction();

  virtual void PaintBackground(TCanvas& Canvas, const TRect& Rect);
  virtual void DoChange();
  virtual void DoProgress();
  virtual void DoCustomDraw(TBitmap* Picture, TBitmap* Screen);
  virtual void DoBeforeNewFrame(TBitmap* Picture, TBitmap* Screen);
  virtual void DoAfterNewFrame(TBitmap* Picture, TBitmap* Screen);
  virtual void DoComplete();
  virtual void DoStart(TBitmap* Picture, TBitmap* Screen);
  virtual void DoStop();

  void Paint() override;
  // For a view that draws over what it shows (a caption, a note): from now
  // on its surface is a bitmap apart, into which each paint copies what it
  // paints of the buffer before a derived Paint draws over it. The buffer,
  // which the next run's snapshot is taken from, never holds those
  // drawings. Costs one copy per frame more; user-interface thread.
  void KeepSurfaceApart();
  // The buffer keeps what it shows where it still fits, and shows the
  // background where the view has grown: the next run's snapshot may be
  // taken from it before any repaint.
  void ResizeSurface(int width, int height) override;
  TSurfaceOverlay SurfaceOverlay() override;
  void SettleSurface() override { SettleBuffer(); }
  void WndProc(TMessage& message) override;

  // Invalidates the client area that shows R of the frame. Stepping thread.
  void InvalidateFrameArea(const TRect& R);
  void UpdatePictureRect();
  void FitToPicture();

 private:
  friend class TAnimateThread;

  void PictureChanged();
  void BgPictureChanged();
  // The spare, or a new bitmap when another owner holds it, of the
  // picture's size.
  std::shared_ptr<TBitmap> ReusedBitmap(std::shared_ptr<TBitmap>& spare);
  void PrepareFrames();
  void Animate();
  void UpdateFrame();
  void CompleteTransition();
  bool StopThread();
  void StepFrame(TAnimateThread& thread);
  void AnimateDone();
  void RefuseWhileComposing(const char* operation) const;
  void SettleBuffer();
  // Whether the screen shows the frame itself, unscaled, over all of
  // source, and what a run starts from over it is the frame: the buffer
  // would take it from there.
  bool ScreenShowsFrameOver(const TRect& source) const;
  bool CanInvalidateWhole() const { return !FFrame.Empty() && !FPainting; }

  TPicture FPicture;
  TPicture FBgPicture;
  std::atomic<int> FStyle{51};
  std::atomic<uint16_t> FStep{4};
  std::atomic<uint16_t> FDelay{40};
  std::atomic<bool> FReverse{false};
  bool FThreaded = true;
  TThreadPriority FThreadPriority = TThreadPriority::tpNormal;
  std::atomic<bool> FManual{false};
  bool FOverDraw = true;
  std::atomic<bool> FCenter{false};
  std::atomic<bool> FStretch{false};
  std::atomic<bool> FStretchFine{false};
  bool FAutoSize = true;
  TBackgroundMode FBgMode = TBackgroundMode::bmTiled;

  TBitmap FFrame;
  // What FFrame holds, for the run's next frame to redraw only what changes
  // (guarded by FFrameLock while running). The run's pictures are its own
  // from the end of OnStart: drawing on them later is not seen where a
  // frame has shown them already.
  TFrameHistory FHistory;
  // The run's bitmaps. Shared so that a frame in composition keeps them
  // alive when a frame event stops the run under it.
  std::shared_ptr<TBitmap> FSnapshot;
  std::shared_ptr<TBitmap> FNewImage;
  // The last run's two, kept for the next: at the sizes of today's screens
  // fresh memory costs the system far more than the copies into it.
  std::shared_ptr<TBitmap> FSpareSnapshot, FSpareImage;
  TBitmap FBuffer;
  // Where the screen shows the frame, drawn unscaled at FFrameOnlyAt, but
  // the buffer does not hold it yet: a frame is put on the screen straight
  // from FFrame, and copied into the buffer only when the buffer is read or
  // before the frame changes (SettleBuffer). Guarded by FBuffer's lock.
  TRegion FFrameOnly;
  TPoint FFrameOnlyAt;
  // See KeepSurfaceApart.
  bool FSurfaceApart = false;
  TBitmap FApartSurface;
  // Where the frame sits, and the client size, as the stepping thread sees
  // them; guarded by FLayoutLock.
  mutable std::mutex FLayoutLock;
  TRect FPictureRect;
  TRect FClientRect;
  int FPicWidth = 0, FPicHeight = 0;
  std::atomic<uint8_t> FProgress{0};
  std::atomic<bool> FRunning{false};
  bool FStopping = false;
  bool FPainting = false;
  bool FNeverPainted = true;
  bool FDestroying = false;
  unsigned FRunNumber = 0;  // counts runs, so that a loop can tell its own
  // Set while the stepping thread composes a frame: the frame bitmap must
  // then keep its size, whatever a frame event asks for.
  std::atomic<bool> FComposing{false};
  std::unique_ptr<TAnimateThread> FThread;
  TCriticalSection FFrameLock;
  TEvent FPaintDone{true};
};

// The view with every property published; in C++ that is all of them.
class TTransitionView : public TCustomTransitionView {
 public:
  using TCustomTransitionView::TCustomTransitionView;
  ~TTransitionView() override { StopForDestruction(); }
};

}  // namespace vemlo
