/*
 * Feeds raw terminal input to the key decoder and compares the key codes that come out. Bytes go
 * in through feed with a time, flush settles what is still open once its deadline has passed, and
 * pop hands over keys in order until it returns 0. A table of byte strings runs twice, whole and
 * one byte at a time, because a read may split a sequence at any point. Mouse reports take the
 * same path, with lastMouse giving the details of the key just popped. The remaining tests cover
 * the timing of Esc and double clicks, and the table of key names.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform::terminal {
namespace {

using namespace std::literals;
using Keys = std::vector<KeyCode>;

constexpr std::int64_t Later = 1000;  // well past any escape deadline

// A key code of 0 means the queue is empty, so no real key may have that code; ctrl-@ arrives as
// 0x0300.
Keys drain(KeyDecoder& decoder) {
  Keys keys;
  while (KeyCode key = decoder.pop()) keys.push_back(key);
  return keys;
}

Keys decodeWhole(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, 0);
  // Needed for input that stops in the middle: a lone ESC gives 0x011B only once its deadline has
  // passed.
  decoder.flush(Later);
  return drain(decoder);
}

Keys decodeByteByByte(std::string_view bytes) {
  KeyDecoder decoder;
  // Byte i arrives at time i, so the gaps are 1 ms, too short for an ESC to be taken for the Esc
  // key.
  for (std::size_t i = 0; i < bytes.size(); ++i) decoder.feed(bytes.substr(i, 1), static_cast<std::int64_t>(i));
  decoder.flush(Later);
  return drain(decoder);
}

struct Case {
  const char* what;
  // The sv suffix keeps the length, so a NUL byte is input too. Some literals are split, as in
  // "\x1b" "d", because a hex escape takes in every hex digit that follows it and would swallow
  // the letter.
  std::string_view bytes;
  // In the order popped; empty when the input must vanish without a key.
  Keys keys;
};

// Failure messages and test listings name a case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// A code holds the scan code in its high byte and the character in its low byte: q is 0x1071, scan
// code 0x10 and 0x71. Keys without a character have 0 there, such as 0x4800 for up. In the xterm
// forms the number after the semicolon is one more than a sum of shift 1, alt 2, ctrl 4 and meta
// 8, so 5 is ctrl and 9 is meta. Byte 0x1D is the prefix of the fallback scheme: a digit after it
// is a function key, while a and c add Alt and Ctrl to the next key.
const Case cases[] = {
    // Cursor keys, normal and application mode
    {"up", "\x1b[A"sv, {0x4800}},
    {"down", "\x1b[B"sv, {0x5000}},
    {"right", "\x1b[C"sv, {0x4D00}},
    {"left", "\x1b[D"sv, {0x4B00}},
    {"up, application mode", "\x1bOA"sv, {0x4800}},
    // Home and End in every form
    {"home xterm", "\x1b[H"sv, {0x4700}},
    {"end xterm", "\x1b[F"sv, {0x4F00}},
    {"home application", "\x1bOH"sv, {0x4700}},
    {"end application", "\x1bOF"sv, {0x4F00}},
    {"home vt220", "\x1b[1~"sv, {0x4700}},
    {"end vt220", "\x1b[4~"sv, {0x4F00}},
    {"home rxvt", "\x1b[7~"sv, {0x4700}},
    {"end rxvt", "\x1b[8~"sv, {0x4F00}},
    {"ins", "\x1b[2~"sv, {0x5200}},
    {"del", "\x1b[3~"sv, {0x5300}},
    {"pgup", "\x1b[5~"sv, {0x4900}},
    {"pgdn", "\x1b[6~"sv, {0x5100}},
    // Function keys
    {"F1 ss3", "\x1bOP"sv, {0x3B00}},
    {"F4 ss3", "\x1bOS"sv, {0x3E00}},
    {"F1 rxvt", "\x1b[11~"sv, {0x3B00}},
    {"F4 rxvt", "\x1b[14~"sv, {0x3E00}},
    {"F5", "\x1b[15~"sv, {0x3F00}},
    {"F6", "\x1b[17~"sv, {0x4000}},
    {"F10", "\x1b[21~"sv, {0x4400}},
    {"F12", "\x1b[24~"sv, {0x8600}},
    {"F1 linux console", "\x1b[[A"sv, {0x3B00}},
    {"F5 linux console", "\x1b[[E"sv, {0x3F00}},
    // xterm modifier forms
    {"ctrl-home", "\x1b[1;5H"sv, {0x7700}},
    {"ctrl-end", "\x1b[1;5F"sv, {0x7500}},
    {"ctrl-end vt220", "\x1b[4;5~"sv, {0x7500}},
    {"ctrl-pgup", "\x1b[5;5~"sv, {0x8400}},
    {"ctrl-pgdn", "\x1b[6;5~"sv, {0x7600}},
    {"alt-F9", "\x1b[20;3~"sv, {0x7000}},
    {"alt-F10", "\x1b[21;3~"sv, {0x7100}},
    {"alt-F1", "\x1b[1;3P"sv, {0x6800}},
    {"shift-up", "\x1b[1;2A"sv, {0x4800}},
    {"meta-home", "\x1b[1;9H"sv, {0x9700}},
    {"ctrl-F1 old xterm", "\x1bO5P"sv, {0x5E00}},
    {"shift-tab", "\x1b[Z"sv, {0x0F00}},
    // rxvt forms
    {"ctrl-pgup rxvt", "\x1b[5^"sv, {0x8400}},
    {"ctrl-pgdn rxvt", "\x1b[6^"sv, {0x7600}},
    {"ctrl-home rxvt", "\x1b[7^"sv, {0x7700}},
    {"ctrl-end rxvt", "\x1b[8^"sv, {0x7500}},
    {"shift-ins rxvt", "\x1b[2$"sv, {0x5200}},
    {"shift-up rxvt", "\x1b[a"sv, {0x4800}},
    {"ctrl-up rxvt", "\x1bOa"sv, {0x8D00}},
    {"alt-F9 rxvt", "\x1b\x1b[20~"sv, {0x7000}},
    {"alt-pgup rxvt", "\x1b\x1b[5~"sv, {0x9900}},
    {"keypad 1 application", "\x1bOq"sv, {0x4F31}},
    // Alt as an ESC prefix
    {"alt-m", "\x1bm"sv, {0x3200}},
    {"alt-M", "\x1bM"sv, {0x3200}},
    {"alt-d", "\x1b" "d"sv, {0x2000}},
    {"alt-t", "\x1bt"sv, {0x1400}},
    {"alt-x", "\x1bx"sv, {0x2D00}},
    {"alt-backspace", "\x1b\x7f"sv, {0x0E00}},
    {"alt-enter", "\x1b\r"sv, {0x1C00}},
    {"alt-shift-1", "\x1b!"sv, {0x7800}},
    // Control bytes
    {"backspace", "\x7f"sv, {0x0E08}},
    {"ctrl-h", "\x08"sv, {0x2308}},
    {"tab", "\t"sv, {0x0F09}},
    {"enter", "\r"sv, {0x1C0D}},
    {"line feed", "\n"sv, {0x1C0D}},
    {"ctrl-@", "\0"sv, {0x0300}},
    {"ctrl-a", "\x01"sv, {0x1E01}},
    {"ctrl-d", "\x04"sv, {0x2004}},
    {"ctrl-e", "\x05"sv, {0x1205}},
    {"ctrl-f", "\x06"sv, {0x2106}},
    {"ctrl-g", "\x07"sv, {0x2207}},
    {"ctrl-l", "\x0c"sv, {0x260C}},
    {"ctrl-n", "\x0e"sv, {0x310E}},
    {"ctrl-s", "\x13"sv, {0x1F13}},
    {"ctrl-t", "\x14"sv, {0x1414}},
    {"ctrl-v", "\x16"sv, {0x2F16}},
    {"ctrl-x", "\x18"sv, {0x2D18}},
    {"ctrl-y", "\x19"sv, {0x1519}},
    {"ctrl-backslash", "\x1c"sv, {0x2B1C}},
    // Printable characters with US scan codes
    {"letters", "QqYyNn"sv, {0x1051, 0x1071, 0x1559, 0x1579, 0x314E, 0x316E}},
    {"digits", "130"sv, {0x0231, 0x0433, 0x0B30}},
    {"punctuation", " !/[~\\:"sv, {0x3920, 0x0221, 0x352F, 0x1A5B, 0x297E, 0x2B5C, 0x273A}},
    // UTF-8
    {"e acute", "\xC3\xA9"sv, {0x0082}},
    {"box line", "\xE2\x94\x82"sv, {0x00B3}},
    {"sharp s", "\xC3\x9F"sv, {0x00E1}},
    {"house", "\xE2\x8C\x82"sv, {0x007F}},
    // What the code page lacks comes in its nearest form; what has none,
    // or would be a control byte, is the untypable key, for its notice.
    {"euro, as its letters", "\xE2\x82\xAC"sv, {0x1245, 0x1655, 0x1352}},
    {"L with stroke", "\xC5\x81\xC3\xB3"sv, {0x264C, 0x00A2}},
    {"Cyrillic", "\xD0\x9F"sv, {0x1950}},
    {"emoji has no nearest form", "\xF0\x9F\x98\x80"sv, {0xFFFF}},
    {"smiley stands for a control byte", "\xE2\x98\xBA"sv, {0xFFFF}},
    {"overlong slash", "\xC0\xAF" "a"sv, {0x1E61}},
    {"stray continuation byte", "\x80" "a"sv, {0x1E61}},
    {"alt with a UTF-8 character", "\x1b\xC3\xA9"sv, {0x0082}},
    // Unknown sequences vanish whole
    {"unknown tilde number", "\x1b[99~" "a"sv, {0x1E61}},
    {"mouse report amid keys", "b\x1b[<0;10;5M" "a"sv, {0x3062, Key::Mouse, 0x1E61}},
    {"mouse release vanishes", "\x1b[<0;10;5m" "a"sv, {0x1E61}},
    {"old mouse form amid keys", "\x1b[M !!" "a"sv, {Key::Mouse, 0x1E61}},
    {"mouse report with the prefix armed", "\x1d\x1b[<0;1;1M" "5"sv, {Key::Mouse, 0x3F00}},
    {"device attributes", "\x1b[?1;2c"sv, {}},
    {"unknown ss3", "\x1bOz" "a"sv, {0x1E61}},
    {"sequence broken by a control byte", "\x1b[1\r"sv, {0x1C0D}},
    // Esc
    {"lone esc", "\x1b"sv, {0x011B}},
    {"esc twice", "\x1b\x1b"sv, {0x011B, 0x011B}},
    {"esc esc letter", "\x1b\x1b" "a"sv, {0x011B, 0x1E00}},
    // Fallback scheme
    {"alt-1 is F1", "\x1b" "1"sv, {0x3B00}},
    {"alt-0 is F10", "\x1b" "0"sv, {0x4400}},
    {"prefix digit", "\x1d" "5"sv, {0x3F00}},
    {"prefix a 9", "\x1d" "a9"sv, {0x7000}},
    {"prefix a F9", "\x1d" "a\x1b[20~"sv, {0x7000}},
    {"prefix a alt-9", "\x1d" "a\x1b" "9"sv, {0x7000}},
    {"prefix a 0", "\x1d" "a0"sv, {0x7100}},
    {"prefix a m", "\x1d" "am"sv, {0x3200}},
    {"prefix c pgup", "\x1d" "c\x1b[5~"sv, {0x8400}},
    {"prefix c pgdn", "\x1d" "C\x1b[6~"sv, {0x7600}},
    {"prefix c home", "\x1d" "c\x1b[H"sv, {0x7700}},
    {"prefix c end", "\x1d" "c\x1b[F"sv, {0x7500}},
    {"prefix p", "\x1d" "p"sv, {0x7200}},
    {"prefix other key", "\x1d" "q"sv, {0x1071}},
    {"prefix esc", "\x1d\x1b"sv, {0x011B}},
};

// Carries a table entry to both tests below and holds no state, so each test starts with a new
// decoder.
class TerminalKeyDecoderCases : public testing::TestWithParam<Case> {};

TEST_P(TerminalKeyDecoderCases, DecodesInOneRead) {
  EXPECT_EQ(decodeWhole(GetParam().bytes), GetParam().keys);
}

// Must give the same keys as one read: between bytes the decoder has to keep an unfinished
// sequence, or part of a UTF-8 character, without giving out a key early.
TEST_P(TerminalKeyDecoderCases, DecodesByteByByte) {
  EXPECT_EQ(decodeByteByByte(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(TerminalTables, TerminalKeyDecoderCases, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // GoogleTest takes only letters, digits and underscores in a name, so
                           // other characters become underscores, and the index keeps apart labels
                           // that end up alike. "up, application mode" is entry 4 and becomes
                           // up__application_mode_4.
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) {
                             // isalnum is undefined for negative values other than EOF, hence the
                             // cast.
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name + "_" + std::to_string(info.index);
                         });

// Mouse reports: SGR (the cells count from 1) and the older form (each
// byte 32 more than its number), as actions on cells counted from 0.
struct MouseCase {
  const char* what;
  std::string_view bytes;
  // One for each press or wheel turn that counts; releases, drags and the other buttons leave it
  // empty.
  std::vector<MouseReport> reports;
};

void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.what; }

using enum MouseAction;

// In the SGR form a final M is a press and m a release. 81 is 64 + 16 + 1: a wheel turn, ctrl
// held, downwards; its cell 132;43 becomes 131, 42. In the older form a*+ is 97, 42 and 43, which
// less 32 are 65, 10 and 11: wheel down on cell 9, 10. A third quick press counts as a new Click,
// and a wheel turn between two presses does not part them.
const MouseCase mouseCases[] = {
    {"left press", "\x1b[<0;10;5M"sv, {{Click, 9, 4}}},
    {"left release", "\x1b[<0;10;5m"sv, {}},
    {"wheel up", "\x1b[<64;1;1M"sv, {{WheelUp, 0, 0}}},
    {"wheel down with ctrl", "\x1b[<81;132;43M"sv, {{WheelDown, 131, 42}}},
    {"shift and press", "\x1b[<4;3;2M"sv, {{Click, 2, 1}}},
    {"middle button", "\x1b[<1;3;2M"sv, {}},
    {"right button", "\x1b[<2;3;2M"sv, {}},
    {"drag", "\x1b[<32;3;2M"sv, {}},
    {"wheel left", "\x1b[<66;3;2M"sv, {}},
    {"a wide window", "\x1b[<0;300;200M"sv, {{Click, 299, 199}}},
    {"a cell 0", "\x1b[<0;0;5M"sv, {}},
    {"two numbers", "\x1b[<0;5M"sv, {}},
    {"old form press", "\x1b[M !!"sv, {{Click, 0, 0}}},
    {"old form release", "\x1b[M#!!"sv, {}},
    {"old form wheel down", "\x1b[Ma*+"sv, {{WheelDown, 9, 10}}},
    {"double click", "\x1b[<0;7;3M\x1b[<0;7;3m\x1b[<0;7;3M"sv, {{Click, 6, 2}, {DoubleClick, 6, 2}}},
    {"triple click", "\x1b[<0;7;3M\x1b[<0;7;3M\x1b[<0;7;3M"sv, {{Click, 6, 2}, {DoubleClick, 6, 2}, {Click, 6, 2}}},
    {"two cells", "\x1b[<0;7;3M\x1b[<0;8;3M"sv, {{Click, 6, 2}, {Click, 7, 2}}},
    {"a wheel turn between", "\x1b[<0;7;3M\x1b[<65;7;3M\x1b[<0;7;3M"sv,
     {{Click, 6, 2}, {WheelDown, 6, 2}, {DoubleClick, 6, 2}}},
};

// Expects mouse keys only. The report is fetched right after its pop, since lastMouse goes with
// the key just taken and the next pop moves on to the next report.
std::vector<MouseReport> mouseReports(KeyDecoder& decoder) {
  std::vector<MouseReport> reports;
  while (KeyCode key = decoder.pop()) {
    EXPECT_EQ(key, Key::Mouse);
    reports.push_back(decoder.lastMouse());
  }
  return reports;
}

class TerminalMouseCases : public testing::TestWithParam<MouseCase> {};

TEST_P(TerminalMouseCases, DecodesInOneReadAndByteByByte) {
  KeyDecoder whole;
  // No flush follows: a complete report must come out without waiting for a deadline.
  whole.feed(GetParam().bytes, 0);
  EXPECT_EQ(mouseReports(whole), GetParam().reports);
  KeyDecoder split;
  // All bytes carry time 0, so the presses of a double click stay close together however the input
  // is split.
  for (std::size_t i = 0; i < GetParam().bytes.size(); ++i) split.feed(GetParam().bytes.substr(i, 1), 0);
  split.flush(Later);
  EXPECT_EQ(mouseReports(split), GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(TerminalTables, TerminalMouseCases, testing::ValuesIn(mouseCases),
                         [](const testing::TestParamInfo<MouseCase>& info) {
                           // No index is added here, so the labels in mouseCases must stay
                           // distinct once their spaces are underscores.
                           std::string name;
                           for (const char* c = info.param.what; *c; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST(TerminalKeyDecoder, SecondPressAfterTheDoubleClickTimeIsAClick) {
  KeyDecoder decoder;
  decoder.feed("\x1b[<0;7;3M", 0);
  // This press is 1 ms too late and counts as a first press again; the next one, 1 ms after it,
  // makes the pair. The time therefore runs from the latest single click.
  decoder.feed("\x1b[<0;7;3M", KeyDecoder::DoubleClickMs + 1);
  decoder.feed("\x1b[<0;7;3M", KeyDecoder::DoubleClickMs + 2);
  EXPECT_EQ(mouseReports(decoder), (std::vector<MouseReport>{{Click, 6, 2}, {Click, 6, 2}, {DoubleClick, 6, 2}}));
}

// A paste of decomposed text: the letter and its accent in one read are
// the letter the code page has.
TEST(TerminalKeyDecoder, LetterAndCombiningAccentInOneRead) {
  // CC 81 is U+0301, which joins the e before it to U+00E9, byte 0x82 with scan code 0. The x
  // after it stays a key of its own.
  EXPECT_EQ(decodeWhole("e\xCC\x81x"sv), (Keys{0x0082, 0x2D78}));
}

TEST(TerminalKeyDecoder, SeveralKeysInOneRead) {
  // Nothing separates the keys, so each sequence must end at its own final byte and leave the next
  // one untouched.
  EXPECT_EQ(decodeWhole("\x1b[Aq\x1b[5;5~\x1bOP\xC3\xA9\x1bm\r"sv),
            (Keys{0x4800, 0x1071, 0x8400, 0x3B00, 0x0082, 0x3200, 0x1C0D}));
}

TEST(TerminalKeyDecoder, LoneEscWaitsForItsDeadline) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 100);
  EXPECT_EQ(decoder.pop(), 0);
  // The deadline counts from the time given to feed. One millisecond before it flush changes
  // nothing; at the deadline itself Esc comes out, and then no deadline is left.
  ASSERT_EQ(decoder.nextDeadline(), 100 + KeyDecoder::EscapeTimeoutMs);
  decoder.flush(100 + KeyDecoder::EscapeTimeoutMs - 1);
  EXPECT_EQ(decoder.pop(), 0);
  decoder.flush(100 + KeyDecoder::EscapeTimeoutMs);
  EXPECT_EQ(decoder.pop(), 0x011B);
  EXPECT_FALSE(decoder.nextDeadline().has_value());
}

TEST(TerminalKeyDecoder, LetterSoonAfterEscIsAlt) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  decoder.feed("m", KeyDecoder::EscapeTimeoutMs - 1);
  EXPECT_EQ(drain(decoder), Keys{0x3200});
}

TEST(TerminalKeyDecoder, LetterLongAfterEscIsEscThenLetter) {
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  // No flush comes between the two feeds, so feed itself must settle the expired ESC before it
  // looks at the new byte; otherwise the result would be Alt-M.
  decoder.feed("m", KeyDecoder::EscapeTimeoutMs + 60);
  EXPECT_EQ(drain(decoder), (Keys{0x011B, 0x326D}));
}

TEST(TerminalKeyDecoder, SequenceCutOffAtItsDeadlineIsDropped) {
  KeyDecoder decoder;
  decoder.feed("\x1b[5;", 0);
  // The unfinished sequence gives no key at all, not even Esc. Had it been kept, the ~ below would
  // have ended it instead of coming out as a character.
  decoder.flush(Later);
  decoder.feed("~", Later + 1);
  EXPECT_EQ(drain(decoder), Keys{0x297E});
}

TEST(TerminalKeyDecoder, EveryDecodedKeyHasAName) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string single(1, static_cast<char>(byte));
    // Each byte is tried alone, after ESC, after the prefix with and without a or c, and as the
    // continuation of ESC [ and ESC O. The string built with length 1 keeps byte 0, which a C
    // string would lose.
    for (const std::string& bytes : {single, "\x1b" + single, "\x1d" + single, "\x1d" "a" + single,
                                     "\x1d" "c" + single, "\x1b[" + single, "\x1bO" + single}) {
      for (KeyCode key : decodeWhole(bytes)) {
        EXPECT_FALSE(keyName(key).empty()) << std::hex << "key 0x" << key << " from byte 0x" << byte;
      }
    }
  }
}

TEST(TerminalKeyDecoder, KeyNames) {
  struct Named {
    KeyCode key;
    std::string_view name;
  };
  // 0x1234 pairs the scan code of e with the character 4 and has no name. That empty result is
  // what EveryDecodedKeyHasAName looks for.
  for (const Named n : {Named{0x3B00, "F1"}, Named{0x8400, "Ctrl-PgUp"}, Named{0x7000, "Alt-F9"},
                        Named{0x3200, "Alt-M"}, Named{0x1071, "q"}, Named{0x1E01, "Ctrl-A"},
                        Named{0x7200, "Ctrl-PrtSc"}, Named{0x3920, "Space"}, Named{0x0082, "\xC3\xA9"},
                        Named{0x4F31, "Keypad 1"}, Named{0x011B, "Esc"}, Named{0x1234, ""}}) {
    EXPECT_EQ(keyName(n.key), n.name) << std::hex << n.key;
  }
}

// Test scripts look keys up by name: no name may stand for two keys, and an
// alias leaves the key's shown name alone.
TEST(KeyTable, EveryNameFindsItsKey) {
  // If two codes shared a name, keyNamed could return just one of them, and the entry of the other
  // would fail.
  for (const KeyName& key : keyNames()) EXPECT_EQ(keyNamed(key.name), key.code) << key.name;
  EXPECT_EQ(keyNamed("Keypad-Enter"), Key::KeypadEnter);
  EXPECT_EQ(keyName(Key::KeypadEnter), "Keypad Enter");
}

}  // namespace
}  // namespace platform::terminal
