/*
 * Draws text and colours straight into the platform's video memory, two bytes a cell: the
 * character, then its attribute. A Colour role is looked up in the current scheme at the moment of
 * drawing, so a scheme change recolours only what is drawn afterwards. The message functions build
 * on putText and are given the rows that placeMessageRows sets. textAttribute is a stored copy of
 * the text colours and has to be renewed whenever the scheme changes.
 */
#include "console/screen.h"

#include <iterator>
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
    // Only the end of video memory stops the text here; the right edge of the row does not.
    if (offset < 0 || offset + 1 >= platform::VideoBytes) break;
    platform::video.memory[offset] = static_cast<std::uint8_t>(c);
    platform::video.memory[offset + 1] = attr;
    offset += 2;
  }
}

namespace {

// Member pointers instead of colour values let one table serve whichever scheme is loaded.
struct RoleColours {
  std::uint8_t ColourScheme::*foreground;
  std::uint8_t ColourScheme::*background;
};

// In the order of Colour.
constexpr RoleColours Roles[] = {
    {&ColourScheme::titleFg, &ColourScheme::titleBg},   {&ColourScheme::textFg, &ColourScheme::textBg},
    {&ColourScheme::helpFg, &ColourScheme::helpBg},     {&ColourScheme::frameFg, &ColourScheme::frameBg},
    {&ColourScheme::frameFg, &ColourScheme::labelBg},   {&ColourScheme::frameFg, &ColourScheme::textBg},
    {&ColourScheme::keysFg, &ColourScheme::keysBg},     {&ColourScheme::foundFg, &ColourScheme::foundBg},
    {&ColourScheme::statusFg, &ColourScheme::statusBg}, {&ColourScheme::errorFg, &ColourScheme::errorBg},
    {&ColourScheme::pickFg, &ColourScheme::pickBg},
};
// Checks the number of entries only, with Pick as the last role; entries in the wrong order would
// still compile.
static_assert(std::size(Roles) == static_cast<std::size_t>(Colour::Pick) + 1);

}  // namespace

ColourPair coloursOf(Colour role) {
  const RoleColours& colours = Roles[static_cast<std::size_t>(role)];
  return {screen.scheme.*colours.foreground, screen.scheme.*colours.background};
}

std::uint8_t attribute(Colour role) {
  const ColourPair pair = coloursOf(role);
  return attribute(pair.foreground, pair.background);
}

void putText(int column, int row, Colour role, std::string_view text) {
  const ColourPair pair = coloursOf(role);
  putText(column, row, pair.foreground, pair.background, text);
}

void paintAttributes(int column, int row, int length, std::uint8_t attribute) {
  for (int i = 0; i < length; ++i) {
    // The + 1 picks the attribute byte, so the characters stay.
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

// Hides the cursor by moving it, so a caller that wants its place back has to call getCursor
// first.
void hideCursor() { setCursor(0, platform::HiddenCursorRow); }

void detectDisplay() {
  screen.monochromeAdapter = platform::host().monochromeDisplay();
  if (screen.monochromeAdapter) {
    screen.scheme = MonochromeSet;
    recomputeTextAttribute();
  }
}

namespace {
// The title colours are saved first because assigning the whole set overwrites them.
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
  screen.textAttribute = attribute(Colour::Text);
}

// For a form on rows 5 to 20 the prompt goes to row 2, the message to 3, the status to 22 and the
// keys to 23. With a first row below 3, promptRow would turn negative.
void placeMessageRows(int firstRow, int lastRow) {
  screen.promptRow = firstRow - 3;
  screen.messageRow = screen.promptRow + 1;
  screen.statusRow = lastRow + 2;
  screen.keysRow = screen.statusRow + 1;
}

void writeMessage(int row, Colour role, std::string_view text) {
  std::string padded(text.substr(0, MessageWidth));
  // Filling up to the full width wipes a longer text left from before; blankMessageRow relies on
  // this.
  padded.resize(MessageWidth, ' ');
  putText(MessageColumn, row, role, padded);
}

void blankMessageRow(int row) {
  writeMessage(row, Colour::Text, "");
}

}  // namespace console
