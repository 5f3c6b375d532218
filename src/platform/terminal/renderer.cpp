#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/terminal/cp437.h"

namespace platform::terminal {

namespace {

constexpr std::array<int, 8> ansiColour = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(std::uint8_t attribute) {
  const int colour = attribute & 15;
  return (colour < 8 ? 30 : 90) + ansiColour[colour & 7];
}

int backgroundCode(std::uint8_t attribute) {
  const int colour = attribute >> 4;
  return (colour < 8 ? 40 : 100) + ansiColour[colour & 7];
}

bool monochromeBold(std::uint8_t attribute) { return (attribute & 15) == 15; }
bool monochromeReverse(std::uint8_t attribute) { return (attribute >> 4) != 0; }

std::string monochromeSgr(std::uint8_t attribute) {
  std::string sgr = "\x1b[0";
  if (monochromeBold(attribute)) sgr += ";1";
  if (monochromeReverse(attribute)) sgr += ";7";
  return sgr + "m";
}

// Sends only the colours that differ from `from`.
std::string colourSgr(std::optional<std::uint8_t> from, std::uint8_t to) {
  const bool foreground = !from || foregroundCode(*from) != foregroundCode(to);
  const bool background = !from || backgroundCode(*from) != backgroundCode(to);
  std::string sgr = "\x1b[";
  if (foreground) sgr += std::to_string(foregroundCode(to));
  if (foreground && background) sgr += ';';
  if (background) sgr += std::to_string(backgroundCode(to));
  return sgr + "m";
}

std::string cursorPosition(int column, int row) {
  std::string sequence = "\x1b[" + std::to_string(row + 1);
  if (column > 0) sequence += ";" + std::to_string(column + 1);
  return sequence + "H";
}

std::string cursorForward(int columns) {
  return "\x1b[" + (columns > 1 ? std::to_string(columns) : std::string()) + "C";
}

constexpr const char* ClearTerminal = "\x1b[0m\x1b[2J";
constexpr const char* ShowCursor = "\x1b[?25h";
constexpr const char* HideCursor = "\x1b[?25l";
constexpr std::uint8_t MarginAttribute = 0x07;  // a blank on black, as the PC clears its screen

}  // namespace

std::string attributeSgr(std::uint8_t attribute, bool monochrome) {
  return monochrome ? monochromeSgr(attribute) : colourSgr(std::nullopt, attribute);
}

std::string FrameRenderer::render(const VideoState& screen, bool monochrome) {
  if (showsSizeNotice()) return renderSizeNotice();
  std::string out;
  if (!valid_ || monochrome != monochrome_) {
    beginFullFrame(out, monochrome);
    for (int row = 0; row < ScreenRows; ++row) {
      for (int column = 0; column < ScreenColumns; ++column) drawCell(out, screen, column, row);
    }
  } else if (screen.memory != shown_) {
    drawChangedCells(out, screen);
  }
  placeCursor(out, screen);
  valid_ = true;
  return out;
}

void FrameRenderer::invalidate() { valid_ = false; }

void FrameRenderer::resize(TerminalSize size) {
  if (size == size_) return;
  size_ = size;
  origin_ = {std::max(0, (size.columns - ScreenColumns) / 2), std::max(0, (size.rows - ScreenRows) / 2)};
  valid_ = false;
}

std::string FrameRenderer::renderSizeNotice() {
  if (valid_) return {};
  valid_ = true;
  return sizeNotice(size_.columns, size_.rows);
}

void FrameRenderer::beginFullFrame(std::string& out, bool monochrome) {
  out += ClearTerminal;
  monochrome_ = monochrome;
  pen_.reset();
  terminalCursor_.reset();
  cursorVisible_.reset();
  paintMargin(out);
}

// Every terminal cell around the screen is written as a blank, so the
// terminal's own background never shows.
void FrameRenderer::paintMargin(std::string& out) {
  const int screenRight = origin_.column + ScreenColumns;
  for (int row = 0; row < size_.rows; ++row) {
    if (row < origin_.row || row >= origin_.row + ScreenRows) {
      paintBlank(out, 0, row, size_.columns);
    } else {
      paintBlank(out, 0, row, origin_.column);
      paintBlank(out, screenRight, row, size_.columns - screenRight);
    }
  }
}

void FrameRenderer::paintBlank(std::string& out, int terminalColumn, int terminalRow, int width) {
  if (width <= 0) return;
  out += cursorPosition(terminalColumn, terminalRow);
  selectAttribute(out, MarginAttribute);
  out.append(static_cast<std::size_t>(width), ' ');
}

void FrameRenderer::drawChangedCells(std::string& out, const VideoState& screen) {
  for (int row = 0; row < ScreenRows; ++row) {
    if (!rowChanged(screen, row)) continue;
    for (int column = 0; column < ScreenColumns; ++column) {
      const int offset = cellOffset(column, row);
      if (screen.memory[offset] != shown_[offset] || screen.memory[offset + 1] != shown_[offset + 1]) {
        drawCell(out, screen, column, row);
      }
    }
  }
}

bool FrameRenderer::rowChanged(const VideoState& screen, int row) const {
  const auto from = cellOffset(0, row);
  return !std::equal(screen.memory.begin() + from, screen.memory.begin() + from + RowBytes, shown_.begin() + from);
}

void FrameRenderer::drawCell(std::string& out, const VideoState& screen, int column, int row) {
  moveTo(out, column, row);
  const int offset = cellOffset(column, row);
  selectAttribute(out, screen.memory[offset + 1]);
  out += cp437Glyph(screen.memory[offset]);
  shown_[offset] = screen.memory[offset];
  shown_[offset + 1] = screen.memory[offset + 1];
  // After the last column the terminal waits to wrap; only an absolute move
  // is safe from there.
  if (column + 1 < ScreenColumns) {
    terminalCursor_ = Position{column + 1, row};
  } else {
    terminalCursor_.reset();
  }
}

void FrameRenderer::moveTo(std::string& out, int column, int row) {
  if (terminalCursor_ && terminalCursor_->row == row && terminalCursor_->column <= column) {
    if (terminalCursor_->column == column) return;
    const std::string forward = cursorForward(column - terminalCursor_->column);
    if (!rewriteGapTo(out, column, forward.size())) out += forward;
  } else {
    out += cursorPosition(column + origin_.column, row + origin_.row);
  }
  terminalCursor_ = Position{column, row};
}

// Moving right over a few unchanged cells can cost less by writing them
// again; that is done when they need no colour change and fit `budget`.
bool FrameRenderer::rewriteGapTo(std::string& out, int column, std::size_t budget) {
  std::string gap;
  for (int c = terminalCursor_->column; c < column; ++c) {
    const int offset = cellOffset(c, terminalCursor_->row);
    if (!looksSame(shown_[offset + 1])) return false;
    gap += cp437Glyph(shown_[offset]);
    if (gap.size() > budget) return false;
  }
  out += gap;
  return true;
}

bool FrameRenderer::looksSame(std::uint8_t attribute) const {
  if (!pen_) return false;
  if (!monochrome_) return *pen_ == attribute;
  return monochromeBold(*pen_) == monochromeBold(attribute) &&
         monochromeReverse(*pen_) == monochromeReverse(attribute);
}

void FrameRenderer::selectAttribute(std::string& out, std::uint8_t attribute) {
  if (looksSame(attribute)) return;
  out += monochrome_ ? monochromeSgr(attribute) : colourSgr(pen_, attribute);
  pen_ = attribute;
}

void FrameRenderer::placeCursor(std::string& out, const VideoState& screen) {
  const int column = screen.cursorColumn;
  const int row = screen.cursorRow;
  const bool visible = row >= 0 && row < ScreenRows && column >= 0 && column < ScreenColumns;
  if (visible) moveTo(out, column, row);
  if (cursorVisible_ != visible) out += visible ? ShowCursor : HideCursor;
  cursorVisible_ = visible;
}

bool terminalIsMonochrome(const char* term, const char* noColor) {
  if (noColor != nullptr && *noColor != '\0') return true;
  if (term == nullptr) return true;
  const std::string_view name = term;
  if (name.empty() || name == "dumb") return true;
  if (name.ends_with("-mono") || name.ends_with("-m")) return true;
  // The DEC video terminals (vt52, vt100, vt102, vt220, ...) had no colours.
  return name.size() > 2 && name.starts_with("vt") && std::isdigit(static_cast<unsigned char>(name[2]));
}

std::string sizeNotice(int columns, int rows) {
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  std::string text = "Everdeck needs a terminal of 80 x 25; this one is " + size + ".";
  // A narrow window gets the short form, so the size itself stays readable.
  if (columns > 0 && text.size() > static_cast<std::size_t>(columns)) text = "Needs 80 x 25, now " + size;
  if (columns > 0 && text.size() > static_cast<std::size_t>(columns)) text.resize(columns);
  const int column = std::max(0, (columns - static_cast<int>(text.size())) / 2);
  const int row = std::max(0, (rows - 1) / 2);
  return std::string(ClearTerminal) + HideCursor + cursorPosition(column, row) + text;
}

}  // namespace platform::terminal
