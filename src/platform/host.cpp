#include "platform/host.h"

#include <cstdlib>
#include <utility>

namespace platform {

namespace {
Host* currentHost = nullptr;
}

Host& host() {
  if (currentHost == nullptr) std::abort();  // the entry point installs a host first
  return *currentHost;
}

void setHost(Host* newHost) { currentHost = newHost; }

void exitProgram(int code, std::string message) { throw ProgramExit{code, std::move(message)}; }

}  // namespace platform
