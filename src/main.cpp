// The program's entry: the Linux conventions (--help, --version, --keys),
// then Everdeck itself on the terminal host.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/tty_host.h"
#include "platform/video.h"
#include "shell/app.h"

namespace {

using platform::KeyCode;

void printHelp() {
  std::printf(
      "Usage: everdeck [NAME] [/M]\n"
      "       everdeck --keys | --help | --version\n"
      "\n"
      "Everdeck keeps card files on an 80 x 25 terminal screen.\n"
      "\n"
      "  NAME       the card file to open; a path with a directory makes that directory drive C:\n"
      "  /M         grey scheme on a colour display\n"
      "  --keys     show the key code of every key pressed (q twice to leave)\n"
      "  --help     show this text and exit\n"
      "  --version  show the version and exit\n"
      "\n"
      "Keys that the terminal or the desktop takes away:\n");
  for (std::string_view line : platform::terminal::fallbackKeyHelp()) {
    std::printf("  %.*s\n", static_cast<int>(line.size()), line.data());
  }
  std::printf(
      "\n"
      "Environment: EVERDECK_DRIVES (other drives, e.g. A=/media/usb:D=/srv/cards),\n"
      "EVERDECK_PRINTER (printer command), COMSPEC or SHELL (command shell),\n"
      "NO_COLOR (monochrome display).\n");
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

int runEverdeck(const std::vector<std::string>& arguments) {
  platform::terminal::TtyHost tty;
  platform::setHost(&tty);
  const char* drives = std::getenv("EVERDECK_DRIVES");
  const shell::StartupEnvironment environment{std::filesystem::current_path(), drives ? drives : ""};
  try {
    shell::runProgram(arguments, environment);
  } catch (const platform::ProgramExit& exit) {
    platform::setHost(nullptr);
    return exit.code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string first = arguments.empty() ? "" : arguments.front();
  if (first == "--help") {
    printHelp();
    return 0;
  }
  if (first == "--version") {
    std::printf("everdeck %s\n", EVERDECK_VERSION);
    return 0;
  }
  try {
    return first == "--keys" ? showKeys() : runEverdeck(arguments);
  } catch (const platform::ProgramExit& exit) {  // the terminal went away
    return exit.code;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "everdeck: %s\n", error.what());
    return 1;
  }
}
