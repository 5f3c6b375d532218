// The card file a command word works on, named as on Everdeck's command
// line, made the current file without a screen.
#pragma once

#include <string>

#include "app/program.h"

namespace app {

// Makes the card file of `name` the current file, named but not opened;
// what ended runs left beside it goes first.
void nameCommandCardFile(const std::string& name, const StartupEnvironment& environment);

// Closes the current card file when the command ends, however it ends, and
// removes the utility files that a failure (a full disk, say) left
// unfinished.
struct CommandCardFileCloser {
  CommandCardFileCloser() = default;
  CommandCardFileCloser(const CommandCardFileCloser&) = delete;
  CommandCardFileCloser& operator=(const CommandCardFileCloser&) = delete;
  ~CommandCardFileCloser();
};

}  // namespace app
