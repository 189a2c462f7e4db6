#pragma once

// A transition view on a headless form, with its events logged: which
// events fired (on the user-interface thread, as they must), every progress
// value and the thread that wrote it, and the snapshot of the last start.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HeadlessApp.h"
#include "tests/support/Pictures.h"
#include "view/TransitionView.h"

namespace vemlo::test {

class View : public HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    NewView();
  }
  // A fresh view at (176, 96) with the logging events; the log is cleared.
  void NewView() {
    view = std::make_unique<TTransitionView>(form);
    events.clear();
    progress.clear();
    progressThreads.clear();
    view->SetLeft(176);
    view->SetTop(96);
    view->OnStart = [this](TObject*, TBitmap*, TBitmap* screen) {
      Log("start");
      snapshot = *screen;
    };
    view->OnProgress = [this](TObject*) {
      std::lock_guard lock(mutex);
      progress.push_back(int(view->Progress()));
      progressThreads.push_back(std::this_thread::get_id());
    };
    view->OnComplete = [this](TObject*) { Log("complete"); };
    view->OnStop = [this](TObject*) { Log("stop"); };
  }
  void TearDown() override {
    view.reset();
    HeadlessApp::TearDown();
  }
  void Log(const std::string& what) {
    std::lock_guard lock(mutex);
    events.push_back(what);
    EXPECT_EQ(std::this_thread::get_id(), uiThread) << what << " off the user-interface thread";
  }
  void SetPicture(int w, int h, int tag) {
    view->Picture().SetGraphic(std::make_unique<TBitmapGraphic>(CoordinatePicture(w, h, tag)));
  }
  std::vector<std::string> Events() {
    std::lock_guard lock(mutex);
    return events;
  }
  std::vector<int> Progress() {
    std::lock_guard lock(mutex);
    return progress;
  }
  static std::vector<int> Sequence(int from, int to, int step) {
    std::vector<int> s;
    for (int p = from; step > 0 ? p <= to : p >= to; p += step) s.push_back(p);
    return s;
  }

  std::unique_ptr<TTransitionView> view;
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<int> progress;
  std::vector<std::thread::id> progressThreads;
  std::thread::id uiThread = std::this_thread::get_id();
  TBitmap snapshot;
};

}  // namespace vemlo::test
