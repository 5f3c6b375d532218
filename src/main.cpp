// The program's entry: the Linux conventions (options, --help, --version,
// --keys, the command words), then Everdeck itself on the terminal host.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/diagnostics.h"
#include "app/linux_options.h"
#include "app/program.h"
#include "app/subcommands.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/tty_host.h"
#include "platform/video.h"

namespace {

using platform::KeyCode;

// --keys: a screen that lists each key with its code, drawn through the
// terminal host as the program's own screens are.
constexpr int FirstKeyRow = 10;
using platform::Key::LowerQ;

void writeRow(int row, std::string_view text, std::uint8_t attribute) {
  for (int column = 0; column < platform::ScreenColumns; ++column) {
    const int offset = platform::cellOffset(column, row);
    platform::video.memory[offset] = column < static_cast<int>(text.size()) ? text[column] : ' ';
    platform::video.memory[offset + 1] = attribute;
  }
}

std::string keyLine(KeyCode key) {
  char code[16];
  std::snprintf(code, sizeof code, "  0x%04X  ", key);
  const auto character = static_cast<std::uint8_t>(key & 0xFF);
  // A character without a key of its own is shown as itself: the screen
  // holds code page 437, the name would be UTF-8.
  const bool codePageCharacter = (key >> 8) == 0 && character >= 0x7F;
  return code + (codePageCharacter ? std::string(1, static_cast<char>(character))
                                   : platform::terminal::keyName(key));
}

void drawKeyScreen() {
  writeRow(0, " Everdeck key display: press keys to see their codes. Press q twice to leave.", 0x70);
  writeRow(2, " Keys that the terminal or the desktop takes away:", 0x0F);
  int row = 3;
  for (std::string_view line : platform::terminal::fallbackKeyHelp()) writeRow(row++, "   " + std::string(line), 0x07);
  platform::video.cursorRow = platform::HiddenCursorRow;
}

// The newest key goes on the last row the window shows.
void addKeyLine(KeyCode key, int windowRows) {
  const int lastRow = std::min(windowRows, platform::ScreenRows) - 1;
  platform::scrollWindowUp(1, 0, FirstKeyRow, platform::ScreenColumns - 1, lastRow, 0x07);
  writeRow(lastRow, keyLine(key), 0x07);
}

int showKeys() {
  platform::terminal::TtyHost tty(platform::terminal::MouseReporting::Off);
  drawKeyScreen();
  KeyCode previous = 0;
  for (;;) {
    const KeyCode key = tty.waitKey();
    addKeyLine(key, tty.windowSize().rows);
    if (key == LowerQ && previous == LowerQ) return 0;
    previous = key;
  }
}

app::StartupEnvironment startupEnvironment() {
  const char* drives = std::getenv("EVERDECK_DRIVES");
  return {std::filesystem::current_path(), drives ? drives : ""};
}

// The mouse is the program's unless --no-mouse or EVERDECK_MOUSE=off
// leaves it to the terminal.
platform::terminal::MouseReporting mouseReporting(bool noMouseOption) {
  const char* setting = std::getenv("EVERDECK_MOUSE");
  const bool off = noMouseOption || (setting != nullptr && std::string_view(setting) == "off");
  return off ? platform::terminal::MouseReporting::Off : platform::terminal::MouseReporting::On;
}

// Runs the program on the terminal; the terminal is restored when this
// returns how the program ended.
platform::ProgramExit runOnTerminal(const std::vector<std::string>& arguments, bool noMouseOption) {
  platform::terminal::TtyHost tty(mouseReporting(noMouseOption));
  platform::setHost(&tty);
  const app::StartupEnvironment environment = startupEnvironment();
  try {
    app::runProgram(arguments, environment);
  } catch (platform::ProgramExit& exit) {
    platform::setHost(nullptr);
    return std::move(exit);
  }
}

// A failure's message goes to standard error after the terminal is back.
int runEverdeck(const std::vector<std::string>& arguments, bool noMouseOption) {
  const platform::ProgramExit end = runOnTerminal(arguments, noMouseOption);
  if (!end.message.empty()) app::printError(end.message);
  return end.code;
}

// A command word: no terminal, and nothing ever waits for a key.
int runSubcommand(const app::Subcommand& command, const std::vector<std::string>& arguments) {
  const app::CommandOutcome outcome = app::runSubcommand(command, arguments, startupEnvironment());
  if (outcome.status == platform::WrongUsage) {
    app::printUsageError(outcome.message);
  } else if (!outcome.message.empty()) {
    app::printError(outcome.message);
  }
  for (const std::string& line : outcome.details) app::printError(line);
  return outcome.status;
}

int runInvocation(const app::Invocation& invocation) {
  using Action = app::Invocation::Action;
  switch (invocation.action) {
    case Action::ShowHelp:
      std::fputs(app::helpText().c_str(), stdout);
      return 0;
    case Action::ShowVersion:
      std::printf("everdeck %s\n", EVERDECK_VERSION);
      return 0;
    case Action::WrongUsage:
      app::printUsageError("unknown option '" + invocation.unknownOption + "'");
      return platform::WrongUsage;
    case Action::ShowKeys:
      return showKeys();
    case Action::RunEverdeck:
      return runEverdeck(invocation.everdeckArguments, invocation.noMouse);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    if (const app::Subcommand* command = app::findSubcommand(arguments)) return runSubcommand(*command, arguments);
    return runInvocation(app::readInvocation(arguments));
  } catch (const platform::ProgramExit& exit) {  // the terminal went away
    return exit.code;
  } catch (const std::bad_alloc&) {
    app::printError("Insufficient memory");
    return platform::OutOfMemory;
  } catch (const std::exception& error) {
    app::printError(error.what());
    return 1;
  }
}
