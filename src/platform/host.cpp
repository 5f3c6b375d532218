/*
 * Keeps the one installed host behind a plain pointer that setHost swaps and host() hands out, and
 * ends the program by throwing.
 */
#include "platform/host.h"

#include <cstdlib>
#include <ctime>
#include <utility>

namespace platform {

namespace {
Host* currentHost = nullptr;
}

DateTime localNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0: 88 and 0 become 1988 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

Host& host() {
  if (currentHost == nullptr) std::abort();  // the entry point installs a host first
  return *currentHost;
}

void setHost(Host* newHost) { currentHost = newHost; }

void exitProgram(int code, std::string message) { throw ProgramExit{code, std::move(message)}; }

}  // namespace platform
