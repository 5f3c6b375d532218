#include "platform/terminal/key_decoder.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/keymap.h"
#include "platform/terminal/cp437.h"

namespace platform::terminal {

namespace {

// ---- The PC's codes -------------------------------------------------------

constexpr KeyCode Up = 0x4800, Down = 0x5000, Left = 0x4B00, Right = 0x4D00;
constexpr KeyCode Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100;
constexpr KeyCode Ins = 0x5200, Del = 0x5300;
constexpr KeyCode F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00;
constexpr KeyCode F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr KeyCode F11 = 0x8500, F12 = 0x8600;
constexpr KeyCode Enter = 0x1C0D, Tab = 0x0F09, ShiftTab = 0x0F00, Backspace = 0x0E08;
constexpr KeyCode Esc = 0x011B;
constexpr KeyCode CtrlPrintScreen = 0x7200;

// A key without a character, or one whose modified forms the BIOS does not
// derive from its character, with its four forms.
struct NamedKey {
  std::string_view name;
  KeyCode plain, shift, ctrl, alt;
};

constexpr std::array<NamedKey, 26> namedKeys = {{
    {"Up", Up, Up, 0x8D00, 0x9800},
    {"Down", Down, Down, 0x9100, 0xA000},
    {"Left", Left, Left, 0x7300, 0x9B00},
    {"Right", Right, Right, 0x7400, 0x9D00},
    {"Home", Home, Home, 0x7700, 0x9700},
    {"End", End, End, 0x7500, 0x9F00},
    {"PgUp", PgUp, PgUp, 0x8400, 0x9900},
    {"PgDn", PgDn, PgDn, 0x7600, 0xA100},
    {"Ins", Ins, Ins, 0x9200, 0xA200},
    {"Del", Del, Del, 0x9300, 0xA300},
    {"F1", F1, 0x5400, 0x5E00, 0x6800},
    {"F2", F2, 0x5500, 0x5F00, 0x6900},
    {"F3", F3, 0x5600, 0x6000, 0x6A00},
    {"F4", F4, 0x5700, 0x6100, 0x6B00},
    {"F5", F5, 0x5800, 0x6200, 0x6C00},
    {"F6", F6, 0x5900, 0x6300, 0x6D00},
    {"F7", F7, 0x5A00, 0x6400, 0x6E00},
    {"F8", F8, 0x5B00, 0x6500, 0x6F00},
    {"F9", F9, 0x5C00, 0x6600, 0x7000},
    {"F10", F10, 0x5D00, 0x6700, 0x7100},
    {"F11", F11, 0x8700, 0x8900, 0x8B00},
    {"F12", F12, 0x8800, 0x8A00, 0x8C00},
    {"Enter", Enter, Enter, 0x1C0A, 0x1C00},
    {"Tab", Tab, ShiftTab, 0x9400, 0xA500},
    {"Backspace", Backspace, Backspace, 0x0E7F, 0x0E00},
    {"Esc", Esc, Esc, Esc, 0x0100},
}};

constexpr std::array<KeyCode, 10> functionKeys = {F1, F2, F3, F4, F5, F6, F7, F8, F9, F10};

KeyCode characterKey(char c) { return keyForCharacter(static_cast<std::uint8_t>(c)); }

// Alt with a key that types a character: the top row (digits, '-' and '=')
// has codes of its own, the others give their scan code alone.
KeyCode altCodeOfScan(int scan) {
  const bool topRow = scan >= 0x02 && scan <= 0x0D;
  return static_cast<KeyCode>((topRow ? scan + 0x76 : scan) << 8);
}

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

// Control bytes that are not Ctrl-letters.
struct ControlKey {
  std::uint8_t byte;
  KeyCode key;
  std::string_view name;
};

constexpr std::array<ControlKey, 5> otherControlKeys = {{
    {0x00, 0x0300, "Ctrl-@"},
    {0x1C, 0x2B1C, "Ctrl-\\"},
    {0x1D, FallbackPrefixKey, "Ctrl-]"},
    {0x1E, 0x071E, "Ctrl-^"},
    {0x1F, 0x0C1F, "Ctrl-_"},
}};

// Keypad keys as sent in the terminal's application keypad mode (ESC O x).
struct KeypadKey {
  char final;
  KeyCode key;
  std::string_view name;
};

constexpr std::array<KeypadKey, 16> keypadKeys = {{
    {'p', 0x5230, "Keypad 0"}, {'q', 0x4F31, "Keypad 1"}, {'r', 0x5032, "Keypad 2"},
    {'s', 0x5133, "Keypad 3"}, {'t', 0x4B34, "Keypad 4"}, {'u', 0x4C35, "Keypad 5"},
    {'v', 0x4D36, "Keypad 6"}, {'w', 0x4737, "Keypad 7"}, {'x', 0x4838, "Keypad 8"},
    {'y', 0x4939, "Keypad 9"}, {'n', 0x532E, "Keypad ."}, {'k', 0x4E2B, "Keypad +"},
    {'m', 0x4A2D, "Keypad -"}, {'j', 0x372A, "Keypad *"}, {'o', 0xE02F, "Keypad /"},
    {'M', 0xE00D, "Keypad Enter"},
}};

// ---- Modifiers --------------------------------------------------------------

const NamedKey* findNamedKey(KeyCode key) {
  for (const NamedKey& named : namedKeys) {
    if (named.plain == key || named.shift == key) return &named;
  }
  return nullptr;
}

KeyCode functionKeyForDigit(KeyCode key) {
  const char c = printableCharacter(key);
  if (c < '0' || c > '9') return key;
  return functionKeys[c == '0' ? 9 : c - '1'];
}

KeyCode withShift(KeyCode key) {
  const NamedKey* named = findNamedKey(key);
  return named ? named->shift : key;
}

KeyCode withCtrl(KeyCode key) {
  if (const NamedKey* named = findNamedKey(key)) return named->ctrl;
  const char c = printableCharacter(key);
  if (!std::isalpha(static_cast<unsigned char>(c))) return key;
  return static_cast<KeyCode>((key & 0xFF00) | (std::toupper(static_cast<unsigned char>(c)) - 0x40));
}

// Alt-digits are the function keys (the fallback scheme); the other keys of
// the top row give the PC's Alt codes 0x7800 to 0x8300.
KeyCode withAlt(KeyCode key) {
  if (const NamedKey* named = findNamedKey(key)) return named->alt;
  const char c = printableCharacter(key);
  if (c == 0 || c == ' ') return key;
  if (c >= '0' && c <= '9') return functionKeyForDigit(key);
  return altCodeOfScan(key >> 8);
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

enum class Outcome { Key, Swallowed, Incomplete };

struct Parsed {
  Outcome outcome;
  std::size_t length = 0;
  KeyCode key = 0;
};

Parsed keyOf(std::size_t length, KeyCode key) { return {Outcome::Key, length, key}; }
Parsed swallowed(std::size_t length) { return {Outcome::Swallowed, length}; }
Parsed incomplete() { return {Outcome::Incomplete}; }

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
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F2;
    case 'R': return F3;
    case 'S': return F4;
    default: return 0;
  }
}

// rxvt's lower-case forms: Shift-arrows after ESC [, Ctrl-arrows after ESC O.
KeyCode rxvtArrowForFinal(char final) {
  switch (final) {
    case 'a': return Up;
    case 'b': return Down;
    case 'c': return Right;
    case 'd': return Left;
    default: return 0;
  }
}

// The numbers of ESC [ n ~ (VT220 style, as xterm, rxvt, screen and the
// Linux console send them).
KeyCode tildeKey(int number) {
  switch (number) {
    case 1: case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4: case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11: case 12: case 13: case 14: case 15: return functionKeys[number - 11];
    case 17: case 18: case 19: case 20: case 21: return functionKeys[number - 12];
    case 23: return F11;
    case 24: return F12;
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
    case 'Z': return ShiftTab;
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

// ESC [ ... : a control sequence. Besides the standard form this takes the
// Linux console's F1-F5 (ESC [ [ A..E) and rxvt's '$' ending.
Parsed parseCsi(std::string_view bytes, bool deadlinePassed) {
  constexpr std::size_t start = 2;
  if (bytes.size() == start) return deadlinePassed ? keyOf(2, withAlt(characterKey('['))) : incomplete();
  if (bytes[start] == '[') {
    if (bytes.size() == start + 1) return unfinished(start + 1, deadlinePassed);
    const char final = bytes[start + 1];
    if (final < 'A' || final > 'E') return swallowed(start + 2);
    return keyOf(start + 2, functionKeys[final - 'A']);
  }
  std::size_t end = start;
  while (end < bytes.size() && isParameterByte(bytes[end])) ++end;
  if (end < bytes.size() && bytes[end] != '$') {
    while (end < bytes.size() && isIntermediateByte(bytes[end])) ++end;
  }
  if (end == bytes.size()) return unfinished(end, deadlinePassed);
  const char final = bytes[end];
  if (!isFinalByte(final) && final != '$') return swallowed(end);
  const KeyCode key = csiKey(bytes.substr(start, end - start), final);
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
  if (bytes.size() == 1) return deadlinePassed ? keyOf(1, Esc) : incomplete();
  switch (bytes[1]) {
    case '[': return parseCsi(bytes, deadlinePassed);
    case 'O': return parseSs3(bytes, deadlinePassed);
    case Escape:
      // ESC ESC [ ... is rxvt's Alt with a cursor or function key; any
      // other ESC ESC is Esc pressed twice.
      if (bytes.size() == 2) return deadlinePassed ? keyOf(1, Esc) : incomplete();
      if (bytes[2] != '[' && bytes[2] != 'O') return keyOf(1, Esc);
      return withAltPrefix(parseEscape(bytes.substr(1), deadlinePassed));
    default:
      return withAltPrefix(parseKey(bytes.substr(1), deadlinePassed));
  }
}

KeyCode controlKey(std::uint8_t byte) {
  switch (byte) {
    case '\t': return Tab;
    case '\r': case '\n': return Enter;
    case 0x7F: return Backspace;
    default: break;
  }
  for (const ControlKey& control : otherControlKeys) {
    if (control.byte == byte) return control.key;
  }
  return withCtrl(characterKey(static_cast<char>('a' + byte - 1)));
}

// A UTF-8 character; kept when code page 437 has it as a printable glyph.
Parsed parseUtf8(std::string_view bytes, bool deadlinePassed) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return swallowed(1);
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return unfinished(i, deadlinePassed);
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return swallowed(i);
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> smallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallestOfLength[length]) return swallowed(length);  // overlong
  const auto byte = unicodeToCp437(codePoint);
  if (!byte || *byte < 0x20) return swallowed(length);
  return keyOf(length, *byte);
}

Parsed parseKey(std::string_view bytes, bool deadlinePassed) {
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (first == Escape) return parseEscape(bytes, deadlinePassed);
  if (first < 0x20 || first == 0x7F) return keyOf(1, controlKey(first));
  if (first < 0x80) return keyOf(1, characterKey(static_cast<char>(first)));
  return parseUtf8(bytes, deadlinePassed);
}

constexpr std::array<std::string_view, 6> fallbackHelpLines = {
    "Alt-1 ... Alt-0   F1 ... F10",
    "Ctrl-] 1 ... 0    F1 ... F10",
    "Ctrl-] a KEY      Alt-KEY: Ctrl-] a 9 is Alt-F9, Ctrl-] a 0 is Alt-F10",
    "Ctrl-] c KEY      Ctrl-KEY: Ctrl-] c PgUp is Ctrl-PgUp; PgDn, Home, End too",
    "Ctrl-] p          Ctrl-PrtSc (print the screen)",
    "Most terminals send Ctrl-] for Ctrl-5 too.",
};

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
  return key;
}

void KeyDecoder::decodePending(bool deadlinePassed) {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const Parsed parsed = parseKey(std::string_view(pending_).substr(done), deadlinePassed);
    if (parsed.outcome == Outcome::Incomplete) break;
    if (parsed.outcome == Outcome::Key) deliver(parsed.key);
    done += parsed.length;
  }
  pending_.erase(0, done);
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
  if (isKey(key, 'a')) {
    prefix_ = Prefix::Alt;
  } else if (isKey(key, 'c')) {
    prefix_ = Prefix::Ctrl;
  } else if (isKey(key, 'p')) {
    keys_.push_back(CtrlPrintScreen);
  } else {
    keys_.push_back(functionKeyForDigit(key));
  }
}

std::span<const std::string_view> fallbackKeyHelp() { return fallbackHelpLines; }

namespace {

std::string namedKeyName(KeyCode key) {
  for (const NamedKey& named : namedKeys) {
    if (key == named.plain) return std::string(named.name);
    if (key == named.shift) return "Shift-" + std::string(named.name);
    if (key == named.ctrl) return "Ctrl-" + std::string(named.name);
    if (key == named.alt) return "Alt-" + std::string(named.name);
  }
  return {};
}

std::string controlKeyName(KeyCode key) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    if (withCtrl(characterKey(letter)) == key) {
      return std::string("Ctrl-") + static_cast<char>(std::toupper(letter));
    }
  }
  return {};
}

std::string altKeyName(KeyCode key) {
  constexpr std::string_view unshiftedKeys = "abcdefghijklmnopqrstuvwxyz1234567890-=`[]\\;',./";
  for (char c : unshiftedKeys) {
    if (altCodeOfScan(scanCodeOf(c)) == key) {
      return std::string("Alt-") + static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  return {};
}

std::string characterKeyName(KeyCode key) {
  if (const char c = printableCharacter(key)) return c == ' ' ? "Space" : std::string(1, c);
  const auto character = static_cast<std::uint8_t>(key & 0xFF);
  if (key >> 8 == 0 && character >= 0x7F) return std::string(cp437Glyph(character));
  return {};
}

}  // namespace

std::string keyName(KeyCode key) {
  if (key == CtrlPrintScreen) return "Ctrl-PrtSc";
  if (std::string name = namedKeyName(key); !name.empty()) return name;
  for (const KeypadKey& keypad : keypadKeys) {
    if (keypad.key == key) return std::string(keypad.name);
  }
  for (const ControlKey& control : otherControlKeys) {
    if (control.key == key) return std::string(control.name);
  }
  if ((key & 0xFF) == 0) return altKeyName(key);
  if ((key & 0xFF) < 0x20) return controlKeyName(key);
  return characterKeyName(key);
}

}  // namespace platform::terminal
