#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "platform/keymap.h"
#include "platform/keys.h"
#include "platform/cp437_conversion.h"
#include "platform/terminal/cp437.h"
#include "platform/typed_text.h"
#include "platform/utf8.h"

namespace platform::terminal {

namespace {

// ---- The PC's codes -------------------------------------------------------

constexpr std::array<KeyCode, 10> functionKeys = {Key::F1, Key::F2, Key::F3, Key::F4, Key::F5,
                                                  Key::F6, Key::F7, Key::F8, Key::F9, Key::F10};

KeyCode characterKey(char c) { return keyForCharacter(static_cast<std::uint8_t>(c)); }

// The printable ASCII character of a top-row (not keypad) key, or 0.
char printableCharacter(KeyCode key) {
  const char c = static_cast<char>(key & 0xFF);
  if (c < 0x20 || c > 0x7E) return 0;
  return characterKey(c) == key ? c : 0;
}

bool isKey(KeyCode key, char letter) {
  const char c = printableCharacter(key);
  return c != 0 && std::tolower(static_cast<unsigned char>(c)) == letter;
}

// Keypad keys as sent in the terminal's application keypad mode (ESC O x).
struct KeypadKey {
  char final;
  KeyCode key;
};

constexpr std::array<KeypadKey, 16> keypadKeys = {{
    {'p', Key::Keypad0}, {'q', Key::Keypad1}, {'r', Key::Keypad2}, {'s', Key::Keypad3},
    {'t', Key::Keypad4}, {'u', Key::Keypad5}, {'v', Key::Keypad6}, {'w', Key::Keypad7},
    {'x', Key::Keypad8}, {'y', Key::Keypad9}, {'n', Key::KeypadPoint}, {'k', Key::KeypadPlus},
    {'m', Key::KeypadMinus}, {'j', Key::KeypadTimes}, {'o', Key::KeypadDivide}, {'M', Key::KeypadEnter},
}};

// ---- Modifiers --------------------------------------------------------------

KeyCode functionKeyForDigit(KeyCode key) {
  const char c = printableCharacter(key);
  if (c < '0' || c > '9') return key;
  return functionKeys[c == '0' ? 9 : c - '1'];
}

KeyCode withShift(KeyCode key) {
  const ModifiedKey* modified = findModifiedKey(key);
  return modified ? modified->shift : key;
}

KeyCode withCtrl(KeyCode key) {
  if (const ModifiedKey* modified = findModifiedKey(key)) return modified->ctrl;
  const char c = printableCharacter(key);
  return std::isalpha(static_cast<unsigned char>(c)) ? ctrlKey(c) : key;
}

// Alt-digits are the function keys (the fallback scheme); the other keys of
// the top row give the PC's Alt codes 0x7800 to 0x8300.
KeyCode withAlt(KeyCode key) {
  if (const ModifiedKey* modified = findModifiedKey(key)) return modified->alt;
  const char c = printableCharacter(key);
  if (c == 0 || c == ' ') return key;
  if (c >= '0' && c <= '9') return functionKeyForDigit(key);
  return altKey(c);
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
KeyCode withModifiers(KeyCode key, int parameter) {
  if (key == 0) return 0;
  const int bits = parameter - 1;
  if (bits & (2 | 8)) return withAlt(key);
  if (bits & 4) return withCtrl(key);
  if (bits & 1) return withShift(key);
  return key;
}

// ---- Bytes to keys --------------------------------------------------------

constexpr char Escape = '\x1b';
constexpr std::size_t MaxSequenceLength = 32;

enum class Outcome { Key, Characters, Swallowed, Incomplete };

using ButtonReport = KeyDecoder::ButtonReport;

struct Parsed {
  Outcome outcome;
  std::size_t length = 0;
  KeyCode key = 0;
  ButtonReport mouse{};     // when key is Key::Mouse
  std::string characters;  // Outcome::Characters: code page 437 bytes, one key each
};

Parsed keyOf(std::size_t length, KeyCode key) { return {Outcome::Key, length, key, {}, {}}; }
Parsed mouseOf(std::size_t length, ButtonReport report) { return {Outcome::Key, length, Key::Mouse, report, {}}; }
Parsed swallowed(std::size_t length) { return {Outcome::Swallowed, length, 0, {}, {}}; }
Parsed incomplete() { return {Outcome::Incomplete, 0, 0, {}, {}}; }

bool isParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// A sequence cut off by the end of the input: wait for more, unless the
// deadline passed or the sequence grew beyond reason.
Parsed unfinished(std::size_t length, bool deadlinePassed) {
  return deadlinePassed || length > MaxSequenceLength ? swallowed(length) : incomplete();
}

// The numbers of a parameter string like "1;5"; empty for private forms
// (mouse reports and the like) that no key uses.
std::optional<std::vector<int>> parseParameters(std::string_view text) {
  std::vector<int> numbers{0};
  bool seenDigit = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
      seenDigit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit && numbers.size() == 1) numbers.clear();
  return numbers;
}

int parameterOr(const std::vector<int>& numbers, std::size_t index, int fallback) {
  return index < numbers.size() && numbers[index] != 0 ? numbers[index] : fallback;
}

KeyCode cursorKeyForFinal(char final) {
  switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return 0;
  }
}

// rxvt's lower-case forms: Shift-arrows after ESC [, Ctrl-arrows after ESC O.
KeyCode rxvtArrowForFinal(char final) {
  switch (final) {
    case 'a': return Key::Up;
    case 'b': return Key::Down;
    case 'c': return Key::Right;
    case 'd': return Key::Left;
    default: return 0;
  }
}

// The numbers of ESC [ n ~ (VT220 style, as xterm, rxvt, screen and the
// Linux console send them).
KeyCode tildeKey(int number) {
  switch (number) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 4: case 8: return Key::End;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return functionKeys[number - 11];
    case 17: case 18: case 19: case 20: case 21: return functionKeys[number - 12];
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return 0;
  }
}

constexpr int ShiftParameter = 2, CtrlParameter = 5, CtrlShiftParameter = 6;

KeyCode csiKey(std::string_view parameterText, char final) {
  const auto numbers = parseParameters(parameterText);
  if (!numbers) return 0;
  const int modifiers = parameterOr(*numbers, 1, 1);
  if (KeyCode key = cursorKeyForFinal(final)) return withModifiers(key, modifiers);
  if (KeyCode key = rxvtArrowForFinal(final)) return key;  // Shift changes no cursor key
  const KeyCode numbered = tildeKey(parameterOr(*numbers, 0, 0));
  switch (final) {
    case 'Z': return Key::ShiftTab;
    case '~': return withModifiers(numbered, modifiers);
    case '^': return withModifiers(numbered, CtrlParameter);
    case '$': return withModifiers(numbered, ShiftParameter);
    case '@': return withModifiers(numbered, CtrlShiftParameter);
    default: return 0;
  }
}

KeyCode ss3Key(std::string_view parameterText, char final) {
  const auto numbers = parseParameters(parameterText);
  if (!numbers) return 0;
  const int modifiers = numbers->empty() ? 1 : parameterOr(*numbers, numbers->size() - 1, 1);
  if (KeyCode key = cursorKeyForFinal(final)) return withModifiers(key, modifiers);
  if (KeyCode key = rxvtArrowForFinal(final)) return withCtrl(key);
  for (const KeypadKey& keypad : keypadKeys) {
    if (keypad.final == final) return keypad.key;
  }
  return 0;
}

Parsed parseKey(std::string_view bytes, bool deadlinePassed);

// ---- Mouse reports ----------------------------------------------------------

// The SGR form's parameters "<b;x;y", its final M for a press and m for a
// release; the cells count from 1.
std::optional<ButtonReport> sgrMouseReport(std::string_view parameterText, char final) {
  if (!parameterText.starts_with('<') || (final != 'M' && final != 'm')) return std::nullopt;
  const auto numbers = parseParameters(parameterText.substr(1));
  if (!numbers || numbers->size() != 3) return ButtonReport{-1, 0, 0, false};
  return ButtonReport{(*numbers)[0], (*numbers)[1] - 1, (*numbers)[2] - 1, final == 'M'};
}

// ESC [ M and three bytes, each 32 more than its number (the cells count
// from 1): what a terminal without the SGR form sends. Button 3 is a release.
Parsed parseX10Mouse(std::string_view bytes, bool deadlinePassed) {
  constexpr std::size_t length = 6;
  if (bytes.size() < length) return unfinished(bytes.size(), deadlinePassed);
  auto number = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]) - 32; };
  return mouseOf(length, {number(3), number(4) - 1, number(5) - 1, (number(3) & 3) != 3});
}

// ESC [ ... : a control sequence. Besides the standard form this takes the
// Linux console's F1-F5 (ESC [ [ A..E), rxvt's '$' ending and the mouse
// reports.
Parsed parseCsi(std::string_view bytes, bool deadlinePassed) {
  constexpr std::size_t start = 2;
  if (bytes.size() == start) return deadlinePassed ? keyOf(2, withAlt(characterKey('['))) : incomplete();
  if (bytes[start] == '[') {
    if (bytes.size() == start + 1) return unfinished(start + 1, deadlinePassed);
    const char final = bytes[start + 1];
    if (final < 'A' || final > 'E') return swallowed(start + 2);
    return keyOf(start + 2, functionKeys[final - 'A']);
  }
  if (bytes[start] == 'M') return parseX10Mouse(bytes, deadlinePassed);
  std::size_t end = start;
  while (end < bytes.size() && isParameterByte(bytes[end])) ++end;
  if (end < bytes.size() && bytes[end] != '$') {
    while (end < bytes.size() && isIntermediateByte(bytes[end])) ++end;
  }
  if (end == bytes.size()) return unfinished(end, deadlinePassed);
  const char final = bytes[end];
  if (!isFinalByte(final) && final != '$') return swallowed(end);
  const std::string_view parameters = bytes.substr(start, end - start);
  if (const auto mouse = sgrMouseReport(parameters, final)) return mouseOf(end + 1, *mouse);
  const KeyCode key = csiKey(parameters, final);
  return key ? keyOf(end + 1, key) : swallowed(end + 1);
}

// ESC O ... : cursor and function keys in application mode, rxvt's
// Ctrl-arrows, the keypad, and old xterm's modified forms (ESC O 5 P).
Parsed parseSs3(std::string_view bytes, bool deadlinePassed) {
  constexpr std::size_t start = 2;
  if (bytes.size() == start) return deadlinePassed ? keyOf(2, withAlt(characterKey('O'))) : incomplete();
  std::size_t end = start;
  while (end < bytes.size() && isParameterByte(bytes[end])) ++end;
  if (end == bytes.size()) return unfinished(end, deadlinePassed);
  const char final = bytes[end];
  if (!isFinalByte(final)) return swallowed(end);
  const KeyCode key = ss3Key(bytes.substr(start, end - start), final);
  return key ? keyOf(end + 1, key) : swallowed(end + 1);
}

// The key after an ESC prefix, with Alt added.
Parsed withAltPrefix(Parsed inner) {
  if (inner.outcome == Outcome::Incomplete) return inner;
  ++inner.length;
  if (inner.outcome == Outcome::Key) inner.key = withAlt(inner.key);
  return inner;
}

Parsed parseEscape(std::string_view bytes, bool deadlinePassed) {
  if (bytes.size() == 1) return deadlinePassed ? keyOf(1, Key::Esc) : incomplete();
  switch (bytes[1]) {
    case '[': return parseCsi(bytes, deadlinePassed);
    case 'O': return parseSs3(bytes, deadlinePassed);
    case Escape:
      // ESC ESC [ ... is rxvt's Alt with a cursor or function key; any
      // other ESC ESC is Esc pressed twice.
      if (bytes.size() == 2) return deadlinePassed ? keyOf(1, Key::Esc) : incomplete();
      if (bytes[2] != '[' && bytes[2] != 'O') return keyOf(1, Key::Esc);
      return withAltPrefix(parseEscape(bytes.substr(1), deadlinePassed));
    default:
      return withAltPrefix(parseKey(bytes.substr(1), deadlinePassed));
  }
}

KeyCode controlKey(std::uint8_t byte) {
  switch (byte) {
    case '\t': return Key::Tab;
    case '\r': case '\n': return Key::Enter;
    case 0x7F: return Key::Backspace;
    default: break;
  }
  return ctrlKey(static_cast<char>(byte | 0x40));
}

// The key of a character of code page 437: a printable ASCII one as its
// key of a US keyboard, any other one as the character alone.
KeyCode typedKey(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte >= 0x20 && byte < 0x7F ? characterKey(c) : byte;
}

// A combining accent (U+0300 to U+036F) starts with 0xCC or 0xCD.
bool startsCombiningMark(std::string_view bytes) {
  return !bytes.empty() && (static_cast<std::uint8_t>(bytes[0]) == 0xCC || static_cast<std::uint8_t>(bytes[0]) == 0xCD);
}

// Typed text: a character and the combining accents after it (as a paste
// of decomposed text brings them), in code page 437, each character that
// it lacks in its nearest form. One that has none, or only a control
// symbol, is Key::UntypableCharacter.
Parsed parseText(std::string_view bytes, bool deadlinePassed) {
  std::size_t length = 0;
  do {
    const std::size_t size = platform::utf8Length(static_cast<std::uint8_t>(bytes[length]));
    if (size == 0) return swallowed(length + 1);
    if (length + size > bytes.size()) return unfinished(bytes.size(), deadlinePassed);
    if (platform::decodeUtf8(bytes.substr(length, size)).length == 0) return swallowed(length + size);
    length += size;
  } while (startsCombiningMark(bytes.substr(length)));
  std::string characters;
  const platform::Cp437Text text =
      platform::toCp437(bytes.substr(0, length), platform::LackedCharacters::NearestForm, characters);
  const bool symbol = std::any_of(characters.begin(), characters.end(),
                                  [](char c) { return static_cast<std::uint8_t>(c) < 0x20; });
  if (text.fault || symbol || characters.empty()) {
    platform::typedText.lastUntypable = platform::decodeUtf8(bytes).codePoint;
    return keyOf(length, Key::UntypableCharacter);
  }
  if (characters.size() == 1) return keyOf(length, typedKey(characters[0]));
  return {Outcome::Characters, length, 0, {}, std::move(characters)};
}

Parsed parseKey(std::string_view bytes, bool deadlinePassed) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == Escape) return parseEscape(bytes, deadlinePassed);
  if (first < 0x20 || first == 0x7F) return keyOf(1, controlKey(first));
  if (first < 0x80 && !startsCombiningMark(bytes.substr(1))) return keyOf(1, characterKey(static_cast<char>(first)));
  return parseText(bytes, deadlinePassed);
}

constexpr std::array<FallbackEntry, 5> fallbackEntries = {{
    {"Alt-1 ... Alt-0", "F1 ... F10"},
    {"Ctrl-] 1 ... 0", "F1 ... F10"},
    {"Ctrl-] a KEY", "Alt-KEY: Ctrl-] a 9 is Alt-F9, Ctrl-] a 0 is Alt-F10", 'a', AfterPrefix::AltOfNextKey},
    {"Ctrl-] c KEY", "Ctrl-KEY: Ctrl-] c PgUp is Ctrl-PgUp; PgDn, Home, End too", 'c',
     AfterPrefix::CtrlOfNextKey},
    {"Ctrl-] p", "Ctrl-PrtSc (print the screen)", 'p', AfterPrefix::GivesKey, Key::CtrlPrtSc},
}};

constexpr std::string_view FallbackNote = "Most terminals send Ctrl-] for Ctrl-5 too.";
constexpr std::size_t FallbackTypedWidth = 18;

// The entry a key after the prefix picks; nullptr for the other keys.
const FallbackEntry* entryAfterPrefix(KeyCode key) {
  for (const FallbackEntry& entry : fallbackEntries) {
    if (entry.letter != 0 && isKey(key, entry.letter)) return &entry;
  }
  return nullptr;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
  flush(nowMs);  // an ESC left waiting too long is Esc, not an Alt prefix
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastInputMs_ = nowMs;
  decodePending(false);
}

void KeyDecoder::flush(std::int64_t nowMs) {
  const auto deadline = nextDeadline();
  if (deadline && nowMs >= *deadline) decodePending(true);
}

std::optional<std::int64_t> KeyDecoder::nextDeadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastInputMs_ + EscapeTimeoutMs;
}

KeyCode KeyDecoder::pop() {
  if (keys_.empty()) return 0;
  const KeyCode key = keys_.front();
  keys_.pop_front();
  if (key == Key::Mouse) {
    lastMouse_ = mice_.front();
    mice_.pop_front();
  }
  return key;
}

void KeyDecoder::decodePending(bool deadlinePassed) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const Parsed parsed = parseKey(std::string_view(pending_).substr(done), deadlinePassed);
    if (parsed.outcome == Outcome::Incomplete) break;
    if (parsed.outcome == Outcome::Key) {
      if (parsed.key == Key::Mouse) {
        deliverMouse(parsed.mouse);
      } else {
        deliver(parsed.key);
      }
    }
    for (const char c : parsed.characters) deliver(typedKey(c));
    done += parsed.length;
  }
  pending_.erase(0, done);
}

namespace {

constexpr int ModifierBits = 4 | 8 | 16;  // Shift, Meta, Ctrl: they change no action
constexpr int MotionBit = 32;
constexpr int LeftButton = 0, WheelUpButton = 64, WheelDownButton = 65;

}  // namespace

// A press of the left button or a wheel turn on a cell of the terminal;
// nothing else the mouse does.
void KeyDecoder::deliverMouse(const ButtonReport& report) {
  if (!report.pressed || (report.button & MotionBit) || report.column < 0 || report.row < 0) return;
  MouseReport mouse{MouseAction::Click, report.column, report.row};
  switch (report.button & ~ModifierBits) {
    case LeftButton: {
      const bool second = lastClick_ && lastClick_->column == report.column && lastClick_->row == report.row &&
                          lastInputMs_ - lastClick_->atMs <= DoubleClickMs;
      mouse.action = second ? MouseAction::DoubleClick : MouseAction::Click;
      lastClick_ = second ? std::nullopt : std::optional<Press>({report.column, report.row, lastInputMs_});
      break;
    }
    case WheelUpButton: mouse.action = MouseAction::WheelUp; break;
    case WheelDownButton: mouse.action = MouseAction::WheelDown; break;
    default: return;
  }
  keys_.push_back(Key::Mouse);
  mice_.push_back(mouse);
}

void KeyDecoder::deliver(KeyCode key) {
  switch (prefix_) {
    case Prefix::None:
      if (key == FallbackPrefixKey) {
        prefix_ = Prefix::Armed;
      } else {
        keys_.push_back(key);
      }
      return;
    case Prefix::Armed:
      deliverArmed(key);
      return;
    case Prefix::Alt:
      prefix_ = Prefix::None;
      keys_.push_back(withAlt(functionKeyForDigit(key)));
      return;
    case Prefix::Ctrl:
      prefix_ = Prefix::None;
      keys_.push_back(withCtrl(functionKeyForDigit(key)));
      return;
  }
}

void KeyDecoder::deliverArmed(KeyCode key) {
  prefix_ = Prefix::None;
  const FallbackEntry* entry = entryAfterPrefix(key);
  switch (entry ? entry->effect : AfterPrefix::None) {
    case AfterPrefix::AltOfNextKey:
      prefix_ = Prefix::Alt;
      return;
    case AfterPrefix::CtrlOfNextKey:
      prefix_ = Prefix::Ctrl;
      return;
    case AfterPrefix::GivesKey:
      keys_.push_back(entry->key);
      return;
    case AfterPrefix::None:
      break;
  }
  keys_.push_back(functionKeyForDigit(key));
}

std::span<const FallbackEntry> fallbackScheme() { return fallbackEntries; }

std::vector<std::string> fallbackKeyHelp() {
  std::vector<std::string> lines;
  for (const FallbackEntry& entry : fallbackEntries) {
    std::string line(entry.typed);
    line.resize(std::max(line.size() + 1, FallbackTypedWidth), ' ');
    lines.push_back(line + std::string(entry.gives));
  }
  lines.emplace_back(FallbackNote);
  return lines;
}

namespace {

std::string characterKeyName(KeyCode key) {
  if (const char c = printableCharacter(key)) return std::string(1, c);
  const auto character = static_cast<std::uint8_t>(key & 0xFF);
  if (key >> 8 == 0 && character >= 0x7F) return std::string(cp437Glyph(character));
  return {};
}

}  // namespace

std::string keyName(KeyCode key) {
  if (const std::string_view name = nameOfKey(key); !name.empty()) return std::string(name);
  if (key == Key::UntypableCharacter) return "a character the cards cannot hold";
  return characterKeyName(key);
}

}  // namespace platform::terminal
