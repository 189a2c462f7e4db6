#include "view/TransitionView.h"

#include "framework/Application.h"
#include "framework/TickCount.h"
#include "view/AnimateThread.h"
#include "view/FrameComposition.h"
#include "view/Layout.h"
#include "view/RunProgress.h"

namespace vemlo {

TCustomTransitionView::TCustomTransitionView(TWinControl* parent) : TCustomControl(parent) {
  // The buffer holds what the screen shows: painting goes straight into it.
  UseSurface(FBuffer);
  SetColor(clWindow);
  SetParentColor(true);
  SetBounds(Left(), Top(), 100, 100);
  FPicture.OnChange = [this](TPicture*) { PictureChanged(); };
  FBgPicture.OnChange = [this](TPicture*) { BgPictureChanged(); };
}

TCustomTransitionView::~TCustomTransitionView() {
  StopForDestruction();
}

void TCustomTransitionView::StopForDestruction() {
  FDestroying = true;
  TCustomTransitionView::StopTransition();
}

// Properties --------------------------------------------------------------

void TCustomTransitionView::SetStyle(TShowStyle value) {
  const TShowStyle old = FStyle;
  if (value == old || value < 0 || value > EffectCount) return;
  if (FRunning && EffectTable[size_t(value)].Uses32BitPixels &&
      !EffectTable[size_t(old)].Uses32BitPixels) {
    // These styles work on 32-bit pixels. Every bitmap here holds them
    // already; taking the locks in turn still lets a frame in composition
    // finish before the style changes.
    if (FNewImage) TCanvasLock imageLock(FNewImage->Canvas());
    TCanvasLock frameLock(FFrame.Canvas());
  }
  FStyle = value;
}

std::string TCustomTransitionView::StyleName() const {
  return std::string(vemlo::StyleName(FStyle));
}

void TCustomTransitionView::SetStyleName(const std::string& name) {
  if (const auto style = StyleOfName(name)) SetStyle(*style);
}

void TCustomTransitionView::SetStep(unsigned value) {
  FStep = uint16_t(value == 0 ? 1 : value > 100 ? 100 : value);
}

void TCustomTransitionView::SetManual(bool v) {
  if (v == FManual) return;
  FManual = v;
  StopThread();
  if (!FRunning) FProgress = FReverse ? 100 : 0;
  if (FRunning && !FManual) Animate();
}

void TCustomTransitionView::SetCenter(bool v) {
  if (v == FCenter) return;
  FCenter = v;
  if (FPicture.Graphic()) {
    UpdatePictureRect();
    if (CanInvalidateWhole()) Invalidate();
  }
}

void TCustomTransitionView::SetStretch(bool v) {
  if (v == FStretch) return;
  FStretch = v;
  if (CanInvalidateWhole()) Invalidate();
}

void TCustomTransitionView::SetStretchFine(bool v) {
  if (v == FStretchFine) return;
  FStretchFine = v;
  if (CanInvalidateWhole()) Invalidate();
}

void TCustomTransitionView::SetAutoSize(bool v) {
  if (v == FAutoSize) return;
  FAutoSize = v;
  if (v) FitToPicture();
}

void TCustomTransitionView::SetBgMode(TBackgroundMode m) {
  if (m == FBgMode) return;
  FBgMode = m;
  if (FBgPicture.Graphic() && !FPainting) Invalidate();
}

TRect TCustomTransitionView::PictureRect() const {
  std::lock_guard lock(FLayoutLock);
  return FPictureRect;
}

void TCustomTransitionView::PictureChanged() {
  if (FDestroying) return;
  if (FPicture.Graphic() && FAutoSize) FitToPicture();
  DoChange();
}

void TCustomTransitionView::BgPictureChanged() {
  if (FBgMode != TBackgroundMode::bmNone && !FPainting) Invalidate();
}

// Events -----------------------------------------------------------------

void TCustomTransitionView::DoChange() {
  if (OnChange) OnChange(this);
}
void TCustomTransitionView::DoProgress() {
  if (OnProgress) OnProgress(this);
}
void TCustomTransitionView::DoCustomDraw(TBitmap* Picture, TBitmap* Screen) {
  if (OnCustomDraw) OnCustomDraw(this, Picture, Screen);
}
void TCustomTransitionView::DoBeforeNewFrame(TBitmap* Picture, TBitmap* Screen) {
  if (OnBeforeNewFrame) OnBeforeNewFrame(this, Picture, Screen);
}
void TCustomTransitionView::DoAfterNewFrame(TBitmap* Picture, TBitmap* Screen) {
  if (OnAfterNewFrame) OnAfterNewFrame(this, Picture, Screen);
}
void TCustomTransitionView::DoComplete() {
  if (OnComplete) OnComplete(this);
}
void TCustomTransitionView::DoStart(TBitmap* Picture, TBitmap* Screen) {
  if (OnStart) OnStart(this, Picture, Screen);
}
void TCustomTransitionView::DoStop() {
  if (OnStop) OnStop(this);
}

// The run --------------------------------------------------------------------

void TCustomTransitionView::RefuseWhileComposing(const char* operation) const {
  if (FComposing)
    throw EInvalidOperation(std::string("Cannot ") + operation +
                            " while a frame is being composed");
}

void TCustomTransitionView::StartTransition() {
  if (!FPicture.Graphic() || FRunning) return;
  RefuseWhileComposing("start a transition");
  FRunning = true;
  const unsigned run = ++FRunNumber;
  try {
    if (!HandleAllocated()) throw std::runtime_error("Control has no parent window");
    PrepareFrames();
    // An OnStart handler may have stopped this run, or stopped it and begun
    // another: only this run, still going, gets stepped.
    if (FRunning && FRunNumber == run && !FManual && !FStopping) Animate();
  } catch (...) {
    FNewImage.reset();
    FSnapshot.reset();
    FRunning = false;
    throw;
  }
}

std::shared_ptr<TBitmap> TCustomTransitionView::ReusedBitmap(std::shared_ptr<TBitmap>& spare) {
  std::shared_ptr<TBitmap> bitmap = std::move(spare);
  // Another owner may still draw on it: a frame event that kept it.
  if (!bitmap || bitmap.use_count() > 1) bitmap = std::make_shared<TBitmap>();
  // Its pixels are drawn anew: a bitmap of the right size keeps them until
  // then (SetSize would clear them).
  if (bitmap->Width() != FPicWidth || bitmap->Height() != FPicHeight)
    bitmap->SetSize(FPicWidth, FPicHeight);
  return bitmap;
}

void TCustomTransitionView::PrepareFrames() {
  FPicWidth = FPicture.Width();
  FPicHeight = FPicture.Height();
  const bool frameKept = FFrame.Width() == FPicWidth && FFrame.Height() == FPicHeight;
  if (!frameKept) {
    SettleBuffer();  // the screen may show the frame about to be cleared
    TCanvasLock frameLock(FFrame.Canvas());
    FFrame.SetSize(FPicWidth, FPicHeight);
  }
  UpdatePictureRect();
  const TRect client = ClientRect();
  const TRect source = FrameShownRect(PictureRect(), client, FStretch, FStretchFine);
  FSnapshot = ReusedBitmap(FSpareSnapshot);
  {
    TCanvasLock bufferLock(FBuffer.Canvas());
    TCanvasLock frameLock(FFrame.Canvas());
    if (frameKept && ScreenShowsFrameOver(source)) {
      // The frame is what the run starts from already, and the screen goes
      // on showing it; the buffer settles before the first step.
      FSnapshot->Canvas().DrawBitmap(0, 0, FFrame);
    } else {
      SettleBuffer();
      if (FNeverPainted || !FOverDraw) PaintBackground(FBuffer.Canvas(), client);
      // What the copy leaves, outside the buffer, is black.
      TRect inside;
      if (!IntersectRect(inside, source, FBuffer.BoundsRect()) || inside != source) {
        FSnapshot->Canvas().SetBrushColor(clBlack);
        FSnapshot->Canvas().FillRect(FSnapshot->BoundsRect());
      }
      FSnapshot->Canvas().StretchCopy(FSnapshot->BoundsRect(), FBuffer.Canvas(), source);
      // Until the first step the frame is what the run starts from, so that
      // a paint in between shows the snapshot rather than a blank or stale
      // frame.
      FFrame.Canvas().DrawBitmap(0, 0, *FSnapshot);
    }
    FHistory.Forget();
  }
  const TGraphic& graphic = *FPicture.Graphic();
  FNewImage = ReusedBitmap(FSpareImage);
  try {
    graphic.AssignTo(*FNewImage);
  } catch (const EConvertError&) {
    // Icons and metafiles do not convert: draw them onto black instead
    // (SetSize clears).
    FNewImage->SetSize(FPicWidth, FPicHeight);
    graphic.Draw(FNewImage->Canvas(), FNewImage->BoundsRect());
  }
  FProgress = FReverse ? 100 : 0;
  DoStart(FNewImage.get(), FSnapshot.get());
}

void TCustomTransitionView::Animate() {
  if (FThreaded) {
    FThread = std::make_unique<TAnimateThread>(*this);
    FThread->SetPriority(FThreadPriority);
    FThread->Start();
    return;
  }
  // The loop may run a stop (and even a new run) from a message it handles.
  // Such a stop completes the run itself; the loop then ends without
  // stepping further and without completing the run again.
  const unsigned run = FRunNumber;
  const auto stoppedUnderneath = [&] { return !FRunning || FRunNumber != run; };
  for (;;) {
    const uint32_t t0 = GetTickCount();
    SetProgress(NextProgress(FProgress, FStep, FReverse));
    if (RunEnded(FProgress, FReverse)) break;
    while (!(GetTickCount() - t0 > FDelay || FManual || FStopping || stoppedUnderneath())) {
      if (!Application) break;
      const int left = int(FDelay) - int(GetTickCount() - t0);
      Application->HandleMessage(true, std::max(left, 0) + 1);
    }
    if (FManual || FStopping || stoppedUnderneath()) break;
  }
  if (stoppedUnderneath()) return;
  if (FStopping || !FManual) CompleteTransition();
}

void TCustomTransitionView::SetProgress(unsigned value) {
  // A worker that reset FPaintDone for this step waits for it before the
  // next one: whatever happens here, either a paint or this guard sets it.
  struct TPaintDoneUnlessPainted {
    TEvent& PaintDone;
    bool Painted = false;
    ~TPaintDoneUnlessPainted() {
      if (!Painted) PaintDone.SetEvent();
    }
  } handshake{FPaintDone};
  const uint8_t v = uint8_t(value > 100 ? 100 : value);
  if (!FRunning || v == FProgress) return;
  {
    TCriticalSectionGuard lock(FFrameLock);
    FProgress = v;
    UpdateFrame();
  }
  if (GetUpdateRect(nullptr)) {
    UpdateWindow();  // its paint sets FPaintDone
    handshake.Painted = true;
  }
  DoProgress();
}

void TCustomTransitionView::UpdateFrame() {
  // A frame event may stop the run (manual and unthreaded runs fire them on
  // the user-interface thread): these references keep the run's bitmaps
  // until the composition is done.
  const std::shared_ptr<TBitmap> snapshot = FSnapshot, newImage = FNewImage;
  FComposing = true;
  struct TComposingEnd {
    std::atomic<bool>& Composing;
    ~TComposingEnd() { Composing = false; }
  } composingEnd{FComposing};
  TFrameHooks hooks;
  // Without a handler the composition may skip drawing the snapshot first
  // where the style covers the whole frame.
  if (OnBeforeNewFrame)
    hooks.BeforeNewFrame = [this](TBitmap& picture, TBitmap& screen) {
      if (OnBeforeNewFrame) OnBeforeNewFrame(this, &picture, &screen);
    };
  hooks.CustomDraw = [this](TBitmap& picture, TBitmap& screen) { DoCustomDraw(&picture, &screen); };
  hooks.AfterNewFrame = [this](TBitmap& picture, TBitmap& screen) {
    InvalidateFrameArea({0, 0, FPicWidth, FPicHeight});
    if (OnAfterNewFrame) {
      OnAfterNewFrame(this, &picture, &screen);
      FHistory.Forget();  // the handler may have drawn on the frame
    }
  };
  SettleBuffer();  // the screen may still show the frame about to be replaced
  ComposeFrame(FFrame, *snapshot, *newImage, FStyle, FStep, FProgress, hooks, &FHistory);
}

void TCustomTransitionView::StepFrame(TAnimateThread& thread) {
  FPaintDone.WaitFor();
  if (thread.Terminated()) return;
  if (!FRunning) {  // nothing left to step
    thread.Terminate();
    return;
  }
  FPaintDone.ResetEvent();
  SetProgress(NextProgress(FProgress, FStep, FReverse));
  if (RunEnded(FProgress, FReverse)) thread.Terminate();
}

void TCustomTransitionView::AnimateDone() {
  FThread.reset();  // waits for the thread to end
  if (FStopping || !FManual) CompleteTransition();
}

bool TCustomTransitionView::StopThread() {
  if (!FThread) return false;
  FThread->RequestStop();
  FPaintDone.SetEvent();
  TAnimateThread* thread = FThread.get();
  // The worker may be inside a paint request sent to this thread: keep
  // serving those while waiting, or the two would wait for each other.
  TMessageQueue::Instance().WaitServingSent([thread] { return thread->Finished(); });
  if (thread->BodyStarted()) {
    TMessage m;
    while (FThread) {
      if (PeekMessage(m, Handle(), WM_ANIMATEDONE, WM_ANIMATEDONE, PM_REMOVE))
        TMessageQueue::Instance().Dispatch(m);
      else
        SendMessage(Handle(), WM_ANIMATEDONE);
    }
  } else {
    SendMessage(Handle(), WM_ANIMATEDONE);
  }
  return true;
}

void TCustomTransitionView::StopTransition() {
  if (!FRunning || FStopping) return;
  FStopping = true;
  try {
    if (FManual || !StopThread()) CompleteTransition();
  } catch (...) {
    FStopping = false;
    throw;
  }
  FStopping = false;
}

void TCustomTransitionView::CompleteTransition() {
  FRunning = false;
  FSpareImage = std::move(FNewImage);
  FSpareSnapshot = std::move(FSnapshot);
  if (FDestroying) return;
  if (!FStopping) DoComplete();
  DoStop();
}

void TCustomTransitionView::ClearDisplay() {
  if (FRunning || FFrame.Empty()) return;
  RefuseWhileComposing("clear the display");
  SettleBuffer();
  {
    TCanvasLock frameLock(FFrame.Canvas());
    FFrame.SetSize(0, 0);
  }
  Invalidate();
}

// Painting and layout ------------------------------------------------------

void TCustomTransitionView::PaintBackground(TCanvas& Canvas, const TRect& Rect) {
  Canvas.SetBrushColor(Color());
  Canvas.FillRect(Rect);
  const TGraphic* g = FBgPicture.Graphic();
  if (!g) return;
  switch (FBgMode) {
    case TBackgroundMode::bmTiled:
      TileGraphic(Canvas, Rect, g);
      break;
    case TBackgroundMode::bmStretched:
      g->Draw(Canvas, Rect);
      break;
    case TBackgroundMode::bmCentered: {
      const int x = (Rect.Width() - g->Width()) / 2, y = (Rect.Height() - g->Height()) / 2;
      g->Draw(Canvas, {x, y, x + g->Width(), y + g->Height()});
      break;
    }
    case TBackgroundMode::bmNone:
      break;
  }
}

void TCustomTransitionView::Paint() {
  const TRect client = ClientRect();
  TCanvasLock bufferLock(FBuffer.Canvas());
  // Only the area to paint anew (the canvas's clip): elsewhere the buffer
  // holds what the screen shows already.
  const std::optional<TRegion>& update = Canvas().ClipRegion();
  const TRegion area = update ? *update & TRegion(client) : TRegion(client);
  {
    TCanvasLock frameLock(FFrame.Canvas());
    const bool framed = !FFrame.Empty();
    const TRect shown =
        framed ? FrameShownRect(PictureRect(), client, FStretch, FStretchFine) : TRect{};
    const bool unscaled = framed && !FSurfaceApart && shown.Width() == FFrame.Width() &&
                          shown.Height() == FFrame.Height();
    if (!unscaled || TPoint{shown.Left, shown.Top} != FFrameOnlyAt) SettleBuffer();
    {
      // The frame covers every pixel it is drawn over: background beside it.
      TClipSelection clip(FBuffer.Canvas(), framed ? area - TRegion(shown) : area);
      PaintBackground(FBuffer.Canvas(), client);
    }
    if (unscaled) {
      // The screen takes these pixels from the frame itself (SurfaceOverlay).
      FFrameOnly |= area & TRegion(shown);
      FFrameOnlyAt = {shown.Left, shown.Top};
    } else if (framed) {
      TClipSelection clip(FBuffer.Canvas(), area);
      DrawFrame(FBuffer.Canvas(), shown, FFrame);
    }
  }
  if (FSurfaceApart) Canvas().DrawBitmap(0, 0, FBuffer);
  FNeverPainted = false;
}

void TCustomTransitionView::UpdatePictureRect() {
  if (FFrame.Empty()) return;
  TRect r{0, 0, FFrame.Width(), FFrame.Height()};
  if (FCenter)
    OffsetRect(r, (ClientWidth() - FFrame.Width()) / 2, (ClientHeight() - FFrame.Height()) / 2);
  std::lock_guard lock(FLayoutLock);
  FPictureRect = r;
}

void TCustomTransitionView::InvalidateFrameArea(const TRect& R) {
  TRect pictureRect, client;
  {
    std::lock_guard lock(FLayoutLock);
    pictureRect = FPictureRect;
    client = FClientRect;
  }
  const TRect area =
      FrameAreaShown(R, pictureRect, FrameShownRect(pictureRect, client, FStretch, FStretchFine));
  if (HandleAllocated()) InvalidateRect(&area);
}

void TCustomTransitionView::KeepSurfaceApart() {
  if (FSurfaceApart) return;
  TCanvasLock bufferLock(FBuffer.Canvas());
  SettleBuffer();
  FApartSurface = FBuffer;
  FSurfaceApart = true;
  UseSurface(FApartSurface);
  Invalidate();
}

TWinControl::TSurfaceOverlay TCustomTransitionView::SurfaceOverlay() {
  TCanvasLock bufferLock(FBuffer.Canvas());
  return {FFrameOnly, &FFrame, FFrameOnlyAt};
}

bool TCustomTransitionView::ScreenShowsFrameOver(const TRect& source) const {
  TCanvasLock bufferLock(FBuffer.Canvas());
  return FOverDraw && !FNeverPainted && !FSurfaceApart && source.Width() == FFrame.Width() &&
         source.Height() == FFrame.Height() && TPoint{source.Left, source.Top} == FFrameOnlyAt &&
         (TRegion(source) - FFrameOnly).IsEmpty();
}

void TCustomTransitionView::SettleBuffer() {
  TCanvasLock bufferLock(FBuffer.Canvas());
  if (FFrameOnly.IsEmpty()) return;
  TCanvasLock frameLock(FFrame.Canvas());
  {
    TClipSelection clip(FBuffer.Canvas(), FFrameOnly);
    FBuffer.Canvas().DrawBitmap(FFrameOnlyAt.X, FFrameOnlyAt.Y, FFrame);
  }
  FFrameOnly = TRegion();
}

void TCustomTransitionView::ResizeSurface(int width, int height) {
  TCanvasLock bufferLock(FBuffer.Canvas());
  SettleBuffer();
  if (FBuffer.Width() == width && FBuffer.Height() == height) return;
  if (FSurfaceApart) FApartSurface.SetSize(width, height);  // painted anew
  TBitmap resized(width, height);
  PaintBackground(resized.Canvas(), resized.BoundsRect());
  resized.Canvas().DrawBitmap(0, 0, FBuffer);
  FBuffer = std::move(resized);
}

void TCustomTransitionView::FitToPicture() {
  if (!FPicture.Graphic() || Align() == TAlign::alClient) return;
  if (Align() != TAlign::alTop && Align() != TAlign::alBottom) SetClientWidth(FPicture.Width());
  if (Align() != TAlign::alLeft && Align() != TAlign::alRight) SetClientHeight(FPicture.Height());
}

void TCustomTransitionView::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PAINT: {
      if (FPainting) return;
      FPainting = true;
      struct TPaintEnd {
        TCustomTransitionView& View;
        ~TPaintEnd() {
          View.FPaintDone.SetEvent();
          View.FPainting = false;
        }
      } end{*this};
      TCustomControl::WndProc(message);
      return;
    }
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_SIZE:
      TCustomControl::WndProc(message);
      {
        std::lock_guard lock(FLayoutLock);
        FClientRect = ClientRect();
      }
      if (FPicture.Graphic()) {
        UpdatePictureRect();
        if (CanInvalidateWhole()) Invalidate();
      }
      return;
    case WM_DESTROY:
      StopTransition();
      TCustomControl::WndProc(message);
      return;
    case WM_ANIMATEDONE:
      AnimateDone();
      return;
    default:
      TCustomControl::WndProc(message);
      return;
  }
}

}  // namespace vemlo
