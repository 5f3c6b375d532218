// The card file a command word works on, named as on Everdeck's command
// line, made the current file without a screen.
#pragma once

#include <optional>
#include <string>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

// Makes the card file of `name` the current file, named but not opened;
// what ended runs left beside it goes first. False, and nothing named,
// when `name` is not a DOS name and names no file (notDosNameMessage says
// so).
bool nameCommandCardFile(const std::string& name, const StartupEnvironment& environment);
std::string notDosNameMessage(const std::string& name);

// Names the card file of `name` current, opens it and reads its header; the
// failure to report when it does not open.
std::optional<CommandOutcome> openCommandCardFile(const std::string& name, const StartupEnvironment& environment);

// Why the current file's name, which did not open as a card file, takes
// no new one either: something is there that is not a card file (status
// 3), or nothing can be made under it (status 4). Nothing when a new card
// file can be made.
std::optional<CommandOutcome> refusedAsNewCardFile();

// Closes the current card file and lets go of its claim when the command
// ends, however it ends, and removes the utility files that a failure (a
// full disk, say) left unfinished.
struct CommandCardFileCloser {
  CommandCardFileCloser() = default;
  CommandCardFileCloser(const CommandCardFileCloser&) = delete;
  CommandCardFileCloser& operator=(const CommandCardFileCloser&) = delete;
  ~CommandCardFileCloser();
};

}  // namespace app
