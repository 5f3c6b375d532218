// How a command word (export, import, ...) ended: its exit status and a
// message for standard error.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandOutcome {
  int status = 0;
  std::string message;               // empty when there is nothing to say
  std::vector<std::string> details;  // more lines for standard error, after the message
};

inline CommandOutcome failure(int status, std::string message) { return {status, std::move(message), {}}; }

}  // namespace app
