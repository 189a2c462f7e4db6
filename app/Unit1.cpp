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

// Posted by the read-ahead thread when the next picture has been loaded.
constexpr uint32_t CM_PICTUREREADY = WM_USER + 1;

// What the process takes besides the pictures: code, SDL and the display's
// buffers, the window's surface, the sixteen embedded pictures. About 40 MiB
// at 1280 x 1024 (the peak of a run under Xvfb); the rest leaves room for a
// larger screen, whose surfaces take 32 MiB each at 3840 x 2160.
constexpr uint64_t BaseMemory = uint64_t{160} << 20;

std::string InMiB(uint64_t bytes) {
  return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB";
}

}  // namespace

// A picture of P bytes of 32-bit pixels, shown by a view that takes its size
// (AutoSize), is held six times while its transition runs: the decoded
// picture, the view's frame, snapshot, new image and buffer, and the
// control's surface; drawing an icon or a metafile onto the new image takes
// one P more for a moment. The next picture is decoded while those six are
// still held: its file's bytes, the decoder's own memory and its P come on
// top of them.
//
// Any two pictures must fit together, so each may take an eighth of what
// the process has beside BaseMemory, S = (MemoryLimit - BaseMemory) / 8: P
// up to S and its decoding (P, file, decoder) up to 2 S. Then the worst
// moment, six times one picture's S next to the other's decoding, is 8 S.
//
// Fitted to a screen of F bytes, every picture the view holds is F: six for
// the picture shown, one for the next one, ready, and one it is being drawn
// into while its decoding is still held. The worst moment is 8 F and one
// decoding.
uint64_t PictureMemoryNeed(const TGraphicFacts& facts, TRect fitScreen) {
  // Headers can claim anything; capped far above the limit, nothing below
  // can overflow.
  const auto side = [](int64_t n) { return uint64_t(std::clamp<int64_t>(n, 0, int64_t{1} << 24)); };
  const auto amount = [](uint64_t n) { return std::min(n, uint64_t{1} << 50); };
  const uint64_t picture = side(facts.Width) * side(facts.Height) * sizeof(TPixel);
  const uint64_t decoding = picture + amount(facts.FileBytes) + amount(facts.DecoderBytes);
  if (!IsRectEmpty(fitScreen)) {
    const uint64_t screen = uint64_t(fitScreen.Width()) * uint64_t(fitScreen.Height()) * 4;
    return BaseMemory + 8 * screen + decoding;
  }
  return BaseMemory + std::max(8 * picture, 4 * decoding);
}

void CheckPictureMemory(const TGraphicFacts& facts, TRect fitScreen) {
  const uint64_t need = PictureMemoryNeed(facts, fitScreen);
  if (need <= MemoryLimit) return;
  throw EPictureTooLarge("Picture \"" + facts.Path.string() +
                         "\" is too large to show: " + std::to_string(facts.Width) + " x " +
                         std::to_string(facts.Height) + " pixels would take the slideshow to " +
                         InMiB(need) + " of memory, above its limit of " + InMiB(MemoryLimit));
}

TSlideshowSetup TSlideshowSetup::Defaults() {
  return {ExecutableFolder(),
          TPicturesFolderFallbacks::FromEnvironment(),
          TRegistry::DefaultSettingsPath(),
          EmbeddedPictures(),
          {},
          true};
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
  FShuffleSeed = options.Seed
                     ? *options.Seed
                     : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());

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
    OnResize = [this](TObject*) { FitViewToWindow(); };
  }
}

TForm1::~TForm1() {
  if (Application && Application->OnMessage) Application->OnMessage = nullptr;
}

std::string TForm1::PicturesFolder() const {
  return (FPicturesFolder.empty() ? FSetup.ProgramFolder / "vemlo" : FPicturesFolder).string();
}

std::string TForm1::PicturePath(int n) const {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.jpg", n);
  return PicturesFolder() + "/" + name;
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
  if (options.Screensaver())
    FitViewToWindow();
  else if (options.Fit)
    FitViewToScreen();
  FPictureNames.clear();
  LoadPictureList(options.Folder ? options.Folder->string() : PicturesFolder());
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
  FPicturesFolder = MakePicturesFolder(FSetup.ProgramFolder, FSetup.Fallbacks);
  FPicturesShare = std::make_unique<TSharedFolder>(FPicturesFolder);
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
  FPictureNames = names;
  FPictureFolder = Folder;
  if (!FPictureFolder.empty() && FPictureFolder.back() != '/') FPictureFolder += '/';
  if (Ordered()) RestartOrder();
}

void TForm1::RestartOrder() {
  if (FSetup.Options.Shuffle) FShuffle.emplace(FPictureNames.size(), FShuffleSeed);
  FShownPosition = FNextPosition = 0;
}

int TForm1::OrderIndex(int64_t position) {
  if (FShuffle) return int(FShuffle->At(size_t(position)));
  const int64_t count = int64_t(FPictureNames.size());
  return int((position % count + count) % count);
}

std::optional<int64_t> TForm1::LoadablePosition(int64_t from, int step) {
  // Any run of twice the count of positions holds every picture: a shuffled
  // order's passes each hold them all.
  const int64_t tries = 2 * int64_t(FPictureNames.size());
  for (int64_t position = from, n = 0; n < tries; position += step, ++n) {
    if (FShuffle && position < 0) return std::nullopt;  // no position before the first
    if (!FFailedNames.count(FPictureNames[size_t(OrderIndex(position))])) return position;
  }
  return std::nullopt;
}

int TForm1::AdvancedPictureIndex(int index) const {
  const int count = int(FPictureNames.size());
  do {
    if (++index > count - 1) index = 0;
    if (count < 2) return index;
  } while (FPictureNames[size_t(index)] == FLastStartedName);
  return index;
}

void TForm1::AdvancePictureIndex() {
  PictureIndex = AdvancedPictureIndex(PictureIndex);
}

bool TForm1::SkipFailedPictures(int& index) const {
  // A picture that failed to load was reported once; pass over it now.
  for (size_t tries = 0; FFailedNames.count(FPictureNames[size_t(index)]); ++tries) {
    if (tries == FPictureNames.size()) return false;  // none of them loads
    index = AdvancedPictureIndex(index);
  }
  return true;
}

std::string TForm1::NextPictureName() {
  if (FPictureNames.empty()) return {};
  if (Ordered()) {
    const std::optional<int64_t> position = LoadablePosition(FNextPosition, 1);
    return position ? FPictureNames[size_t(OrderIndex(*position))] : std::string();
  }
  int index = PictureIndex;
  if (FPictureNames.empty() || !SkipFailedPictures(index)) return {};
  return FPictureNames[size_t(index)];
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
    const std::string name = NextPictureName();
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
  FCurrentName.clear();
  if (FPictureNames.empty()) return;
  std::optional<int64_t> position;
  if (Ordered()) {
    position = LoadablePosition(FNextPosition, 1);
    if (!position) return;
    PictureIndex = OrderIndex(*position);
  } else if (!SkipFailedPictures(PictureIndex)) {
    return;
  }
  // Ordered, the index follows the order's next position.
  const auto advance = [&] {
    if (!position) return AdvancePictureIndex();
    FNextPosition = *position + 1;
    PictureIndex = OrderIndex(FNextPosition);
  };
  FCurrentName = FPictureNames[size_t(PictureIndex)];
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
    FFailedNames.insert(FCurrentName);
    FCurrentName.clear();
    advance();
    throw;
  }
  if (position) FShownPosition = *position;
  if (FSetup.Options.Captions) FCurrentCaption = PictureCaption(path);
  advance();
}

int TForm1::NextStyle() {
  const std::vector<TShowStyle>& styles = FSetup.Options.Styles;
  if (styles.empty()) return RandomInt(150) + 1;
  return styles[size_t(RandomInt(int(styles.size())))];
}

void TForm1::StartRandomTransition() {
  StartStyledTransition(false);
}

void TForm1::StartStyledTransition(bool backwards) {
  if (FPictureNames.empty()) return;
  if (TransitionView1->Running()) TransitionView1->StopTransition();
  TransitionView1->SetStyle(NextStyle());
  TransitionView1->SetReverse(backwards);
  FLastStartedName = FCurrentName;
  TransitionView1->SetCaptionText(FCurrentCaption);
  TransitionView1->StartTransition();
}

void TForm1::ShowNext() {
  if (FPictureNames.empty()) return;
  ShowPicture(false);
}

void TForm1::ShowPrevious() {
  if (FPictureNames.empty() || !Ordered()) return;
  const std::optional<int64_t> position = LoadablePosition(FShownPosition - 1, -1);
  if (!position) return;  // the first picture of a shuffled show
  FNextPosition = *position;
  ShowPicture(true);
}

void TForm1::ShowPicture(bool backwards) {
  // The pause starts again from this picture.
  Timer1->SetEnabled(false);
  if (FStartedUp && !FPaused) Timer1->SetEnabled(true);
  FTickWaiting = false;
  LoadNextPicture();
  StartStyledTransition(backwards);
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
  if (FPicturesShare && !FPicturesShare->Last()) return;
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
