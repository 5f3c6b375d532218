/*
 * Checks the bytes the renderer sends by replaying them on a small terminal model and comparing
 * its cells and cursor with the screen memory. A renderer remembers what it last sent, so a render
 * returns only differences; the random tests feed these to one model frame by frame, and a change
 * left out shows as a wrong cell. Expected colours are worked out here, apart from the renderer.
 * Other tests fix the exact bytes for small changes, the size notice and attributes, or the
 * mapping from window cells back to screen cells. One test works on the global video state and
 * resets it when done.
 */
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
  // The default size has to be the one a new FrameRenderer assumes, since
  // ControlBytesInCellsShowAsGlyphs uses both without a resize.
  explicit TerminalModel(WindowSize size = {})
      : size_(size), cells_(static_cast<std::size_t>(size.rows), std::vector<Cell>(static_cast<std::size_t>(size.columns))) {}

  // Colours are kept as SGR numbers; 39 and 49 are the terminal's defaults. In colour a blank is
  // expected as 37 on 40, so a margin cell that was erased but never painted fails the comparison.
  struct Cell {
    char32_t glyph = U' ';
    int foreground = 39;
    int background = 49;
    bool bold = false;
    bool reverse = false;
  };

  // Can be called again with the next frame: cells, pen and cursor carry over. Both helpers return
  // the index after the bytes they used.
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
  WindowSize size() const { return size_; }
  // Column and row count from 0, while the positions in the sequences count from 1.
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
    // If the text ends inside the parameters, end equals the size and operator[] gives a NUL,
    // which lands in the default case below as a failure.
    const char final = bytes[end];
    std::vector<int> numbers;
    // Skips the ? of private modes such as ?25, then splits at the semicolons: 6;11 becomes 6 and
    // 11. The last number has no semicolon after it, so min turns npos into the end of the string.
    // stoi throws on an empty parameter.
    std::size_t from = parameters.starts_with("?") ? 1 : 0;
    while (from < parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      numbers.push_back(std::stoi(parameters.substr(from, semicolon - from)));
      from = semicolon + 1;
    }
    // A missing parameter takes the default of its sequence, so a bare H goes to the top left
    // corner.
    auto number = [&](std::size_t index, int fallback) {
      return index < numbers.size() ? numbers[index] : fallback;
    };
    switch (final) {
      // An absolute position is the one thing that ends a pending wrap.
      case 'H': row = number(0, 1) - 1; column = number(1, 1) - 1; pendingWrap_ = false; break;
      // A forward move counts as a failure once the last column has been written, as there is no
      // column left to move to.
      case 'C': column += number(0, 1); EXPECT_FALSE(pendingWrap_); break;
      case 'm': applySgr(numbers); break;
      // Erases to default cells whatever the pen holds, and leaves the cursor where it is.
      case 'J': EXPECT_EQ(number(0, 0), 2); for (auto& line : cells_) std::fill(line.begin(), line.end(), Cell{}); break;
      case 'h': case 'l': EXPECT_EQ(parameters, "?25"); cursorVisible = final == 'h'; break;
      default: ADD_FAILURE() << "unexpected sequence final " << final;
    }
    return end + 1;
  }

  // The numbers work from left to right on a pen that lasts until it is changed: 0;7 first clears
  // bold and colours, then sets reverse.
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
    // The mask leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. E2 94 80 starts as 2, becomes 0x94 and then 0x2500.
    char32_t glyph = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) glyph = glyph << 6 | (bytes[start + i] & 0x3F);
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "control character " << unsigned(glyph);
    EXPECT_FALSE(pendingWrap_) << "text written past the last column";
    // EXPECT does not stop the test, so the write below needs this check to stay within the
    // arrays.
    const bool inside = row >= 0 && row < size_.rows && column >= 0 && column < size_.columns;
    EXPECT_TRUE(inside);
    if (inside) {
      Cell written = pen_;
      written.glyph = glyph;
      cells_[row][column] = written;
    }
    // A terminal keeps the cursor on the last column after writing there and wraps only with the
    // next character. Text in that state fails above, so the renderer has to position the cursor
    // before it goes on to the next row.
    if (column + 1 == size_.columns) {
      pendingWrap_ = true;
    } else {
      ++column;
    }
    return start + length;
  }

  WindowSize size_;
  std::vector<std::vector<Cell>> cells_;
  // Its glyph is not used; applyText fills that in for the cell it writes.
  Cell pen_;
  bool pendingWrap_ = false;
};

// Screen attributes have blue in bit 0 and red in bit 2, SGR colours the other way round, so the
// table swaps those bits: 1 becomes 4 and 3 becomes 6, while 0, 2, 5 and 7 stay.
constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};

struct ExpectedCell {
  char32_t glyph;
  int foreground, background;
  bool bold, reverse;
  bool operator==(const ExpectedCell&) const = default;
};

// In monochrome only a foreground of 15 gives bold, and any background but 0 gives reverse, so
// 0x70 is reversed and 0x0A is plain. In colour 0x1F has foreground 15, which gives 90 + 7 = 97,
// and background 1, which gives 40 + 4 = 44.
ExpectedCell expectedCell(std::uint8_t character, std::uint8_t attribute, bool monochrome) {
  if (monochrome) {
    return {cp437ToUnicode(character), 39, 49, (attribute & 15) == 15, (attribute >> 4) != 0};
  }
  const int fg = attribute & 15, bg = attribute >> 4;
  return {cp437ToUnicode(character), (fg < 8 ? 30 : 90) + ansi[fg & 7], (bg < 8 ? 40 : 100) + ansi[bg & 7],
          false, false};
}

// The screen sits in the middle of a larger terminal, or shows 24 of its
// rows from the top of a short one; every other cell is a blank on black
// (plain in monochrome).
void expectShows(const TerminalModel& terminal, const VideoState& screen, bool monochrome) {
  const WindowSize size = terminal.size();
  const bool shortWindow = size.rows < ScreenRows;
  // The first screen row in view; a window that holds all the rows starts at 0 whatever viewTop
  // says.
  const int top = shortWindow ? viewTop(screen) : 0;
  const int rows = std::min(size.rows, ScreenRows);
  // The halves round down, which puts an odd extra cell on the right or below: 81 columns give 0.
  // A window of 132 x 43 gives left 26 and first 9.
  const int left = (size.columns - ScreenColumns) / 2;
  const int first = shortWindow ? 0 : (size.rows - ScreenRows) / 2;
  for (int row = 0; row < size.rows; ++row) {
    for (int column = 0; column < size.columns; ++column) {
      const TerminalModel::Cell& cell = terminal.cell(column, row);
      const ExpectedCell shown{cell.glyph, cell.foreground, cell.background, cell.bold, cell.reverse};
      const bool onScreen = column >= left && column < left + ScreenColumns && row >= first && row < first + rows;
      // A cell takes two bytes, the character and then its attribute. Outside the screen the
      // offset is 0 and goes unused.
      const int offset = onScreen ? cellOffset(column - left, row - first + top) : 0;
      const ExpectedCell expected = onScreen ? expectedCell(screen.memory[offset], screen.memory[offset + 1], monochrome)
                                             : expectedCell(' ', 0x07, monochrome);
      ASSERT_TRUE(shown == expected) << "terminal cell " << column << "," << row;
    }
  }
  const int cursorRow = screen.cursorRow - top;
  // A row outside the view, HiddenCursorRow included, means a hidden cursor. The position is
  // compared only when the cursor shows, since a hidden one may be left anywhere.
  const bool visible = cursorRow >= 0 && cursorRow < rows && screen.cursorColumn < ScreenColumns;
  ASSERT_EQ(terminal.cursorVisible, visible);
  if (visible) {
    ASSERT_EQ(terminal.column, left + screen.cursorColumn);
    ASSERT_EQ(terminal.row, first + cursorRow);
  }
}

// Gives up to 120 randomly picked cells a new character, and about one in four of them (64 of 256)
// a new attribute as well. The cursor moves in about half of the calls.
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
    // The range includes ScreenRows, one below the last row, so some frames hide the cursor.
    screen.cursorRow = std::uniform_int_distribution<int>(0, ScreenRows)(random);
  }
}

// Random changes, frame after frame, replayed on a terminal of `size`.
void expectFramesReproduceTheScreen(WindowSize size, bool monochrome) {
  // The fixed seed lets a failing frame be reproduced in the next run.
  std::mt19937 random(1988);
  VideoState screen;
  FrameRenderer renderer;
  renderer.resize(size);
  TerminalModel terminal(size);
  for (int frame = 0; frame < 200; ++frame) {
    // The model sees nothing but the bytes sent, so a mistake in one frame stays visible until
    // that cell is sent again. The changes come after the check, which makes frame 0 the first
    // drawing of an untouched screen.
    terminal.apply(renderer.render(screen, monochrome));
    // An ASSERT inside expectShows returns from that function only; this macro ends the loop at
    // the first bad frame.
    ASSERT_NO_FATAL_FAILURE(expectShows(terminal, screen, monochrome)) << "frame " << frame;
    scribble(screen, random);
  }
}

// The parameter is the monochrome flag passed to render.
class TerminalRendererModes : public testing::TestWithParam<bool> {};

TEST_P(TerminalRendererModes, FramesReproduceTheScreen) { expectFramesReproduceTheScreen({}, GetParam()); }

TEST_P(TerminalRendererModes, ControlBytesInCellsShowAsGlyphs) {
  const bool monochrome = GetParam();
  VideoState screen;
  for (int i = 0; i < VideoBytes; i += 2) {
    // The characters run through 0 to 31 and then 0x7F, a cycle of 33, while the attribute below
    // is the cell number modulo 256.
    const int n = (i / 2) % 33;
    screen.memory[i] = static_cast<std::uint8_t>(n == 32 ? 0x7F : n);
    screen.memory[i + 1] = static_cast<std::uint8_t>(i / 2);
  }
  FrameRenderer renderer;
  TerminalModel terminal;
  const std::string out = renderer.render(screen, monochrome);
  // Looks at the raw bytes before the model reads them. ESC is the one value below 0x20 allowed,
  // since a line feed or tab would move the cursor instead of drawing a glyph.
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

// Odd margins (one column or row more) put the extra cell right and below;
// a window of 24 rows shows 24 of the screen's, following the cursor.
class LargeTerminals : public testing::TestWithParam<std::tuple<WindowSize, bool>> {};

TEST_P(LargeTerminals, FramesShowTheScreenCentredInABlankMargin) {
  const auto [size, monochrome] = GetParam();
  expectFramesReproduceTheScreen(size, monochrome);
}

// Gives names such as 81x26Colour, so a failure tells its size and mode.
std::string largeTerminalName(const testing::TestParamInfo<LargeTerminals::ParamType>& info) {
  const WindowSize size = std::get<0>(info.param);
  return std::to_string(size.columns) + "x" + std::to_string(size.rows) +
         (std::get<1>(info.param) ? "Monochrome" : "Colour");
}

// Six sizes in both modes: odd and even margins, a margin above and below alone at 80 x 60, and 24
// rows with and without side margins.
INSTANTIATE_TEST_SUITE_P(TerminalRendering, LargeTerminals,
                         testing::Combine(testing::Values(WindowSize{81, 26}, WindowSize{100, 30},
                                                          WindowSize{132, 43}, WindowSize{80, 60},
                                                          WindowSize{80, 24}, WindowSize{101, 24}),
                                          testing::Bool()),
                         largeTerminalName);

TEST(TerminalRenderer, ResizeRedrawsAndTheSizeNoticeStandsInForSmallTerminals) {
  VideoState screen;
  screen.memory[cellOffset(0, 0)] = 'E';
  FrameRenderer renderer;
  const std::string atStandardSize = renderer.render(screen, false);
  // A resize to the current size must not discard what the renderer knows of the terminal.
  renderer.resize({80, 25});
  EXPECT_EQ(renderer.render(screen, false), "") << "the same size again";

  renderer.resize({100, 30});
  // A new model holds default colours, so the frame after a resize has to paint the margins as
  // well as the screen.
  TerminalModel large({100, 30});
  large.apply(renderer.render(screen, false));
  expectShows(large, screen, false);
  EXPECT_EQ(renderer.render(screen, false), "");

  // 24 rows still hold the screen with one row left out, so the notice does not appear yet.
  renderer.resize({80, 24});
  EXPECT_FALSE(renderer.showsSizeNotice());
  TerminalModel shortWindow({80, 24});
  shortWindow.apply(renderer.render(screen, false));
  expectShows(shortWindow, screen, false);

  renderer.resize({70, 20});
  EXPECT_TRUE(renderer.showsSizeNotice());
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({70, 20}));
  EXPECT_EQ(renderer.render(screen, false), "") << "the notice stays up";
  // The notice names the size of the window, so a different size needs a new one even though a
  // notice is already up.
  renderer.resize({60, 20});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({60, 20}));
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({60, 20})) << "a cleared terminal gets it again";
  // Wide enough, but one row short of the 24 needed.
  renderer.resize({80, 23});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({80, 23}));
  EXPECT_EQ(renderer.cellAt(10, 10), std::nullopt) << "the notice has no cells";

  renderer.resize({80, 25});
  EXPECT_FALSE(renderer.showsSizeNotice());
  EXPECT_EQ(renderer.render(screen, false), atStandardSize) << "80 x 25 is drawn as at start-up";
}

// Which 24 rows a window of 24 rows shows: the cursor's, then the prompt
// row (row 0) over the key-help line (row 24) when both carry something.
TEST(TerminalRenderer, ShortWindowLeavesOutABlankRowOrKeepsThePromptAndTheCursor) {
  struct Case {
    const char* what;
    bool rowZero;  // carries something
    bool lastRow;
    int cursorRow;
    // The first screen row shown: 0 means rows 0 to 23, and 1 means rows 1 to 24.
    int top;
  };
  // With the cursor on row 24 only top 1 can show it, even when row 0 is in use. On row 12 both
  // views hold it, so the contents of the two outer rows decide.
  const Case cases[] = {
      {"both blank", false, false, HiddenCursorRow, 0},
      {"the last row blank", true, false, HiddenCursorRow, 0},
      {"row 0 blank", false, true, HiddenCursorRow, 1},
      {"both in use: the prompt row stays", true, true, HiddenCursorRow, 0},
      {"both in use, the cursor on row 24", true, true, 24, 1},
      {"the cursor on row 0, which is blank", false, true, 0, 0},
      {"the cursor between them", true, true, 12, 0},
      {"the cursor on row 24, which is blank", true, false, 24, 1},
  };
  for (const Case& c : cases) {
    VideoState screen;
    if (c.rowZero) screen.memory[cellOffset(40, 0)] = 'P';
    if (c.lastRow) screen.memory[cellOffset(10, 24) + 1] = 0x74;  // a blank on a grey background shows
    screen.cursorColumn = 5;
    screen.cursorRow = c.cursorRow;
    EXPECT_EQ(viewTop(screen), c.top) << c.what;
  }
}

// The page fills the window from its top left corner, with the page's own
// cursor; opening and closing it redraws, and the mouse is mapped onto
// what the last frame drew.
TEST(TerminalRenderer, WindowPageTakesTheWholeWindow) {
  VideoState screen;
  screen.memory[cellOffset(0, 0)] = 'S';
  WindowPage page;
  page.open = true;
  page.size = {132, 43};
  // Fills characters and attributes alike, so each cell begins as character 0x07 in attribute
  // 0x07.
  page.cells.assign(132 * 43 * 2, 0x07);
  std::mt19937 random(1988);
  FrameRenderer renderer;
  renderer.resize({132, 43});
  TerminalModel terminal({132, 43});
  for (int frame = 0; frame < 50; ++frame) {
    terminal.apply(renderer.render(screen, false, page));
    for (int row = 0; row < 43; ++row) {
      for (int column = 0; column < 132; ++column) {
        // The page's cells lie 132 to a row, not ScreenColumns, with two bytes each.
        const std::size_t offset = static_cast<std::size_t>(row * 132 + column) * 2;
        const TerminalModel::Cell& cell = terminal.cell(column, row);
        ASSERT_TRUE((ExpectedCell{cell.glyph, cell.foreground, cell.background, cell.bold, cell.reverse}) ==
                    expectedCell(page.cells[offset], page.cells[offset + 1], false))
            << "frame " << frame << ", cell " << column << "," << row;
      }
    }
    ASSERT_EQ(terminal.cursorVisible, page.cursorRow >= 0 && page.cursorRow < 43) << frame;
    if (terminal.cursorVisible) {
      ASSERT_EQ(terminal.column, page.cursorColumn);
    }
    const int changes = std::uniform_int_distribution<int>(0, 300)(random);
    for (int i = 0; i < changes; ++i) {
      // Picks single bytes, so a change may touch a character or only its attribute.
      page.cells[std::uniform_int_distribution<std::size_t>(0, page.cells.size() - 1)(random)] =
          static_cast<std::uint8_t>(random());
    }
    page.cursorColumn = std::uniform_int_distribution<int>(0, 131)(random);
    // Row -1 hides the page's cursor.
    page.cursorRow = std::uniform_int_distribution<int>(-1, 42)(random);
  }
  // With the page open, a window cell maps to the page cell of the same position, up to the last
  // one.
  EXPECT_EQ(renderer.cellAt(131, 42), (CellPosition{131, 42}));
  // Closing the page has to bring back the screen and also blank what the page had drawn in the
  // margins around it.
  page.open = false;
  terminal.apply(renderer.render(screen, false, page));
  expectShows(terminal, screen, false);
  EXPECT_EQ(renderer.cellAt(26, 9), (CellPosition{0, 0})) << "the screen, centred";
  EXPECT_EQ(renderer.cellAt(25, 9), std::nullopt) << "the margin";
  renderer.resize({80, 24});
  // Row 24 now carries text and row 0 is blank, so viewTop gives 1 and the top window row is
  // screen row 1. The render below has to come before cellAt, which answers for the last frame.
  screen.memory[cellOffset(0, 24)] = 'K';
  screen.memory[cellOffset(0, 0)] = ' ';
  screen.cursorRow = HiddenCursorRow;
  renderer.render(screen, false, page);
  EXPECT_EQ(renderer.cellAt(0, 0), (CellPosition{0, 1})) << "row 0 left out";
  EXPECT_EQ(renderer.cellAt(79, 23), (CellPosition{79, 24}));
}

// What reaches the terminal after an operation on a screen it already
// shows: nothing at all unless something visible changed.
TEST(TerminalRenderer, OnlyVisibleChangesAreSent) {
  struct Case {
    std::string_view name;
    // A plain function pointer, so the lambdas cannot capture: they reach the global video
    // directly and get the renderer as their argument.
    void (*apply)(FrameRenderer&);
    bool changes;
    bool monochrome = false;
  };
  // As a constexpr it can be used in the lambdas without a capture.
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
    // Each case starts from the same screen, already drawn once by a new renderer, so what is sent
    // afterwards stems from the case alone.
    video = VideoState{};
    video.memory[Text] = 'a';
    video.memory[Text + 1] = 0x1F;
    setCursorPosition(5, 7);
    FrameRenderer renderer;
    renderer.render(video, false);
    c.apply(renderer);
    EXPECT_EQ(renderer.render(video, c.monochrome).empty(), !c.changes) << c.name;
    // The render before must also have updated what the renderer remembers; otherwise it would
    // send the same change again.
    EXPECT_EQ(renderer.render(video, c.monochrome), "") << c.name << ", presented twice";
  }
  // video is global, so tests that run later must not find the last case in it.
  video = VideoState{};
}

TEST(TerminalRenderer, HiddenCursorMovesSendNothing) {
  VideoState screen;
  screen.cursorRow = HiddenCursorRow;
  FrameRenderer renderer;
  renderer.render(screen, false);
  screen.cursorColumn = 40;
  EXPECT_EQ(renderer.render(screen, false), "");
  // Row 30 lies below the screen and is hidden as well; going from one hidden row to another
  // changes nothing visible.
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
  // Row 5 and column 10 become 6;11. No SGR is sent because the attribute is the one already set,
  // and no cursor move follows because the cursor is hidden.
  EXPECT_EQ(renderer.render(screen, false), "\x1b[6;11H\xE2\x94\x80");
}

TEST(TerminalRenderer, CursorMoveAloneIsOneSequence) {
  VideoState screen;
  FrameRenderer renderer;
  renderer.render(screen, false);
  screen.cursorColumn = 3;
  screen.cursorRow = 4;
  // Row 4 and column 3, counted from 1 and with the row first.
  EXPECT_EQ(renderer.render(screen, false), "\x1b[5;4H");
  screen.cursorRow = HiddenCursorRow;
  EXPECT_EQ(renderer.render(screen, false), "\x1b[?25l");
}

TEST(TerminalRenderer, InvalidateRedrawsEverything) {
  VideoState screen;
  FrameRenderer renderer;
  const std::string first = renderer.render(screen, false);
  // From here the renderer takes nothing on the terminal as known, so it has to send the same
  // bytes as for its first frame.
  renderer.invalidate();
  EXPECT_EQ(renderer.render(screen, false), first);
}

TEST(TerminalRenderer, AttributeSgr) {
  struct Case {
    std::uint8_t attribute;
    bool monochrome;
    std::string_view sgr;
  };
  // 0x4E is foreground 14, 90 + 3 = 93, on background 4, 40 + 1 = 41. The monochrome sequences
  // start with 0 because bold or reverse would otherwise carry on from the text before; the colour
  // ones set both colours outright.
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

TEST(TerminalRenderer, SizeNoticeSaysWhatToDoInWrappedCentredLines) {
  // The first line has 65 characters: (78 - 65) / 2 is 6, so it starts in column 7. The text takes
  // four rows, one of them empty, and centring them in 20 puts the first on row 9.
  EXPECT_EQ(sizeNotice({78, 20}),
            "\x1b[0m\x1b[2J\x1b[?25l"
            "\x1b[9;7HEverdeck needs a window of at least 80 x 24; this one is 78 x 20."
            "\x1b[11;2HMake the window larger (drag its edge or maximise it), or press Q or Ctrl-C"
            "\x1b[12;35Hto leave.");
  // The question the program waits on comes last, a line for each of its
  // rows, its code page 437 text in UTF-8; what does not fit the rows is
  // left out at the end.
  const std::string twoRows =
      "\x1b[0m\x1b[2J\x1b[?25l"
      "\x1b[1;2HEverdeck needs a window of at least 80"
      "\x1b[2;8Hx 24; this one is 40 x 9."
      "\x1b[4;2HMake the window larger (drag its edge"
      "\x1b[5;2Hor maximise it), or press Q or Ctrl-C"
      "\x1b[6;16Hto leave."
      "\x1b[8;14HSave it (Y/N)?";
  // The last line is centred by its six characters, not its twelve UTF-8 bytes: (40 - 6) / 2 is
  // 17, hence column 18. With both question rows the notice fills all 9 rows.
  EXPECT_EQ(sizeNotice({40, 9}, {"Save it (Y/N)?", "\xC4\xC4 \x82t\x82"}),
            twoRows + "\x1b[9;18H\xE2\x94\x80\xE2\x94\x80 \xC3\xA9t\xC3\xA9");
  // With one row fewer the notice still starts on row 1 and loses its last line, while the first
  // question row stays.
  EXPECT_EQ(sizeNotice({40, 8}, {"Save it (Y/N)?", "\xC4\xC4 \x82t\x82"}),
            "\x1b[0m\x1b[2J\x1b[?25l"
            "\x1b[1;2HEverdeck needs a window of at least 80"
            "\x1b[2;8Hx 24; this one is 40 x 8."
            "\x1b[4;2HMake the window larger (drag its edge"
            "\x1b[5;2Hor maximise it), or press Q or Ctrl-C"
            "\x1b[6;16Hto leave."
            "\x1b[8;14HSave it (Y/N)?");
}

// While the program waits for a yes/no answer, the notice shows the two
// rows of the question, and it is drawn again when they change.
TEST(TerminalRenderer, SizeNoticeShowsTheQuestionWaitingForItsAnswer) {
  VideoState screen;
  const std::string question = "The card has changed. Save it (Y/N)?";
  for (std::size_t i = 0; i < question.size(); ++i) screen.memory[cellOffset(10 + static_cast<int>(i), 0)] = question[i];
  FrameRenderer renderer;
  renderer.resize({60, 20});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({60, 20})) << "no question waits";
  // The text was on the screen before this; it is questionRow that makes the notice take it up.
  screen.questionRow = 0;
  // The row begins with ten blanks and the row below it is empty, yet one bare line comes back:
  // blanks around the text are cut off and an empty row is dropped.
  EXPECT_EQ(questionLines(screen), std::vector<std::string>{question});
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({60, 20}, {question}));
  EXPECT_EQ(renderer.render(screen, false), "");
  // Withdrawing the question changes the notice too, though neither the window nor the text on the
  // screen did.
  screen.questionRow = NoQuestionRow;
  EXPECT_EQ(renderer.render(screen, false), sizeNotice({60, 20}));
}

TEST(TerminalRenderer, MonochromeTerminals) {
  struct Case {
    const char* term;
    const char* noColor;
    bool monochrome;
  };
  // An empty NO_COLOR counts as not set, as the linux case shows, while a missing or empty TERM
  // means monochrome.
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
