#include "console/leaving.h"

#include "platform/host.h"

namespace console {

LeavingState leaving;

void setLeaveCleanUp(CleanUp cleanUp) { leaving.cleanUp = cleanUp; }

void leaveProgram(int status) {
  if (leaving.cleanUp != nullptr) leaving.cleanUp();
  platform::exitProgram(status);
}

}  // namespace console
