// Questions, notices and the fatal-error box. There are no dialog boxes:
// every question is a 66-character text at column 10 of a message row, and
// the keys row says which keys apply.
#pragma once

#include <string>
#include <string_view>

#include "console/help_topic.h"
#include "console/keyboard.h"

namespace console {

constexpr std::string_view EscQuitKeys =
    " Esc=quit                                                         ";
constexpr std::string_view HelpEscQuitKeys =
    " F1=help                                                 Esc=quit ";

// The notice when no printer command is set up (and lpr is not there).
constexpr std::string_view NoPrinterNotice =
    "   No printer is set up (EVERDECK_PRINTER).      Press any key.   ";

// Writes a key-help line at column 10 of the keys row in the key colours.
void writeKeysLine(std::string_view text);

// Shows a notice that ends in "Press any key." and swallows the next key.
void showNotice(int row, int foreground, int background, std::string_view text);

// A notice that work is done ("Card saved.", "12 cards deleted."): it waits
// for no key. The main screen and the card editor show it on the prompt
// row when they next wait for a key (a text past 66 characters goes on at
// column 10 of the message row), and the key that follows clears it and is
// then acted on as usual. A later notice replaces one not shown yet.
struct DoneNotice {
  std::string text;
  bool shown = false;
  bool showable = false;  // the key loop waiting now shows notices
};

extern DoneNotice doneNotice;

void tellDone(std::string text);
// By a key loop, before it waits; a notice told while it waits (an
// untypable character, keyboard.h) then shows at once.
void showDoneNotice();
// By a key loop, after the key came: blanks the rows the notice took.
void clearDoneNotice();

// "1 card", "12 cards".
std::string cardCountText(long count);

enum class Answer { Yes, No, Cancel };
// Waits for Y, y, N, n or Esc; every other key is ignored, but F1 shows
// the help pages of `helpTopic` and waits again.
Answer waitForYesNo(HelpTopic helpTopic = HelpTopic::None);

// Reads the cells of a field back from the screen as a decimal number:
// leading blanks skipped, an optional sign, digits up to the first
// non-digit; no digits give 0. A value past 32 bits wraps around.
long readNumberField(int row, int firstColumn, int lastColumn);

enum FatalCode {
  CannotOpenDataFile = 1,
  CannotOpenUtilityFile = 2,
  CannotReadDataFile = 10,
  CannotWriteUtilityFile = 11,
  CannotWriteNewFile = 12,
  CannotReadInputFile = 13,
  CannotWriteOutputFile = 20,
  InsufficientMemory = 100,
};

// The message of a fatal-error code, or an empty text for an unknown code.
std::string_view fatalMessage(int code);
// The exit status of a fatal-error code: what could not be read, what
// could not be written, or memory.
int fatalExitStatus(int code);
// Shows the error on the prompt row, waits for a key and leaves the
// program with the code's exit status, the message's first part
// ("Cannot read data file") going to standard error.
[[noreturn]] void fatalError(int code);

}  // namespace console
