/*
 * Looks up what a fatal code shows and returns, and ends the program with it. The message, the
 * exit status and the closing screen all go through errorOf, which searches one constant table and
 * falls back to a shared entry, so a lookup has a result for any code. fatalError draws first,
 * then waits for a key, then leaves, so the text can be read before the program ends.
 */
#include "console/fatal_errors.h"

#include <algorithm>
#include <string>

#include "console/keyboard.h"
#include "console/keys_row.h"
#include "console/program_exit.h"
#include "console/screen.h"
#include "platform/host.h"
#include "platform/video.h"

namespace console {

namespace {

// Each message is padded so that "Press any key." starts at its cell 51, counted from 0. The
// search takes the first match, so a code must stand here only once.
constexpr FatalError Errors[] = {
    {CannotOpenDataFile, " Cannot open data file: Aborting program!          Press any key. ",
     "Cannot open data file", platform::CannotRead},
    {CannotOpenUtilityFile, " Cannot open utility file: Aborting program!       Press any key. ",
     "Cannot open utility file", platform::CannotWrite},
    {CannotReadDataFile, " Cannot read data file: Aborting program!          Press any key. ",
     "Cannot read data file", platform::CannotRead},
    {CannotWriteUtilityFile, " Cannot write to utility file: Aborting program!   Press any key. ",
     "Cannot write to utility file", platform::CannotWrite},
    {CannotWriteNewFile, " Cannot write to the new file: Aborting program!   Press any key. ",
     "Cannot write to the new file", platform::CannotWrite},
    {CannotReadInputFile, " Cannot read input file: Aborting program!         Press any key. ",
     "Cannot read input file", platform::CannotRead},
    {CannotWriteOutputFile, " Cannot write to output file: Aborting program!    Press any key. ",
     "Cannot write to output file", platform::CannotWrite},
    {InsufficientMemory, " Insufficient memory: Aborting Program!            Press any key. ",
     "Insufficient memory", platform::OutOfMemory},
};

// An unknown code shows no box and tells nothing, and counts as a failed
// write.
constexpr FatalError UnknownError{FatalCode{}, {}, {}, platform::CannotWrite};

const FatalError& errorOf(FatalCode code) {
  const auto* found = std::find_if(std::begin(Errors), std::end(Errors),
                                   [code](const FatalError& error) { return error.code == code; });
  // Both operands are constants of the same type, so this gives a reference to a lasting object; a
  // temporary in either place would leave callers with a dangling one.
  return found == std::end(Errors) ? UnknownError : *found;
}

}  // namespace

std::span<const FatalError> fatalErrors() { return Errors; }

std::string_view fatalMessage(FatalCode code) { return errorOf(code).message; }

int fatalExitStatus(FatalCode code) { return errorOf(code).exitStatus; }

void fatalError(FatalCode code) {
  const FatalError& error = errorOf(code);
  platform::closeWindowPage();  // the error shows on the screen
  hideCursor();
  blankMessageRow(screen.messageRow);
  blankMessageRow(screen.statusRow);
  writeKeysLine(EscQuitKeys);
  // Code 3, for example, has no entry: the prompt row is left undrawn, but the key is still
  // awaited.
  if (!error.message.empty()) {
    putText(MessageColumn, screen.promptRow, Colour::Error, error.message);
  }
  waitKey();
  // Must not return, since fatalError is declared [[noreturn]].
  leaveProgram(error.exitStatus, std::string(error.summary));
}

}  // namespace console
