/*
 * Splits the Linux command line into options and the arguments Everdeck itself reads, and builds
 * the usage and help texts. readInvocation just reports what was asked for and leaves acting on it
 * to the caller. Both texts draw on the subcommands() table, so a command added there appears in
 * both.
 */
#include "app/linux_options.h"

#include <cstdio>
#include <string_view>

#include "app/diagnostics.h"
#include "app/subcommands.h"
#include "platform/terminal/key_decoder.h"

namespace app {

std::string usageText() {
  std::string text = "Usage: everdeck [--no-mouse] [--] [NAME] [/M]\n";
  for (const Subcommand& command : subcommands()) text += "       everdeck " + std::string(command.usage) + "\n";
  text += "       everdeck --keys | -h | --help | -V | --version\n";
  return text;
}

std::string helpText() {
  std::string text = usageText() +
                     "\n"
                     "Everdeck keeps card files on an 80 x 25 terminal screen.\n"
                     "\n"
                     "  NAME           the card file to open; a path with a directory makes that\n"
                     "                 directory drive C:\n"
                     "  /M             grey scheme on a colour display\n"
                     "  --no-mouse     leave the mouse to the terminal (its own selection)\n"
                     "  --             end of the options: a NAME that starts with \"-\" may follow\n"
                     "  --keys         show the key code of every key pressed (q twice to leave)\n"
                     "  -h, --help     show this text and exit\n"
                     "  -V, --version  show the version and exit\n"
                     "\n"
                     "Cards in and out, in UTF-8, without a terminal:\n";
  // Added as it stands, so a command's help must bring its own indentation and line ends; the
  // fallback keys below get theirs here.
  for (const Subcommand& command : subcommands()) text += command.help;
  text += "\nKeys that the terminal or the desktop takes away:\n";
  for (std::string_view line : platform::terminal::fallbackKeyHelp()) text += "  " + std::string(line) + "\n";
  text +=
      "\n"
      "Environment: EVERDECK_DRIVES (other drives, e.g. A=/media/usb:D=/srv/cards),\n"
      "EVERDECK_PRINTER (printer command), COMSPEC or SHELL (command shell),\n"
      "EVERDECK_MOUSE=off (as --no-mouse), NO_COLOR (monochrome display), TERM (a\n"
      "terminal without colours is monochrome).\n"
      "\n"
      "Exit status: 0 normal end; 1 the terminal failed, or another error; 2 wrong\n"
      "usage; 3 a file could not be opened or read; 4 a file could not be written;\n"
      "5 insufficient memory.\n"
      "\n"
      "F1 shows the keys of each screen; F8 on the main screen lists the cards, and\n"
      "typing there jumps to a card. The manual page everdeck(1) lists every key.\n";
  return text;
}

void printUsageError(const std::string& problem) {
  printError(problem);
  std::fprintf(stderr, "%sTry 'everdeck --help' for more information.\n", usageText().c_str());
}

// Help, version and an unknown option return at once, so the first of them decides: "--help
// --bogus" shows the help, "--bogus --help" is wrong usage. --keys and --no-mouse are noted and
// the scan goes on, so "--keys --help" shows the help.
Invocation readInvocation(const std::vector<std::string>& arguments) {
  using Action = Invocation::Action;
  Invocation invocation;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // Once the options have ended, a second "--" is an ordinary argument. Before that a lone "-"
    // counts as an option and, matching none, is wrong usage.
    if (optionsEnded || !argument.starts_with('-')) {
      invocation.everdeckArguments.push_back(argument);
    } else if (argument == "--") {
      // The "--" itself is dropped, not passed on.
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      return {Action::ShowHelp, {}, {}};
    } else if (argument == "-V" || argument == "--version") {
      return {Action::ShowVersion, {}, {}};
    } else if (argument == "--keys") {
      invocation.action = Action::ShowKeys;
    } else if (argument == "--no-mouse") {
      invocation.noMouse = true;
    } else {
      return {Action::WrongUsage, {}, argument};
    }
  }
  return invocation;
}

}  // namespace app
