#pragma once

// A headless application for tests: SDL's dummy video driver, a shown form,
// message boxes captured instead of shown, and a way to drive the loop.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/TickCount.h"

namespace vemlo::test {

class HeadlessApp : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    app = std::make_unique<TApplication>();
    app->OnMessageBox = [this](const std::string& text, const std::string&,
                               TApplication::TBoxKind) { boxes.push_back(text); };
    form = app->CreateForm<TForm>();
    form->SetBounds(0, 0, 1000, 800);
    form->SetColor(clBlack);
    form->Show();
  }
  void TearDown() override { app.reset(); }

  // Handles messages until done() or the time is up; true when done.
  template <typename F>
  bool RunUntil(F done, uint32_t timeoutMs = 5000) {
    const uint32_t start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > timeoutMs) return false;
      app->HandleMessage(true, 5);
    }
    return true;
  }
  // Handles messages for a while.
  void RunFor(uint32_t ms) {
    const uint32_t start = GetTickCount();
    while (GetTickCount() - start < ms) app->HandleMessage(true, 5);
  }

  std::unique_ptr<TApplication> app;
  TForm* form = nullptr;
  std::vector<std::string> boxes;
};

}  // namespace vemlo::test
