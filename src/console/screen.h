// Text screen primitives, the colour scheme and the message rows that
// follow the card form.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

struct ColourScheme {
  std::uint8_t titleFg, titleBg;
  std::uint8_t textFg, textBg;
  std::uint8_t helpFg, helpBg;
  std::uint8_t frameFg, frameBg;
  std::uint8_t labelBg;
  std::uint8_t keysFg, keysBg;
  std::uint8_t foundFg, foundBg;
  std::uint8_t statusFg, statusBg;
  std::uint8_t errorFg, errorBg;
  std::uint8_t pickFg, pickBg;
};

constexpr ColourScheme ColourSet{15, 4, 14, 0, 1, 7, 15, 4, 1, 4, 7, 15, 5, 10, 0, 15, 4, 1, 7};
constexpr ColourScheme GreySet{7, 0, 7, 0, 7, 0, 7, 0, 0, 0, 7, 0, 7, 7, 0, 7, 0, 0, 7};
constexpr ColourScheme MonochromeSet{15, 0, 15, 0, 15, 0, 15, 0, 0, 0, 15, 0, 15, 15, 0, 15, 0, 0, 15};

struct ScreenState {
  ColourScheme scheme = ColourSet;
  std::uint8_t textAttribute = 0x0E;
  bool monochromeAdapter = false;  // the video mode 7 answer; Alt-M is off then
  int promptRow = 0;
  int messageRow = 1;
  int statusRow = 23;
  int keysRow = 24;
};

extern ScreenState screen;

constexpr std::uint8_t attribute(int foreground, int background) {
  return static_cast<std::uint8_t>(background * 16 + (foreground & 15));
}

// The colour roles: each is a foreground and a background of the scheme in
// use, so that a change of scheme (Alt-M) recolours every role at once.
enum class Colour {
  Title,   // the title box
  Text,    // the card text, prompts, questions and notices
  Help,    // the help box
  Frame,   // the card form's border
  Label,   // the labels beside the card text
  Rule,    // the separator and the dividers across the card text
  Keys,    // the keys row
  Found,   // a search hit, the line chooser's bar
  Status,  // the status row, marks and progress messages
  Error,   // the fatal-error box
  Pick,    // the picker's and the list's bar
};

struct ColourPair {
  int foreground;
  int background;
};

ColourPair coloursOf(Colour role);
std::uint8_t attribute(Colour role);

// Writes text from (column, row) on; past column 79 it runs on at column 0
// of the next row. Stops at the end of the screen.
void putText(int column, int row, int foreground, int background, std::string_view text);
void putText(int column, int row, Colour role, std::string_view text);
// Gives `length` cells from (column, row) on a new attribute; their
// characters stay.
void paintAttributes(int column, int row, int length, std::uint8_t attribute);
// Clears the rectangle (inclusive) and puts the cursor at its top left.
void clearWindow(int left, int top, int right, int bottom, int foreground, int background);
void setCursor(int column, int row);
struct CursorPosition {
  int column;
  int row;
};
CursorPosition getCursor();
void hideCursor();

void detectDisplay();
void selectGreyScheme();
void selectColourScheme();
void recomputeTextAttribute();

// Places the four message rows around a card whose rows run from firstRow
// to lastRow.
void placeMessageRows(int firstRow, int lastRow);

// Every full-width message is 66 characters at column 10.
constexpr int MessageColumn = 10;
constexpr int MessageWidth = 66;
void writeMessage(int row, Colour role, std::string_view text);
void blankMessageRow(int row);  // 66 blanks in the text colours

}  // namespace console
