// The errors that end the program: one table of each error's code, the
// message of its box, the summary that goes to standard error and the exit
// status.
#pragma once

#include <span>
#include <string_view>

namespace console {

enum FatalCode : int {
  CannotOpenDataFile = 1,
  CannotOpenUtilityFile = 2,
  CannotReadDataFile = 10,
  CannotWriteUtilityFile = 11,
  CannotWriteNewFile = 12,
  CannotReadInputFile = 13,
  CannotWriteOutputFile = 20,
  InsufficientMemory = 100,
};

struct FatalError {
  FatalCode code;
  std::string_view message;  // the 66 cells of the box on the prompt row
  std::string_view summary;  // its first part, for standard error
  int exitStatus;            // what could not be read, what could not be written, or memory
};

std::span<const FatalError> fatalErrors();

// The message of a fatal-error code, or an empty text for an unknown code.
std::string_view fatalMessage(FatalCode code);
// The exit status of a fatal-error code.
int fatalExitStatus(FatalCode code);
// Shows the error on the prompt row, waits for a key and leaves the
// program with the code's exit status, its summary ("Cannot read data
// file") going to standard error.
[[noreturn]] void fatalError(FatalCode code);

}  // namespace console
