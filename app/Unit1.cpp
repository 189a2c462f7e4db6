#include "app/Unit1.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/EmbeddedPictures.h"
#include "app/PictureCaption.h"
#include "app/SettingsStep.h"
#include "effects/Random.h"
#include "framework/Application.h"
#include "framework/Files.h"
#include "framework/ForeignWindow.h"
#include "framework/Graphics.h"
#include "framework/Registry.h"
#include "framework/Screen.h"
#include "view/Layout.h"

namespace vemlo {

int PictureIndex = 0;
int MouseRefX = 0, MouseRefY = 0;

namespace {

constexpr int PictureCount = 16;

// Both pass through the one message loop and the form's input filter.
static_assert(CM_PICTUREREADY != WM_ANIMATEDONE);

}  // namespace

TSlideshowSetup TSlideshowSetup::Defaults() {
  return {ExecutableFolder(),
          TPicturesFolderFallbacks::FromEnvironment(),
          TRegistry::DefaultSettingsPath(),
          EmbeddedPictures(),
          {},
          true,
          false};
}

TForm1::TForm1(TSlideshowSetup setup) : FSetup(std::move(setup)) {
  SetBorderStyle(TBorderStyle::bsNone);
  SetWindowState(TWindowState::wsMaximized);
  SetColor(clBlack);
  SetCaption("Form1");

  TransitionView1 = std::make_unique<TSlideshowView>(this);
  TransitionView1->SetBounds(176, 96, 774, 600);
  const TSlideshowOptions& options = FSetup.Options;
  if (options.Step) TransitionView1->SetStep(*options.Step);
  if (options.DelayMs) TransitionView1->SetDelay(*options.DelayMs);
  if (options.Keys) {
    // A run backwards ends on its snapshot: with the two swapped it starts
    // from the picture shown and ends on the one it goes back to.
    TransitionView1->OnStart = [this](TObject*, TBitmap* picture, TBitmap* screen) {
      if (TransitionView1->Reverse()) std::swap(*picture, *screen);
    };
  }
  const uint64_t seed = options.Seed
                            ? *options.Seed
                            : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
  FOrder = TPictureOrder(options.Shuffle ? TPictureOrder::TKind::Shuffled
                         : options.Keys  ? TPictureOrder::TKind::Round
                                         : TPictureOrder::TKind::Plain,
                         seed);

  Timer1 = std::make_unique<TTimer>();
  Timer1->SetEnabled(false);
  Timer1->SetInterval(10);
  // While the next picture is still being read, its tick waits for it.
  Timer1->OnTimer = [this](TObject* sender) {
    if (FReadAhead.Loading()) {
      FTickWaiting = true;
      return;
    }
    Timer1Timer(sender);
  };

  NoteTimer = std::make_unique<TTimer>();
  NoteTimer->SetEnabled(false);
  NoteTimer->SetInterval(NoteMs);
  NoteTimer->OnTimer = [this](TObject*) {
    NoteTimer->SetEnabled(false);
    TransitionView1->SetNote("");
  };

  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

  if (options.Screensaver()) {
    AdoptWindow(options.WindowId ? *options.WindowId : RootWindowId());
    FSetup.FitToWindow = true;
  }
  if (FSetup.FitToWindow) OnResize = [this](TObject*) { FitViewToWindow(); };
}

TForm1::~TForm1() {
  if (Application && Application->OnMessage) Application->OnMessage = nullptr;
}

std::string TForm1::WrittenPicturesFolder() const {
  return (FWrittenFolder.empty() ? FSetup.ProgramFolder / "vemlo" : FWrittenFolder).string();
}

std::string TForm1::PicturePath(int n) const {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.jpg", n);
  return WrittenPicturesFolder() + "/" + name;
}

// The timer's interval for the seconds setting. 0 stops the timer; a
// negative number, or one beyond the longest wait a timer has (about 24.8
// days), waits that longest: the first picture stays.
static uint32_t IntervalOfSeconds(int seconds) {
  const int64_t ms = int64_t{seconds} * 1000;
  return ms < 0 || ms > TTimer::MaxWait ? TTimer::MaxWait : uint32_t(ms);
}

void TForm1::FormCreate(TObject*) {
  PictureIndex = 0;

  // One slideshow at a time: a running one is brought back instead. The
  // quit request ends this one as its message loop starts, before its
  // window is ever shown. Screensavers run one per screen, and a preview.
  const TSlideshowOptions& options = FSetup.Options;
  if (!options.Screensaver()) {
    const std::string title = Application->Title();
    if (TSingleInstance::RestoreRunningInstance(title))
      Application->Terminate();
    else
      FInstance = std::make_unique<TSingleInstance>(
          title, [window = Handle()] { PostMessage(window, CM_RESTORE); });
  }

  // An interval given for this run replaces the stored one, which is then
  // neither read nor written.
  const uint32_t interval =
      options.IntervalMs ? *options.IntervalMs : IntervalOfSeconds(ReadSecondsSetting());
  // A folder of the user's own is never written to.
  if (!options.Folder) WritePictures();
  if (FSetup.FitToWindow)
    FitViewToWindow();
  else if (options.Fit)
    FitViewToScreen();
  FOrder.SetNames({});
  LoadPictureList(options.Folder ? options.Folder->string() : WrittenPicturesFolder());
  Timer1->SetInterval(interval);
  FStartedUp = true;
  LoadNextPicture();
}

void TForm1::FitViewToScreen() {
  const TRect screen = ScreenRect();
  FitView(screen.Width(), screen.Height());
}

// The pictures that follow are fitted to the window's new size; the one
// shown is stretched to it until then.
void TForm1::FitViewToWindow() {
  FitView(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
}

void TForm1::FitView(int width, int height) {
  FFitScreen = {0, 0, width, height};
  TransitionView1->SetAutoSize(false);
  TransitionView1->SetStretch(true);
  TransitionView1->SetStretchFine(true);
  TransitionView1->SetBounds(0, 0, FFitScreen.Width(), FFitScreen.Height());
}

int TForm1::ReadSecondsSetting() {
  return ReadStoredSeconds(FSetup.SettingsFile);
}

void TForm1::WritePictures() {
  FWrittenFolder = MakePicturesFolder(FSetup.ProgramFolder, FSetup.Fallbacks);
  FWrittenShare = std::make_unique<TSharedFolder>(FWrittenFolder);
  for (int n = 1; n <= PictureCount; ++n)
    JpegResToFile("SRC" + std::to_string(n), "JPEG", PicturePath(n));
}

void TForm1::JpegResToFile(const std::string& ResName, const std::string& ResType,
                           const std::string& FileName) {
  WriteWholeFile(FileName, FindResource(FSetup.Resources, ResName, ResType));
}

void TForm1::LoadPictureList(const std::string& Folder) {
  const std::vector<std::string> names = ListFiles(Folder, GraphicFileMask());
  if (names.empty()) {
    // The folder, then a line feed and a carriage return, then the text.
    Application->MessageBox(Folder + "\n\r" + "does not contain any supported image file",
                            "Warning", TApplication::TBoxKind::Warning);
    return;
  }
  FOrder.SetNames(names);
  PictureIndex = FOrder.NextIndex();
  FPictureFolder = Folder;
  if (!FPictureFolder.empty() && FPictureFolder.back() != '/') FPictureFolder += '/';
}

std::unique_ptr<TGraphic> TForm1::LoadPicture(const std::string& path) const {
  // The bound is checked from the file's header, before decoding.
  const TRect screen = FFitScreen;
  const auto check = [screen](const TGraphicFacts& facts) { CheckPictureMemory(facts, screen); };
  if (IsRectEmpty(screen)) return LoadGraphicFromFile(path, check);
  // Fitted: drawn once, at the screen's size, so that a transition runs over
  // the whole screen and the view never scales.
  const std::unique_ptr<TGraphic> graphic =
      LoadGraphicFromFile(path, check, {screen.Width(), screen.Height()});
  TBitmap fitted(screen.Width(), screen.Height());
  if (!graphic->Empty())
    graphic->Draw(fitted.Canvas(),
                  AspectFitRect({0, 0, graphic->Width(), graphic->Height()}, screen));
  return std::make_unique<TBitmapGraphic>(std::move(fitted));
}

void TForm1::ReadAheadNextPicture() noexcept {
  try {
    const std::string name = FOrder.Peek();
    if (name.empty() || !FSetup.ReadAhead) return;
    const std::string path = FPictureFolder + name;
    FReadAhead.Start(
        path, [this, path] { return LoadPicture(path); },
        [window = Handle()] { PostMessage(window, CM_PICTUREREADY); });
  } catch (...) {
    // No thread to read it on: the tick reads it itself.
  }
}

void TForm1::LoadNextPicture() {
  FCurrentName = FOrder.Peek();
  if (FCurrentName.empty()) return;
  const std::string path = FPictureFolder + FCurrentName;
  try {
    // Read ahead on its thread, or read now; again when it was fitted to a
    // window that has changed its size since.
    std::unique_ptr<TGraphic> graphic = FReadAhead.Name() == path ? FReadAhead.Take() : nullptr;
    if (graphic && !IsRectEmpty(FFitScreen) &&
        (graphic->Width() != FFitScreen.Width() || graphic->Height() != FFitScreen.Height()))
      graphic.reset();
    TransitionView1->Picture().SetGraphic(graphic ? std::move(graphic) : LoadPicture(path));
  } catch (...) {
    FOrder.MarkFailed(FCurrentName);
    PictureIndex = FOrder.NextIndex();
    FCurrentName.clear();
    throw;
  }
  if (FSetup.Options.Captions) FCurrentCaption = PictureCaption(path);
  FOrder.Advance();
  PictureIndex = FOrder.NextIndex();
}

int TForm1::NextStyle() {
  const std::vector<TShowStyle>& styles = FSetup.Options.Styles;
  if (styles.empty()) return RandomInt(150) + 1;
  return styles[size_t(RandomInt(int(styles.size())))];
}

void TForm1::StartRandomTransition() {
  StartStyledTransition(TDirection::Forward);
}

void TForm1::StartStyledTransition(TDirection direction) {
  if (FOrder.Names().empty()) return;
  if (TransitionView1->Running()) TransitionView1->StopTransition();
  TransitionView1->SetStyle(NextStyle());
  TransitionView1->SetReverse(direction == TDirection::Backward);
  FOrder.Started(FCurrentName);
  TransitionView1->SetCaptionText(FCurrentCaption);
  TransitionView1->StartTransition();
}

void TForm1::ShowNext() {
  if (FOrder.Names().empty()) return;
  ShowPicture(TDirection::Forward);
}

void TForm1::ShowPrevious() {
  // None in a plain order, nor before the first picture of a shuffled show.
  if (!FOrder.Back()) return;
  ShowPicture(TDirection::Backward);
}

void TForm1::ShowPicture(TDirection direction) {
  // The pause starts again from this picture.
  Timer1->SetEnabled(false);
  if (FStartedUp && !FPaused) Timer1->SetEnabled(true);
  FTickWaiting = false;
  LoadNextPicture();
  StartStyledTransition(direction);
  ReadAheadNextPicture();
}

void TForm1::TogglePause() {
  FPaused = !FPaused;
  FTickWaiting = false;
  Timer1->SetEnabled(false);
  if (FStartedUp && !FPaused) Timer1->SetEnabled(true);
  TransitionView1->SetNote(FPaused ? "Paused" : "Playing");
  NoteTimer->SetEnabled(false);
  NoteTimer->SetEnabled(true);
}

void TForm1::FormShow(TObject*) {
  // A screensaver's input and cursor are the screensaver's.
  if (!FSetup.Options.Screensaver()) {
    Application->OnMessage = [this](TMessage& msg, bool& handled) {
      FilterInputMessage(msg, handled);
    };
    TApplication::ShowCursor(false);
  }
  // After a failed start-up the window stays black: no ticks, no errors.
  if (FStartedUp) Timer1->SetEnabled(true);
  TransitionView1->SetCaptionText(FCurrentCaption);
  TransitionView1->StartTransition();
  if (FStartedUp) ReadAheadNextPicture();
}

void TForm1::Timer1Timer(TObject*) {
  FTickWaiting = false;
  LoadNextPicture();
  StartRandomTransition();
  // Not after a tick that failed: its error box is about to open, and SDL
  // opens it in a child process forked from the box's thread. A fork while
  // another thread is inside the allocator can leave the child waiting on a
  // lock for ever where the allocator has no fork handlers (as under
  // AddressSanitizer); the next tick reads its picture itself.
  ReadAheadNextPicture();
}

void TForm1::WndProc(TMessage& message) {
  if (message.Msg != CM_PICTUREREADY) {
    TForm::WndProc(message);
    return;
  }
  if (!FTickWaiting || !Timer1->Enabled()) return;
  // The tick that waited for this picture; the pause starts again after it.
  Timer1->SetEnabled(false);
  Timer1->SetEnabled(true);
  Timer1Timer(this);
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  if (FSetup.Options.Folder) return;  // nothing of ours was written there
  // Another slideshow still shows them.
  if (FWrittenShare && !FWrittenShare->Last()) return;
  for (int n = 1; n <= PictureCount; ++n) DeleteFile(PicturePath(n));
}

void TForm1::KeyboardInput(const TMessage& Msg) {
  if (Msg.Msg != WM_KEYDOWN) return;
  // A key held down repeats: the next picture once the one before has come
  // in, rather than a new start at every repeat.
  const bool repeat = (Msg.LParam >> 30) & 1;
  switch (Msg.WParam) {
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NEXT:
      if (!repeat || !TransitionView1->Running()) ShowNext();
      return;
    case VK_LEFT:
    case VK_UP:
    case VK_PRIOR:
      if (!repeat || !TransitionView1->Running()) ShowPrevious();
      return;
    case VK_SPACE:
      if (!repeat) TogglePause();
      return;
    case VK_ESCAPE:
    case 'Q':
      Close();
      return;
    default:
      return;
  }
}

void TForm1::FilterInputMessage(TMessage& Msg, bool&) {
  if (FSetup.Options.Keys) {
    KeyboardInput(Msg);
    return;
  }
  switch (Msg.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Close();
      return;
    case WM_MOUSEMOVE: {
      // The position as unsigned 16-bit halves (a negative coordinate reads
      // as a large number), moved into the main window's client area.
      int x = LoWord(Msg.LParam), y = HiWord(Msg.LParam);
      if (auto* control = dynamic_cast<TWinControl*>(TMessageQueue::Instance().Find(Msg.Window))) {
        const TPoint origin = control->OriginInForm();
        x += origin.X;
        y += origin.Y;
      }
      // The first movement after the window appears is where the pointer
      // rests; later ones are measured from there.
      if (!FMouseRefTaken) {
        MouseRefX = x;
        MouseRefY = y;
        FMouseRefTaken = true;
        return;
      }
      if (std::abs(x - MouseRefX) > 500 || std::abs(y - MouseRefY) > 500) Close();
      return;
    }
    default:
      return;
  }
}

}  // namespace vemlo
