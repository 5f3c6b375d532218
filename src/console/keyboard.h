// Key codes as the PC keyboard service delivers them (scan code in the high
// byte, character in the low byte) and the polling key reader.
#pragma once

#include "platform/host.h"

namespace console {

using KeyCode = platform::KeyCode;

namespace Key {
constexpr KeyCode None = 0x0000;
constexpr KeyCode Esc = 0x011B;
constexpr KeyCode Enter = 0x1C0D;
constexpr KeyCode Backspace = 0x0E08;
constexpr KeyCode CtrlH = 0x2308;
constexpr KeyCode Del = 0x5300;
constexpr KeyCode CtrlG = 0x2207;
constexpr KeyCode Ins = 0x5200;
constexpr KeyCode CtrlV = 0x2F16;
constexpr KeyCode Left = 0x4B00;
constexpr KeyCode CtrlS = 0x1F13;
constexpr KeyCode Right = 0x4D00;
constexpr KeyCode CtrlD = 0x2004;
constexpr KeyCode Up = 0x4800;
constexpr KeyCode CtrlE = 0x1205;
constexpr KeyCode Down = 0x5000;
constexpr KeyCode CtrlX = 0x2D18;
constexpr KeyCode Home = 0x4700;
constexpr KeyCode End = 0x4F00;
constexpr KeyCode CtrlHome = 0x7700;
constexpr KeyCode CtrlEnd = 0x7500;
constexpr KeyCode PgUp = 0x4900;
constexpr KeyCode PgDn = 0x5100;
constexpr KeyCode CtrlPgUp = 0x8400;
constexpr KeyCode CtrlPgDn = 0x7600;
constexpr KeyCode CtrlA = 0x1E01;
constexpr KeyCode CtrlF = 0x2106;
constexpr KeyCode CtrlN = 0x310E;
constexpr KeyCode CtrlT = 0x1414;
constexpr KeyCode CtrlY = 0x1519;
constexpr KeyCode CtrlL = 0x260C;
constexpr KeyCode CtrlPrtSc = 0x7200;
constexpr KeyCode AltD = 0x2000;
constexpr KeyCode AltT = 0x1400;
constexpr KeyCode AltM = 0x3200;
constexpr KeyCode AltX = 0x2D00;
constexpr KeyCode F1 = 0x3B00;
constexpr KeyCode F2 = 0x3C00;
constexpr KeyCode F3 = 0x3D00;
constexpr KeyCode F4 = 0x3E00;
constexpr KeyCode F5 = 0x3F00;
constexpr KeyCode F6 = 0x4000;
constexpr KeyCode F7 = 0x4100;
constexpr KeyCode F8 = 0x4200;
constexpr KeyCode F9 = 0x4300;
constexpr KeyCode F10 = 0x4400;
constexpr KeyCode AltF9 = 0x7000;
constexpr KeyCode AltF10 = 0x7100;
constexpr KeyCode UpperY = 0x1559;
constexpr KeyCode LowerY = 0x1579;
constexpr KeyCode UpperN = 0x314E;
constexpr KeyCode LowerN = 0x316E;
constexpr KeyCode UpperQ = 0x1051;
constexpr KeyCode LowerQ = 0x1071;
constexpr KeyCode UpperE = 0x1245;
constexpr KeyCode LowerE = 0x1265;
constexpr KeyCode UpperS = 0x1F53;
constexpr KeyCode LowerS = 0x1F73;
constexpr KeyCode UpperM = 0x324D;
constexpr KeyCode LowerM = 0x326D;
constexpr KeyCode UpperB = 0x3042;
constexpr KeyCode LowerB = 0x3062;
constexpr KeyCode Digit1 = 0x0231;
constexpr KeyCode Keypad1 = 0x4F31;
constexpr KeyCode Digit2 = 0x0332;
constexpr KeyCode Keypad2 = 0x5032;
constexpr KeyCode Digit3 = 0x0433;
constexpr KeyCode Keypad3 = 0x5133;
}  // namespace Key

constexpr std::uint8_t characterOf(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

// Returns a waiting key or 0 at once.
KeyCode pollKey();
// Waits until a key arrives.
KeyCode waitKey();

}  // namespace console
