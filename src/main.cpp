// The program's entry: the Linux conventions (options, --help, --version,
// --keys), then Everdeck itself on the terminal host.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/exchange_command.h"
#include "app/program.h"
#include "platform/batch_host.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/tty_host.h"
#include "platform/video.h"

namespace {

using platform::KeyCode;

constexpr const char* UsageLines =
    "Usage: everdeck [--] [NAME] [/M]\n"
    "       everdeck export NAME [--format csv|json|vcard] [--output FILE]\n"
    "       everdeck import NAME FILE [--format csv|json] [--type TYPE]\n"
    "       everdeck --keys | -h | --help | -V | --version\n";

void printHelp() {
  std::printf(
      "%s"
      "\n"
      "Everdeck keeps card files on an 80 x 25 terminal screen.\n"
      "\n"
      "  NAME           the card file to open; a path with a directory makes that\n"
      "                 directory drive C:\n"
      "  /M             grey scheme on a colour display\n"
      "  --             end of the options: a NAME that starts with \"-\" may follow\n"
      "  --keys         show the key code of every key pressed (q twice to leave)\n"
      "  -h, --help     show this text and exit\n"
      "  -V, --version  show the version and exit\n"
      "\n"
      "Cards in and out, in UTF-8, without a terminal:\n"
      "  export NAME    write every card of NAME to standard output (or --output\n"
      "                 FILE) as CSV (the default), JSON or vCard (--format)\n"
      "  import NAME FILE\n"
      "                 add the rows of FILE, CSV or JSON (--format; \"-\" reads\n"
      "                 standard input), to the card file NAME as a merge (F4)\n"
      "                 adds cards, each column to the line of its name, the old\n"
      "                 version kept as NAME.BAK; a new NAME gets one line per\n"
      "                 column and --type subject (the default), modified, name\n"
      "                 or basic. A bad row changes nothing (exit status 1).\n"
      "\n"
      "Keys that the terminal or the desktop takes away:\n",
      UsageLines);
  for (std::string_view line : platform::terminal::fallbackKeyHelp()) {
    std::printf("  %.*s\n", static_cast<int>(line.size()), line.data());
  }
  std::printf(
      "\n"
      "Environment: EVERDECK_DRIVES (other drives, e.g. A=/media/usb:D=/srv/cards),\n"
      "EVERDECK_PRINTER (printer command), COMSPEC or SHELL (command shell),\n"
      "NO_COLOR (monochrome display), TERM (a terminal without colours is monochrome).\n"
      "\n"
      "Exit status: 0 normal end; 1 the terminal failed, or another error; 2 wrong\n"
      "usage; 3 a file could not be opened or read; 4 a file could not be written;\n"
      "5 insufficient memory.\n"
      "\n"
      "F1 shows the keys of each screen; F8 on the main screen lists the cards, and\n"
      "typing there jumps to a card. The manual page everdeck(1) lists every key.\n");
}

void printUsageError(const std::string& problem) {
  std::fprintf(stderr, "everdeck: %s\n%sTry 'everdeck --help' for more information.\n", problem.c_str(),
               UsageLines);
}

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

void addKeyLine(KeyCode key) {
  platform::scrollWindowUp(1, 0, FirstKeyRow, platform::ScreenColumns - 1, platform::ScreenRows - 1, 0x07);
  writeRow(platform::ScreenRows - 1, keyLine(key), 0x07);
}

int showKeys() {
  platform::terminal::TtyHost tty;
  drawKeyScreen();
  KeyCode previous = 0;
  for (;;) {
    const KeyCode key = tty.waitKey();
    addKeyLine(key);
    if (key == LowerQ && previous == LowerQ) return 0;
    previous = key;
  }
}

app::StartupEnvironment startupEnvironment() {
  const char* drives = std::getenv("EVERDECK_DRIVES");
  return {std::filesystem::current_path(), drives ? drives : ""};
}

// Runs the program on the terminal; the terminal is restored when this
// returns how the program ended.
platform::ProgramExit runOnTerminal(const std::vector<std::string>& arguments) {
  platform::terminal::TtyHost tty;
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
int runEverdeck(const std::vector<std::string>& arguments) {
  const platform::ProgramExit end = runOnTerminal(arguments);
  if (!end.message.empty()) std::fprintf(stderr, "everdeck: %s\n", end.message.c_str());
  return end.code;
}

// export and import: no terminal, and nothing ever waits for a key.
int runExchange(const std::vector<std::string>& arguments) {
  const auto parsed = app::parseExchangeCommand(arguments);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    printUsageError(*problem);
    return platform::WrongUsage;
  }
  platform::BatchHost batch;
  platform::setHost(&batch);
  const app::CommandOutcome outcome = app::runExchangeCommand(std::get<app::ExchangeRequest>(parsed), startupEnvironment());
  platform::setHost(nullptr);
  if (!outcome.message.empty()) std::fprintf(stderr, "everdeck: %s\n", outcome.message.c_str());
  return outcome.status;
}

// What the command line asks for. An argument that starts with "-" is an
// option until "--" ends the options; every other argument, and every one
// after "--", goes to Everdeck's own command line.
struct Invocation {
  enum class Action { RunEverdeck, ShowKeys, ShowHelp, ShowVersion, WrongUsage };
  Action action = Action::RunEverdeck;
  std::vector<std::string> everdeckArguments;
  std::string unknownOption;
};

Invocation readCommandLine(const std::vector<std::string>& arguments) {
  using Action = Invocation::Action;
  Invocation invocation;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    if (optionsEnded || !argument.starts_with('-')) {
      invocation.everdeckArguments.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      return {Action::ShowHelp, {}, {}};
    } else if (argument == "-V" || argument == "--version") {
      return {Action::ShowVersion, {}, {}};
    } else if (argument == "--keys") {
      invocation.action = Action::ShowKeys;
    } else {
      return {Action::WrongUsage, {}, argument};
    }
  }
  return invocation;
}

int runInvocation(const Invocation& invocation) {
  using Action = Invocation::Action;
  switch (invocation.action) {
    case Action::ShowHelp:
      printHelp();
      return 0;
    case Action::ShowVersion:
      std::printf("everdeck %s\n", EVERDECK_VERSION);
      return 0;
    case Action::WrongUsage:
      printUsageError("unknown option '" + invocation.unknownOption + "'");
      return platform::WrongUsage;
    case Action::ShowKeys:
      return showKeys();
    case Action::RunEverdeck:
      return runEverdeck(invocation.everdeckArguments);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    if (app::isExchangeCommand(arguments)) return runExchange(arguments);
    return runInvocation(readCommandLine(arguments));
  } catch (const platform::ProgramExit& exit) {  // the terminal went away
    return exit.code;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "everdeck: %s\n", error.what());
    return 1;
  }
}
