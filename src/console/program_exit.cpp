/*
 * Keeps one clean-up pointer, where a later setLeaveCleanUp replaces the earlier one, and calls it
 * before the platform ends the program.
 */
#include "console/program_exit.h"

#include <utility>

#include "platform/host.h"
#include "platform/module_state.h"

namespace console {

LeavingState leaving;
const platform::StartState<LeavingState> leavingStart(leaving);

void setLeaveCleanUp(CleanUp cleanUp) { leaving.cleanUp = cleanUp; }

void leaveProgram(int status, std::string message) {
  if (leaving.cleanUp != nullptr) leaving.cleanUp();
  platform::exitProgram(status, std::move(message));
}

}  // namespace console
