// Leaving the program, from any module. The app installs the clean-up it
// does on the way out (the card file closed, the screen cleared, the
// start-up directory restored); the folders below it end the program
// through leaveProgram without knowing what that clean-up is.
#pragma once

#include <string>

namespace console {

using CleanUp = void (*)();

struct LeavingState {
  CleanUp cleanUp = nullptr;
};

extern LeavingState leaving;

void setLeaveCleanUp(CleanUp cleanUp);

// Runs the installed clean-up and ends the program with `status`; a
// failure's `message` goes to standard error.
[[noreturn]] void leaveProgram(int status = 0, std::string message = {});

}  // namespace console
