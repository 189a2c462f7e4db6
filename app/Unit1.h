#pragma once

// The slideshow's main window: a black, borderless window covering the
// screen, with its transition view, the timer of the pictures and the timer
// that clears a note. At start it writes its
// sixteen pictures into the folder "vemlo" beside the program, lists that
// folder and loads the first picture; once shown, every timer tick loads the
// next picture and starts a transition with a random style. Any key, a mouse
// button or a large mouse movement closes it, and closing deletes the
// sixteen files again.
//
// Options change that for a run: another folder to show (the sixteen
// pictures are then neither written nor deleted), every picture fitted to
// the screen, another pause between pictures, the styles drawn from and the
// transitions' step and delay. The next picture is read and decoded on a
// thread of its own during the pause.
//
// With --keys the keyboard drives the show instead of closing it: the next
// picture or the previous one at once (the previous one through its
// transition run backwards), a pause, and Escape or q to close; the mouse
// does nothing. What comes next is the order's (PictureOrder.h): with --keys
// or --shuffle an order of positions, the list's own round and round or a
// shuffled one, whose earlier positions "previous" goes back through. With
// --captions each picture's name and date taken show once its transition
// has ended.
//
// As a screensaver the window is another program's: each picture is fitted
// to it, whatever its size, and to its new size when it changes; input is
// left to that program, and several slideshows may run at once. The
// pictures folder (see PicturesFolder.h) is shared by the slideshows that
// use it: the last to close deletes the sixteen pictures.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/PictureMemory.h"
#include "app/PictureOrder.h"
#include "app/PictureReadAhead.h"
#include "app/PicturesFolder.h"
#include "app/SlideshowOptions.h"
#include "app/SlideshowView.h"
#include "framework/Form.h"
#include "framework/Graphics.h"
#include "framework/Resources.h"
#include "framework/SharedFolder.h"
#include "framework/SingleInstance.h"
#include "framework/Timer.h"
#include "view/TransitionView.h"

namespace vemlo {

// Where the slideshow finds what it uses; tests put these elsewhere.
struct TSlideshowSetup {
  std::filesystem::path ProgramFolder;  // the pictures folder goes beside it
  TPicturesFolderFallbacks Fallbacks;   // where it goes when it cannot
  std::filesystem::path SettingsFile;
  std::span<const TResourceEntry> Resources;
  TSlideshowOptions Options;  // from the command line; none by default
  bool ReadAhead = true;      // read the next picture during the pause
  // Each picture fitted to the window, and to its new size when it changes,
  // as a screensaver's always are (there, in another program's window).
  bool FitToWindow = false;

  // The executable's folder and the environment's fallbacks, the user's
  // settings file, the embedded pictures.
  static TSlideshowSetup Defaults();
};

// Index of the picture the next LoadNextPicture loads.
extern int PictureIndex;
// The reference point of the mouse-move rule, in the main window's client
// coordinates.
extern int MouseRefX, MouseRefY;

class TForm1 : public TForm {
 public:
  explicit TForm1(TSlideshowSetup setup);
  ~TForm1() override;

  std::unique_ptr<TSlideshowView> TransitionView1;
  std::unique_ptr<TTimer> Timer1;
  std::unique_ptr<TTimer> NoteTimer;  // takes the note ("Paused") away again

  // How long a note shows.
  static constexpr uint32_t NoteMs = 2000;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void JpegResToFile(const std::string& ResName, const std::string& ResType,
                     const std::string& FileName);
  void LoadPictureList(const std::string& Folder);
  void LoadNextPicture();
  void StartRandomTransition();
  void FilterInputMessage(TMessage& Msg, bool& Handled);
  // With --keys: the next picture, the previous one, pause or go on. Each
  // picture starts its transition at once and the pause starts again.
  void ShowNext();
  void ShowPrevious();
  void TogglePause();
  bool Paused() const { return FPaused; }
  void WndProc(TMessage& message) override;

  const std::vector<std::string>& PictureNames() const { return FOrder.Names(); }
  // The folder shown, ending in '/'.
  const std::string& ShownFolder() const { return FPictureFolder; }
  const std::string& CurrentName() const { return FCurrentName; }
  // With --captions, the caption of the picture loaded last.
  const std::string& CurrentCaption() const { return FCurrentCaption; }
  const TPictureReadAhead& ReadAhead() const { return FReadAhead; }
  // The folder the sixteen pictures are written to (once the form is
  // created) and the path of picture n (1 to 16).
  std::string WrittenPicturesFolder() const;
  std::string PicturePath(int n) const;

 private:
  int ReadSecondsSetting();
  void WritePictures();
  void FitViewToScreen();
  void FitViewToWindow();
  void FitView(int width, int height);
  void KeyboardInput(const TMessage& Msg);
  void ShowPicture(TDirection direction);
  void StartStyledTransition(TDirection direction);
  int NextStyle();
  std::unique_ptr<TGraphic> LoadPicture(const std::string& path) const;
  void ReadAheadNextPicture() noexcept;
  void ShowNextPicture();

  TSlideshowSetup FSetup;
  // The names shown (its FPictureNames), those that failed, the name last
  // started (its FLastStartedName) and what comes next.
  TPictureOrder FOrder;
  std::string FPictureFolder;  // the folder shown
  std::string FCurrentName;
  std::string FCurrentCaption;
  bool FPaused = false;
  bool FStartedUp = false;  // start-up got as far as loading the first picture
  bool FMouseRefTaken = false;
  std::unique_ptr<TSingleInstance> FInstance;
  std::filesystem::path FWrittenFolder;          // where the sixteen pictures are written
  std::unique_ptr<TSharedFolder> FWrittenShare;  // held while they are
  TRect FFitScreen;                              // with --fit: the screen each picture is fitted to
  bool FTickWaiting = false;     // a tick came while the next picture was still loading
  TPictureReadAhead FReadAhead;  // last: stopped before anything it uses goes
};

}  // namespace vemlo
