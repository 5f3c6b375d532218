// How a command word (export, import, ...) ended: its exit status and a
// message for standard error.
#pragma once

#include <string>
#include <utility>

namespace app {

struct CommandOutcome {
  int status = 0;
  std::string message;  // empty when there is nothing to say
};

inline CommandOutcome failure(int status, std::string message) { return {status, std::move(message)}; }

}  // namespace app
