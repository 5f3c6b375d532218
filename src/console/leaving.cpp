/*
 * Runs the installed clean-up, if there is one, then hands status and message to the platform's
 * exit.
 */
#include "console/leaving.h"

#include <utility>

#include "platform/host.h"

namespace console {

LeavingState leaving;

void setLeaveCleanUp(CleanUp cleanUp) { leaving.cleanUp = cleanUp; }

void leaveProgram(int status, std::string message) {
  if (leaving.cleanUp != nullptr) leaving.cleanUp();
  platform::exitProgram(status, std::move(message));
}

}  // namespace console
