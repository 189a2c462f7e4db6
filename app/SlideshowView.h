#pragma once

// The slideshow's transition view, with two lines it can show over the
// picture: a caption in the lower-left corner once a transition has ended,
// gone while one runs, and a note ("Paused") in the upper-left corner. They
// are drawn onto the view's surface after its frame, never into the frame
// or the buffer the next run takes its snapshot from, so a transition never
// shows them: the first caption or note keeps the surface apart from the
// buffer. Both stay inside the part of the view the window shows.

#include <string>

#include "app/TextBand.h"
#include "view/TransitionView.h"

namespace vemlo {

class TSlideshowView : public TTransitionView {
 public:
  using TTransitionView::TTransitionView;
  ~TSlideshowView() override { StopForDestruction(); }

  const std::string& CaptionText() const { return FCaption; }
  void SetCaptionText(const std::string& text);
  const std::string& Note() const { return FNote; }
  void SetNote(const std::string& text);

  // Where each shows now, in the view's client coordinates; empty when it
  // does not.
  TRect CaptionRect();
  TRect NoteRect();

 protected:
  void Paint() override;
  void DoStart(TBitmap* Picture, TBitmap* Screen) override;
  void DoStop() override;

 private:
  TRect ShownArea() const;
  int TextHeight() const;
  void DrawBand(const TRect& band, const std::string& text);

  std::string FCaption, FNote;
  TTextBand FBand;
};

}  // namespace vemlo
