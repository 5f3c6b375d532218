#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/terminal/cp437.h"

namespace platform::terminal {
namespace {

// Just enough of a terminal to replay what the renderer sends: cursor
// positioning and forward moves, SGR, erase display, cursor visibility and
// UTF-8 text. Anything else, and any control character in the text, fails.
class TerminalModel {
 public:
  explicit TerminalModel(TerminalSize size = {})
      : size_(size), cells_(static_cast<std::size_t>(size.rows), std::vector<Cell>(static_cast<std::size_t>(size.columns))) {}

  struct Cell {
    char32_t glyph = U' ';
    int foreground = 39;
    int background = 49;
    bool bold = false;
    bool reverse = false;
  };

  void apply(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        i = applySequence(bytes, i);
      } else {
        i = applyText(bytes, i);
      }
    }
  }

  const Cell& cell(int column, int row) const { return cells_[row][column]; }
  TerminalSize size() const { return size_; }
  int column = 0;
  int row = 0;
  bool cursorVisible = true;

 private:
  std::size_t applySequence(const std::string& bytes, std::size_t start) {
    EXPECT_LT(start + 1, bytes.size());
    EXPECT_EQ(bytes[start + 1], '[') << "only control sequences are sent";
    std::size_t end = start + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == '?')) ++end;
    const std::string parameters = bytes.substr(start + 2, end - start - 2);
    const char final = bytes[end];
    std::vector<int> numbers;
    std::size_t from = parameters.starts_with("?") ? 1 : 0;
    while (from < parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      numbers.push_back(std::stoi(parameters.substr(from, semicolon - from)));
      from = semicolon + 1;
    }
    auto number = [&](std::size_t index, int fallback) {
      return index < numbers.size() ? numbers[index] : fallback;
    };
    switch (final) {
      case 'H': row = number(0, 1) - 1; column = number(1, 1) - 1; pendingWrap_ = false; break;
      case 'C': column += number(0, 1); EXPECT_FALSE(pendingWrap_); break;
      case 'm': applySgr(numbers); break;
      case 'J': EXPECT_EQ(number(0, 0), 2); for (auto& line : cells_) std::fill(line.begin(), line.end(), Cell{}); break;
      case 'h': case 'l': EXPECT_EQ(parameters, "?25"); cursorVisible = final == 'h'; break;
      default: ADD_FAILURE() << "unexpected sequence final " << final;
    }
    return end + 1;
  }

  void applySgr(const std::vector<int>& numbers) {
    for (int n : numbers) {
      if (n == 0) {
        pen_ = Cell{};
      } else if (n == 1) {
        pen_.bold = true;
      } else if (n == 7) {
        pen_.reverse = true;
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        pen_.foreground = n;
      } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
        pen_.background = n;
      } else {
        ADD_FAILURE() << "unexpected SGR " << n;
      }
    }
  }

  std::size_t applyText(const std::string& bytes, std::size_t start) {
    const auto lead = static_cast<std::uint8_t>(bytes[start]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t glyph = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) glyph = glyph << 6 | (bytes[start + i] & 0x3F);
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "control character " << unsigned(glyph);
    EXPECT_FALSE(pendingWrap_) << "text written past the last column";
    const bool inside = row >= 0 && row < size_.rows && column >= 0 && column < size_.columns;
    EXPECT_TRUE(inside);
    if (inside) {
      Cell written = pen_;
      written.glyph = glyph;
      cells_[row][column] = written;
    }
    if (column + 1 == size_.columns) {
      pendingWrap_ = true;
    } else {
      ++column;
    }
    return start + length;
  }

  TerminalSize size_;
  std::vector<std::vector<Cell>> cells_;
  Cell pen_;
  bool pendingWrap_ = false;
};

constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};

struct ExpectedCell {
  char32_t glyph;
  int foreground, background;
  bool bold, reverse;
  bool operator==(const ExpectedCell&) const = default;
};

ExpectedCell expectedCell(std::uint8_t character, std::uint8_t attribute, bool monochrome) {
  if (monochrome) {
    return {cp437ToUnicode(character), 39, 49, (attribute & 15) == 15, (attribute >> 4) != 0};
  }
  const int fg = attribute & 15, bg = attribute >> 4;
  return {cp437ToUnicode(character), (fg < 8 ? 30 : 90) + ansi[fg & 7], (bg < 8 ? 40 : 100) + ansi[bg & 7],
          false, false};
}

// The screen sits in the middle of a larger terminal; every other cell is
// a blank on black (plain in monochrome).
void expectShows(const TerminalModel& terminal, const VideoState& screen, bool monochrome) {
  const int left = (terminal.size().columns - ScreenColumns) / 2;
  const int top = (terminal.size().rows - ScreenRows) / 2;
  for (int row = 0; row < terminal.size().rows; ++row) {
    for (int column = 0; column < terminal.size().columns; ++column) {
      const TerminalModel::Cell& cell = terminal.cell(column, row);
      const ExpectedCell shown{cell.glyph, cell.foreground, cell.background, cell.bold, cell.reverse};
      const bool onScreen = column >= left && column < left + ScreenColumns && row >= top && row < top + ScreenRows;
      const int offset = onScreen ? cellOffset(column - left, row - top) : 0;
      const ExpectedCell expected = onScreen ? expectedCell(screen.memory[offset], screen.memory[offset + 1], monochrome)
                                             : expectedCell(' ', 0x07, monochrome);
      ASSERT_TRUE(shown == expected) << "terminal cell " << column << "," << row;
    }
  }
  const bool visible = screen.cursorRow < ScreenRows;
  ASSERT_EQ(terminal.cursorVisible, visible);
  if (visible) {
    ASSERT_EQ(terminal.column, left + screen.cursorColumn);
    ASSERT_EQ(terminal.row, top + screen.cursorRow);
  }
}

void scribble(VideoState& screen, std::mt19937& random) {
  const int changes = std::uniform_int_distribution<int>(0, 120)(random);
  std::uniform_int_distribution<int> cell(0, ScreenRows * ScreenColumns - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < changes; ++i) {
    const int at = cell(random) * 2;
    screen.memory[at] = static_cast<std::uint8_t>(byte(random));
    if (byte(random) < 64) screen.memory[at + 1] = static_cast<std::uint8_t>(byte(random));
  }
  if (byte(random) < 128) {
    screen.cursorColumn = std::uniform_int_distribution<int>(0, ScreenColumns - 1)(random);
    screen.cursorRow = std::uniform_int_distribution<int>(0, ScreenRows)(random);
  }
}

// Random changes, frame after frame, replayed on a terminal of `size`.
void expectFramesReproduceTheScreen(TerminalSize size, bool monochrome) {
  std::mt19937 random(1988);
  VideoState screen;
  FrameRenderer renderer;
  renderer.resize(size);
  TerminalModel terminal(size);
  for (int frame = 0; frame < 200; ++frame) {
    terminal.apply(renderer.render(screen, monochrome));
    ASSERT_NO_FATAL_FAILURE(expectShows(terminal, screen, monochrome)) << "frame " << frame;
    scribble(screen, random);
  }
}

class TerminalRendererModes : public testing::TestWithParam<bool> {};

TEST_P(TerminalRendererModes, FramesReproduceTheScreen) { expectFramesReproduceTheScreen({}, GetParam()); }

TEST_P(TerminalRendererModes, ControlBytesInCellsShowAsGlyphs) {
  const bool monochrome = GetParam();
  VideoState screen;
  for (int i = 0; i < VideoBytes; i += 2) {
    const int n = (i / 2) % 33;
    screen.memory[i] = static_cast<std::uint8_t>(n == 32 ? 0x7F : n);
    screen.memory[i + 1] = static_cast<std::uint8_t>(i / 2);
  }
  FrameRenderer renderer;
  TerminalModel terminal;
  const std::string out = renderer.render(screen, monochrome);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(out[i]);
    ASSERT_TRUE(byte >= 0x20 || byte == 0x1B) << "control byte at " << i;
    ASSERT_NE(byte, 0x7F);
  }
  terminal.apply(out);
  expectShows(terminal, screen, monochrome);
}

INSTANTIATE_TEST_SUITE_P(TerminalRendering, TerminalRendererModes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Monochrome" : "Colour";
                         });

// Odd margins (one column or row more) put the extra cell right and below.
class LargeTerminals : public testing::TestWithParam<std::tuple<TerminalSize, bool>> {};

TEST_P(LargeTerminals, FramesShowTheScreenCentredInABlankMargin) {
  const auto [size, monochrome] = GetParam();
  expectFramesReproduceTheScreen(size, monochrome);
}

std::string largeTerminalName(const testing::TestParamInfo<LargeTerminals::ParamType>& info) {
  const TerminalSize size = std::get<0>(info.param);
  return std::to_string(size.columns) + "x" + std::to_string(size.rows) +
         (std::get<1>(info.param) ? "Monochrome" : "Colour");
}

INSTANTIATE_TEST_SUITE_P(TerminalRendering, LargeTerminals,
                         testing::Combine(testing::Values(TerminalSize{81, 26}, TerminalSize{100, 30},
                                                          TerminalSize{132, 43}, TerminalSize{80, 60}),
                                          testing::Bool()),
                         largeTerminalName);

TEST(TerminalRenderer, ResizeRedrawsAndTheSizeNoticeStandsInForSmallTerminals) {
  VideoState screen;
  screen.memory[cellOffset(0, 0)] = 'E';
  FrameRenderer renderer;
  const std::string atStandardSize = renderer.render(screen, false);
  renderer.resize({80, 25});
  EXPECT_EQ(renderer.render(screen, false), "") << "the same size again";

  renderer.resize({100, 30});
  TerminalModel large({100, 30});
  large.apply(renderer.render(screen, false));
  expectShows(large, screen, false);
  EXPECT_EQ(renderer.render(screen, false), "");

  renderer.resize({70, 20});
  EXPECT_TRUE(renderer.showsSizeNotice());
  EXPECT_EQ(renderer.render(screen, false), sizeNotice(70, 20));
  EXPECT_EQ(renderer.render(screen, false), "") << "the notice stays up";
  renderer.resize({60, 20});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice(60, 20));
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, false), sizeNotice(60, 20)) << "a cleared terminal gets it again";
  renderer.resize({80, 24});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice(80, 24));

  renderer.resize({80, 25});
  EXPECT_FALSE(renderer.showsSizeNotice());
  EXPECT_EQ(renderer.render(screen, false), atStandardSize) << "80 x 25 is drawn as at start-up";
}

// What reaches the terminal after an operation on a screen it already
// shows: nothing at all unless something visible changed.
TEST(TerminalRenderer, OnlyVisibleChangesAreSent) {
  struct Case {
    std::string_view name;
    void (*apply)(FrameRenderer&);
    bool changes;
    bool monochrome = false;
  };
  constexpr int Text = cellOffset(3, 4);  // 'a' in attribute 0x1F
  const Case cases[] = {
      {"another character", [](FrameRenderer&) { video.memory[Text] = 'b'; }, true},
      {"another attribute", [](FrameRenderer&) { video.memory[Text + 1] = 0x4F; }, true},
      {"the last cell", [](FrameRenderer&) { video.memory[VideoBytes - 2] = 'z'; }, true},
      {"text scrolled", [](FrameRenderer&) { scrollWindowUp(1, 0, 4, 79, 5, 0x07); }, true},
      {"cursor moved", [](FrameRenderer&) { setCursorPosition(6, 7); }, true},
      {"cursor hidden", [](FrameRenderer&) { setCursorPosition(5, HiddenCursorRow); }, true},
      {"monochrome", [](FrameRenderer&) {}, true, true},
      {"terminal resized", [](FrameRenderer& renderer) { renderer.resize({100, 30}); }, true},
      {"nothing", [](FrameRenderer&) {}, false},
      {"the same character again", [](FrameRenderer&) { video.memory[Text] = 'a'; }, false},
      {"changed and put back",
       [](FrameRenderer&) {
         video.memory[Text] = 'q';
         video.memory[Text + 1] = 0x70;
         video.memory[Text] = 'a';
         video.memory[Text + 1] = 0x1F;
       },
       false},
      {"the screen copied back", [](FrameRenderer&) { video.memory = VideoState(video).memory; }, false},
      {"blank rows scrolled", [](FrameRenderer&) { scrollWindowUp(2, 0, 10, 79, 20, 0x07); }, false},
      {"cursor set where it is", [](FrameRenderer&) { setCursorPosition(5, 7); }, false},
      {"terminal resized to its size", [](FrameRenderer& renderer) { renderer.resize({80, 25}); }, false},
  };
  for (const Case& c : cases) {
    video = VideoState{};
    video.memory[Text] = 'a';
    video.memory[Text + 1] = 0x1F;
    setCursorPosition(5, 7);
    FrameRenderer renderer;
    renderer.render(video, false);
    c.apply(renderer);
    EXPECT_EQ(renderer.render(video, c.monochrome).empty(), !c.changes) << c.name;
    EXPECT_EQ(renderer.render(video, c.monochrome), "") << c.name << ", presented twice";
  }
  video = VideoState{};
}

TEST(TerminalRenderer, HiddenCursorMovesSendNothing) {
  VideoState screen;
  screen.cursorRow = HiddenCursorRow;
  FrameRenderer renderer;
  renderer.render(screen, false);
  screen.cursorColumn = 40;
  EXPECT_EQ(renderer.render(screen, false), "");
  screen.cursorRow = 30;
  EXPECT_EQ(renderer.render(screen, false), "");
}

TEST(TerminalRenderer, UnchangedScreenSendsNothing) {
  VideoState screen;
  screen.cursorColumn = 5;
  screen.cursorRow = 7;
  FrameRenderer renderer;
  EXPECT_FALSE(renderer.render(screen, false).empty());
  EXPECT_EQ(renderer.render(screen, false), "");
}

TEST(TerminalRenderer, OneChangedCellIsOneMoveAndOneGlyph) {
  VideoState screen;
  screen.cursorRow = HiddenCursorRow;
  FrameRenderer renderer;
  renderer.render(screen, false);
  screen.memory[cellOffset(10, 5)] = 0xC4;
  EXPECT_EQ(renderer.render(screen, false), "\x1b[6;11H\xE2\x94\x80");
}

TEST(TerminalRenderer, CursorMoveAloneIsOneSequence) {
  VideoState screen;
  FrameRenderer renderer;
  renderer.render(screen, false);
  screen.cursorColumn = 3;
  screen.cursorRow = 4;
  EXPECT_EQ(renderer.render(screen, false), "\x1b[5;4H");
  screen.cursorRow = HiddenCursorRow;
  EXPECT_EQ(renderer.render(screen, false), "\x1b[?25l");
}

TEST(TerminalRenderer, InvalidateRedrawsEverything) {
  VideoState screen;
  FrameRenderer renderer;
  const std::string first = renderer.render(screen, false);
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, false), first);
}

TEST(TerminalRenderer, AttributeSgr) {
  struct Case {
    std::uint8_t attribute;
    bool monochrome;
    std::string_view sgr;
  };
  for (const Case c : {Case{0x07, false, "\x1b[37;40m"}, Case{0x1F, false, "\x1b[97;44m"},
                       Case{0x4E, false, "\x1b[93;41m"}, Case{0x0A, false, "\x1b[92;40m"},
                       Case{0x71, false, "\x1b[34;47m"}, Case{0x5F, false, "\x1b[97;45m"},
                       Case{0xF0, false, "\x1b[30;107m"}, Case{0x07, true, "\x1b[0m"},
                       Case{0x0F, true, "\x1b[0;1m"}, Case{0x70, true, "\x1b[0;7m"},
                       Case{0xF0, true, "\x1b[0;7m"}, Case{0x00, true, "\x1b[0m"}}) {
    EXPECT_EQ(attributeSgr(c.attribute, c.monochrome), c.sgr)
        << std::hex << int(c.attribute) << (c.monochrome ? " mono" : " colour");
  }
}

TEST(TerminalRenderer, SizeNoticeIsCentred) {
  EXPECT_EQ(sizeNotice(60, 20),
            "\x1b[0m\x1b[2J\x1b[?25l\x1b[10;2H"
            "Everdeck needs a terminal of 80 x 25; this one is 60 x 20.");
  EXPECT_EQ(sizeNotice(30, 10), "\x1b[0m\x1b[2J\x1b[?25l\x1b[5;3HNeeds 80 x 25, now 30 x 10");
}

TEST(TerminalRenderer, MonochromeTerminals) {
  struct Case {
    const char* term;
    const char* noColor;
    bool monochrome;
  };
  for (const Case c : {Case{"xterm-256color", nullptr, false}, Case{"linux", "", false},
                       Case{"screen", nullptr, false}, Case{nullptr, nullptr, true}, Case{"", nullptr, true},
                       Case{"dumb", nullptr, true}, Case{"vt100", nullptr, true}, Case{"vt220", nullptr, true},
                       Case{"xterm-mono", nullptr, true}, Case{"xterm", "1", true}}) {
    EXPECT_EQ(terminalIsMonochrome(c.term, c.noColor), c.monochrome)
        << (c.term ? c.term : "(unset)") << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)");
  }
}

}  // namespace
}  // namespace platform::terminal
