#pragma once

// The slideshow's main window: a black, borderless window covering the
// screen, with one transition view and one timer. At start it writes its
// sixteen pictures into the folder "vemlo" beside the program, lists that
// folder and loads the first picture; once shown, every timer tick loads the
// next picture and starts a transition with a random style. Any key, a mouse
// button or a large mouse movement closes it, and closing deletes the
// sixteen files again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Form.h"
#include "framework/Graphics.h"
#include "framework/Resources.h"
#include "framework/SingleInstance.h"
#include "framework/Timer.h"
#include "view/TransitionView.h"

namespace vemlo {

// Where the slideshow finds what it uses; tests put these elsewhere.
struct TSlideshowSetup {
  std::filesystem::path ProgramFolder;  // the pictures folder goes beside it
  std::filesystem::path SettingsFile;
  std::span<const TResourceEntry> Resources;

  // The executable's folder, the user's settings file, the embedded pictures.
  static TSlideshowSetup Defaults();
};

// The slideshow's memory bound: with any picture in its folder the process
// stays below MemoryLimit. A picture that would take it above is refused
// before it is decoded: LoadNextPicture raises EPictureTooLarge, naming the
// file and its size, and passes over that picture from then on.
inline constexpr uint64_t MemoryLimit = uint64_t{1536} << 20;  // 1.5 GiB

class EPictureTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The most memory the process takes at once while it loads and shows the
// picture, counted as Unit1.cpp explains.
uint64_t PictureMemoryNeed(const TGraphicFacts& facts);
// Raises EPictureTooLarge when PictureMemoryNeed(facts) is above MemoryLimit.
void CheckPictureMemory(const TGraphicFacts& facts);

// Index of the picture the next LoadNextPicture loads.
extern int PictureIndex;
// The reference point of the mouse-move rule, in the main window's client
// coordinates.
extern int MouseRefX, MouseRefY;

class TForm1 : public TForm {
 public:
  explicit TForm1(TSlideshowSetup setup);
  ~TForm1() override;

  std::unique_ptr<TTransitionView> TransitionView1;
  std::unique_ptr<TTimer> Timer1;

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

  const std::vector<std::string>& PictureNames() const { return FPictureNames; }
  const std::string& PictureFolder() const { return FPictureFolder; }
  const std::string& CurrentName() const { return FCurrentName; }
  // The folder of the sixteen pictures and the path of picture n (1 to 16).
  std::string PicturesFolder() const;
  std::string PicturePath(int n) const;

 private:
  int ReadSecondsSetting();
  void WritePictures();
  void AdvancePictureIndex();

  TSlideshowSetup FSetup;
  std::vector<std::string> FPictureNames;
  std::string FPictureFolder;
  std::string FCurrentName;
  std::string FLastStartedName;
  std::set<std::string> FFailedNames;  // pictures that failed to load: skipped from then on
  bool FStartedUp = false;             // start-up got as far as loading the first picture
  bool FMouseRefTaken = false;
  std::unique_ptr<TSingleInstance> FInstance;
};

}  // namespace vemlo
