#include "console/screen.h"

#include <string>

#include "platform/host.h"
#include "platform/module_state.h"
#include "platform/video.h"

namespace console {

ScreenState screen;
const platform::StartState<ScreenState> screenStart(screen);

void putText(int column, int row, int foreground, int background, std::string_view text) {
  const std::uint8_t attr = attribute(foreground, background);
  int offset = platform::cellOffset(column, row);
  for (char c : text) {
    if (c == '\0') break;
    if (offset < 0 || offset + 1 >= platform::VideoBytes) break;
    platform::video.memory[offset] = static_cast<std::uint8_t>(c);
    platform::video.memory[offset + 1] = attr;
    offset += 2;
  }
}

void paintAttributes(int column, int row, int length, std::uint8_t attribute) {
  for (int i = 0; i < length; ++i) {
    const int offset = platform::cellOffset(column, row) + i * 2 + 1;
    if (offset < 0 || offset >= platform::VideoBytes) return;
    platform::video.memory[offset] = attribute;
  }
}

void clearWindow(int left, int top, int right, int bottom, int foreground, int background) {
  platform::scrollWindowUp(0, left, top, right, bottom, attribute(foreground, background));
  setCursor(left, top);
}

void setCursor(int column, int row) { platform::setCursorPosition(column, row); }

CursorPosition getCursor() { return {platform::video.cursorColumn, platform::video.cursorRow}; }

void hideCursor() { setCursor(0, platform::HiddenCursorRow); }

void detectDisplay() {
  screen.monochromeAdapter = platform::host().monochromeDisplay();
  if (screen.monochromeAdapter) {
    screen.scheme = MonochromeSet;
    recomputeTextAttribute();
  }
}

namespace {
void loadSetKeepingTitle(const ColourScheme& set) {
  const std::uint8_t titleFg = screen.scheme.titleFg;
  const std::uint8_t titleBg = screen.scheme.titleBg;
  screen.scheme = set;
  screen.scheme.titleFg = titleFg;
  screen.scheme.titleBg = titleBg;
  recomputeTextAttribute();
}
}  // namespace

void selectGreyScheme() { loadSetKeepingTitle(GreySet); }

void selectColourScheme() { loadSetKeepingTitle(ColourSet); }

void recomputeTextAttribute() {
  screen.textAttribute = attribute(screen.scheme.textFg, screen.scheme.textBg);
}

void placeMessageRows(int firstRow, int lastRow) {
  screen.promptRow = firstRow - 3;
  screen.messageRow = screen.promptRow + 1;
  screen.statusRow = lastRow + 2;
  screen.keysRow = screen.statusRow + 1;
}

void writeMessage(int row, int foreground, int background, std::string_view text) {
  std::string padded(text.substr(0, MessageWidth));
  padded.resize(MessageWidth, ' ');
  putText(MessageColumn, row, foreground, background, padded);
}

void blankMessageRow(int row) {
  writeMessage(row, screen.scheme.textFg, screen.scheme.textBg, "");
}

}  // namespace console
