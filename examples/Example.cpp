// vemlo-example: a window whose transition view goes from one picture to
// another and back, through one transition style, until a key is pressed or
// the window is closed (SIGTERM, SIGINT and SIGHUP close it too).
//
//   vemlo-example FIRST SECOND [STYLE]
//
// STYLE is a number from 1 to 150 (vemlo-render --list names them); 1 by
// default. Built against an installed vemlo: see CMakeLists.txt (CMake) and
// Makefile (pkg-config) beside this file.

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "effects/EffectTable.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Graphics.h"
#include "framework/Timer.h"
#include "view/TransitionView.h"

namespace {

constexpr unsigned PauseMs = 2500;  // between the end of one transition and the next

class TExampleForm : public vemlo::TForm {
 public:
  TExampleForm(const std::string& first, const std::string& second, vemlo::TShowStyle style) {
    // Both pictures are read now: one that cannot be read ends the program
    // before a window opens.
    FPictures[0].LoadFromFile(first);
    FPictures[1].LoadFromFile(second);

    SetCaption("vemlo example");
    SetBounds(0, 0, 800, 600);
    SetColor(vemlo::clBlack);

    // The view fills the window and shows each picture as large as fits.
    FView = std::make_unique<vemlo::TTransitionView>(this);
    FView->SetAlign(vemlo::TAlign::alClient);
    FView->SetAutoSize(false);
    FView->SetStretch(true);
    FView->SetStretchFine(true);
    FView->SetStyle(style);
    FView->OnComplete = [this](vemlo::TObject*) {
      // A run repaints only where the new picture is shown: when it is
      // narrower or shorter than the one before, the edges of that one
      // would stay beside it. One whole paint puts the background there.
      FView->Invalidate();
      FTimer->SetEnabled(true);
    };

    // After each transition, a pause, then the other picture.
    FTimer = std::make_unique<vemlo::TTimer>();
    FTimer->SetEnabled(false);
    FTimer->SetInterval(PauseMs);
    FTimer->OnTimer = [this](vemlo::TObject*) { ShowPicture(1 - FShown); };

    OnShow = [this](vemlo::TObject*) {
      // Any key closes the window, as closing it does.
      vemlo::Application->OnMessage = [this](vemlo::TMessage& msg, bool&) {
        if (msg.Msg == vemlo::WM_KEYDOWN) Close();
      };
      ShowPicture(0);
    };
  }

  ~TExampleForm() override {
    if (vemlo::Application) vemlo::Application->OnMessage = nullptr;
  }

 private:
  void ShowPicture(int index) {
    FTimer->SetEnabled(false);
    FShown = index;
    FView->SetPicture(&FPictures[index]);
    FView->StartTransition();
  }

  vemlo::TPicture FPictures[2];
  int FShown = 0;
  std::unique_ptr<vemlo::TTransitionView> FView;
  std::unique_ptr<vemlo::TTimer> FTimer;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "Usage: vemlo-example FIRST SECOND [STYLE]\n";
    return 2;
  }
  vemlo::TShowStyle style = 1;
  if (argc == 4) {
    const std::string text = argv[3];
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != text.npos ||
        std::stoi(text) < 1 || std::stoi(text) > vemlo::EffectCount) {
      std::cerr << "vemlo-example: STYLE is a number from 1 to " << vemlo::EffectCount << ", not '"
                << text << "'\n";
      return 2;
    }
    style = std::stoi(text);
  }
  try {
    vemlo::TApplication application;
    application.CreateForm<TExampleForm>(argv[1], argv[2], style);
    application.Run();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "vemlo-example: " << e.what() << '\n';
    return 1;
  }
}
