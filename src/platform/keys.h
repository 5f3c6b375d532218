// The PC keyboard's key codes, as the keyboard service delivers them (scan
// code in the high byte, character in the low byte), named in one place:
// constants for the keys the program handles, the Shift, Ctrl and Alt forms
// of the keys without a character, and a table of names for every key but
// the typed characters (the --keys screen and test scripts read it).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace platform {

namespace Key {
constexpr KeyCode None = 0x0000;

// Keys without a character, or with a control character
constexpr KeyCode Esc = 0x011B;
constexpr KeyCode Enter = 0x1C0D;
constexpr KeyCode Tab = 0x0F09;
constexpr KeyCode ShiftTab = 0x0F00;
constexpr KeyCode Backspace = 0x0E08;
constexpr KeyCode Up = 0x4800;
constexpr KeyCode Down = 0x5000;
constexpr KeyCode Left = 0x4B00;
constexpr KeyCode Right = 0x4D00;
constexpr KeyCode Home = 0x4700;
constexpr KeyCode End = 0x4F00;
constexpr KeyCode PgUp = 0x4900;
constexpr KeyCode PgDn = 0x5100;
constexpr KeyCode Ins = 0x5200;
constexpr KeyCode Del = 0x5300;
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
constexpr KeyCode F11 = 0x8500;
constexpr KeyCode F12 = 0x8600;

// Their modified forms
constexpr KeyCode CtrlHome = 0x7700;
constexpr KeyCode CtrlEnd = 0x7500;
constexpr KeyCode CtrlPgUp = 0x8400;
constexpr KeyCode CtrlPgDn = 0x7600;
constexpr KeyCode AltF9 = 0x7000;
constexpr KeyCode AltF10 = 0x7100;
constexpr KeyCode CtrlPrtSc = 0x7200;

// Ctrl with a letter or a punctuation key
constexpr KeyCode CtrlA = 0x1E01;
constexpr KeyCode CtrlC = 0x2E03;
constexpr KeyCode CtrlD = 0x2004;
constexpr KeyCode CtrlE = 0x1205;
constexpr KeyCode CtrlF = 0x2106;
constexpr KeyCode CtrlG = 0x2207;
constexpr KeyCode CtrlH = 0x2308;
constexpr KeyCode CtrlL = 0x260C;
constexpr KeyCode CtrlN = 0x310E;
constexpr KeyCode CtrlS = 0x1F13;
constexpr KeyCode CtrlT = 0x1414;
constexpr KeyCode CtrlV = 0x2F16;
constexpr KeyCode CtrlX = 0x2D18;
constexpr KeyCode CtrlY = 0x1519;
constexpr KeyCode CtrlRightBracket = 0x1B1D;

// Alt with a letter
constexpr KeyCode AltD = 0x2000;
constexpr KeyCode AltM = 0x3200;
constexpr KeyCode AltT = 0x1400;
constexpr KeyCode AltX = 0x2D00;

// Typed characters
constexpr KeyCode Space = 0x3920;
constexpr KeyCode UpperB = 0x3042;
constexpr KeyCode LowerB = 0x3062;
constexpr KeyCode UpperE = 0x1245;
constexpr KeyCode LowerE = 0x1265;
constexpr KeyCode UpperM = 0x324D;
constexpr KeyCode LowerM = 0x326D;
constexpr KeyCode UpperN = 0x314E;
constexpr KeyCode LowerN = 0x316E;
constexpr KeyCode UpperQ = 0x1051;
constexpr KeyCode LowerQ = 0x1071;
constexpr KeyCode UpperS = 0x1F53;
constexpr KeyCode LowerS = 0x1F73;
constexpr KeyCode UpperY = 0x1559;
constexpr KeyCode LowerY = 0x1579;
constexpr KeyCode Digit1 = 0x0231;
constexpr KeyCode Digit2 = 0x0332;
constexpr KeyCode Digit3 = 0x0433;

// The keypad (with Num Lock on)
constexpr KeyCode Keypad0 = 0x5230;
constexpr KeyCode Keypad1 = 0x4F31;
constexpr KeyCode Keypad2 = 0x5032;
constexpr KeyCode Keypad3 = 0x5133;
constexpr KeyCode Keypad4 = 0x4B34;
constexpr KeyCode Keypad5 = 0x4C35;
constexpr KeyCode Keypad6 = 0x4D36;
constexpr KeyCode Keypad7 = 0x4737;
constexpr KeyCode Keypad8 = 0x4838;
constexpr KeyCode Keypad9 = 0x4939;
constexpr KeyCode KeypadPoint = 0x532E;
constexpr KeyCode KeypadPlus = 0x4E2B;
constexpr KeyCode KeypadMinus = 0x4A2D;
constexpr KeyCode KeypadTimes = 0x372A;
constexpr KeyCode KeypadDivide = 0xE02F;
constexpr KeyCode KeypadEnter = 0xE00D;

// Codes no keyboard sends: what the host hands out besides keys
constexpr KeyCode Mouse = 0xFE00;
constexpr KeyCode WindowResized = 0xFF00;
}  // namespace Key

// A key without a character, or one whose modified forms the keyboard
// service does not derive from its character, with its four forms (a form
// the modifier leaves alone is the plain code).
struct ModifiedKey {
  std::string_view name;
  KeyCode plain, shift, ctrl, alt;
};

// The entry whose plain or Shift form is `code`; nullptr for other codes.
const ModifiedKey* findModifiedKey(KeyCode code);

struct KeyName {
  KeyCode code;
  std::string name;
};

// Every named key: the forms of the modified keys ("F1", "Shift-F1",
// "Ctrl-PgUp", "Alt-F9"), the keypad ("Keypad 1"), Ctrl with a letter or
// punctuation ("Ctrl-A", "Ctrl-]"), Alt with a key of the typing area
// ("Alt-M", "Alt-1"), "Ctrl-PrtSc" and "Space". Other typed characters have
// no entry. A code listed twice has a second spelling, an alias.
std::span<const KeyName> keyNames();

// The first name of `code`; empty when the table has no entry for it.
std::string_view nameOfKey(KeyCode code);

// The key called `name`, spelt exactly as in the table; Key::None when no
// key has that name.
KeyCode keyNamed(std::string_view name);

}  // namespace platform
