#pragma once

// Message records as the desktop's message loop knows them. The numbers are
// the Windows ones, so that code written against the usual message tables
// reads them unchanged.

#include <cstdint>

namespace vemlo {

using THandle = uint32_t;  // a window's handle; 0 is no window
using TWParam = uintptr_t;
using TLParam = intptr_t;
using TLResult = intptr_t;

struct TMessage {
  THandle Window = 0;
  uint32_t Msg = 0;
  TWParam WParam = 0;
  TLParam LParam = 0;
  uint32_t Time = 0;  // tick count when the message was queued
  TLResult Result = 0;
};

constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_USER = 0x0400;

// The framework's own notifications: the mouse entered or left a control.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
// Asks a form's window to come back from minimised, to the front and to the
// keyboard.
constexpr uint32_t CM_RESTORE = CM_BASE + 100;
// A termination signal reached the process; wParam is its number.
constexpr uint32_t CM_SIGNAL = CM_BASE + 101;
// The slideshow's next picture has been read on its thread. Not a WM_USER
// number: the view's WM_ANIMATEDONE is WM_USER + 1.
constexpr uint32_t CM_PICTUREREADY = CM_BASE + 102;

// WM_SIZE's wParam.
constexpr TWParam SIZE_RESTORED = 0;
constexpr TWParam SIZE_MAXIMIZED = 2;

// Mouse position packed as Windows packs it: x in the low 16 bits, y in the
// high 16 bits, each the low 16 bits of the coordinate.
constexpr TLParam MakeLParam(int x, int y) {
  return TLParam((uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)));
}
constexpr int LoWord(TLParam l) {
  return int(uint32_t(l) & 0xFFFF);
}
constexpr int HiWord(TLParam l) {
  return int((uint32_t(l) >> 16) & 0xFFFF);
}

// Virtual-key codes of the keys that carry no character.
constexpr TWParam VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                  VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
                  VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
                  VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                  VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70;

}  // namespace vemlo
