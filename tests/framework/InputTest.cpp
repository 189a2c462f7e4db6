/*
 * Pushes SDL events into SDL's queue and checks the window messages that the application makes of
 * them. The fixture lays a green panel over part of the form and records key and mouse messages in
 * seen, through the application's OnMessage hook. A test pushes its events first and then runs the
 * loop until the expected number has arrived, so results are compared in the order of pushing. The
 * last test goes the other way and reads what was painted back from the window's surface.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/HeadlessApp.h"

namespace vemlo {
namespace {

class TPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    // Pure green has the same value whether red or blue is the lowest byte, so the pixel test does
    // not depend on the byte order of colours.
    Canvas().SetBrushColor(0x00FF00);
    Canvas().FillRect(ClientRect());
  }
};

class Input : public test::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    panel = std::make_unique<TPanel>(form);
    panel->SetBounds(176, 96, 300, 200);
    // The range keeps other messages out of seen, since the tests wait for an exact count. The
    // flag is left alone, so the messages still go on to their windows.
    app->OnMessage = [this](TMessage& m, bool&) {
      if (m.Msg >= WM_KEYDOWN && m.Msg <= WM_MOUSEWHEEL) seen.push_back(m);
    };
  }
  void TearDown() override {
    // The panel was built on the form, so it goes before the base class takes the application
    // down.
    panel.reset();
    HeadlessApp::TearDown();
  }
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
  uint32_t WindowId() const { return SDL_GetWindowID(form->Window()); }

  std::unique_ptr<TPanel> panel;
  std::vector<TMessage> seen;
};

TEST_F(Input, MouseMovesGoToTheControlUnderTheCursorInItsClientCoordinates) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = 200;
  e.motion.y = 100;  // over the panel: (24, 4) in its client area
  Push(e);
  e.motion.x = 700;
  e.motion.y = 600;  // over the form only
  Push(e);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }));
  // The panel starts at (176, 96), so (200, 100) becomes (200 - 176, 100 - 96) = (24, 4). The
  // second point is outside it and reaches the form unchanged.
  EXPECT_EQ(seen[0].Msg, WM_MOUSEMOVE);
  EXPECT_EQ(seen[0].Window, panel->Handle());
  EXPECT_EQ(LoWord(seen[0].LParam), 24);
  EXPECT_EQ(HiWord(seen[0].LParam), 4);
  EXPECT_EQ(seen[1].Window, form->Handle());
  EXPECT_EQ(LoWord(seen[1].LParam), 700);
  EXPECT_EQ(HiWord(seen[1].LParam), 600);
}

TEST_F(Input, ANegativeCoordinateReadsAsALargeUnsignedNumber) {
  // Each coordinate gets 16 bits: -1 is kept as 0xFFFF, which reads as 65535, and its sign must
  // not spill into the upper half, where the 3 stays.
  EXPECT_EQ(LoWord(MakeLParam(-1, 3)), 65535);
  EXPECT_EQ(HiWord(MakeLParam(-1, 3)), 3);
}

TEST_F(Input, MouseEnterAndLeaveFollowTheCursor) {
  std::vector<std::string> events;
  panel->OnMouseEnter = [&](TObject*) { events.push_back("enter"); };
  panel->OnMouseLeave = [&](TObject*) { events.push_back("leave"); };
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  // Outside, in, still in, out again: the move from (200, 100) to (210, 110) must not raise a
  // second "enter".
  for (auto [x, y] :
       {std::pair{10, 10}, std::pair{200, 100}, std::pair{210, 110}, std::pair{10, 10}}) {
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  ASSERT_TRUE(RunUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(Input, KeysAndButtonsBecomeTheirMessages) {
  struct TCase {
    SDL_Event event;
    uint32_t msg;
  };
  std::vector<TCase> cases;
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.windowID = WindowId();
  k.key.keysym.sym = SDLK_a;
  cases.push_back({k, WM_KEYDOWN});
  k.type = SDL_KEYUP;
  cases.push_back({k, WM_KEYUP});
  k.type = SDL_KEYDOWN;
  // The modifier stays set in k, so the key-up pushed next is a system key as well.
  k.key.keysym.mod = KMOD_LALT;
  cases.push_back({k, WM_SYSKEYDOWN});
  k.type = SDL_KEYUP;
  cases.push_back({k, WM_SYSKEYUP});
  SDL_Event b{};
  b.button.windowID = WindowId();
  b.button.x = 200;
  b.button.y = 100;
  b.button.clicks = 1;
  for (auto [button, down, up] : {std::tuple{SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP},
                                  std::tuple{SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP},
                                  std::tuple{SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
    b.button.button = uint8_t(button);
    b.type = SDL_MOUSEBUTTONDOWN;
    cases.push_back({b, down});
    b.type = SDL_MOUSEBUTTONUP;
    cases.push_back({b, up});
  }
  for (const TCase& c : cases) Push(c.event);
  ASSERT_TRUE(RunUntil([&] { return seen.size() == cases.size(); }));
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i].Msg, cases[i].msg) << i;
  // SDL names the key by its lower-case character, the message by the capital letter.
  EXPECT_EQ(seen[0].WParam, TWParam('A'));
  EXPECT_EQ(seen[4].Window, panel->Handle());  // buttons go to the control under the cursor
}

TEST_F(Input, PaintingReachesTheWindowSurface) {
  // An empty update region means that the control has been painted; reading the surface earlier
  // could find old pixels.
  ASSERT_TRUE(
      RunUntil([&] { return !panel->GetUpdateRect(nullptr) && !form->GetUpdateRect(nullptr); }));
  SDL_Surface* s = SDL_GetWindowSurface(form->Window());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->format->BytesPerPixel, 4u);
  const auto pixel = [&](int x, int y) {
    uint32_t v;
    // Rows are pitch bytes apart, which may be more than four bytes for each pixel of the width.
    std::memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return PixelFromRGB(r, g, b);
  };
  // The right and bottom edges are exclusive: 176 + 300 = 476 and 96 + 200 = 296, so (475, 295) is
  // the panel's last pixel. Columns 175 and 476 already belong to the black form.
  EXPECT_EQ(pixel(176, 96), PixelFromRGB(0, 255, 0));
  EXPECT_EQ(pixel(475, 295), PixelFromRGB(0, 255, 0));
  EXPECT_EQ(pixel(175, 96), PixelFromRGB(0, 0, 0));
  EXPECT_EQ(pixel(476, 295), PixelFromRGB(0, 0, 0));
}

}  // namespace
}  // namespace vemlo
