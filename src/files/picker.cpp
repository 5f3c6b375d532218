/*
 * Lets the user pick a file of the current directory from a one-row list, and change that
 * directory. The picker reads the directory once into a list of names without extensions, card
 * files first, and from then on works with an index into it. The group tag, the highlighted page
 * and the name handed back all follow from that index and the number of card files. Picking and
 * changing directory both end the program when the current directory cannot be read.
 */
#include "files/picker.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "cardfile/current_file.h"
#include "console/keys_row.h"
#include "console/notices.h"
#include "console/program_exit.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "platform/dos.h"
#include "platform/video.h"

namespace files {

using console::screen;
namespace dos = platform::dos;
namespace Key = console::Key;

namespace {

// Limits both groups together: card files are added first, so 256 of them leave no room for text
// files.
constexpr std::size_t MaxEntries = 256;
// Seven entries nine columns apart from column 12 put the last at 66 to 73, inside the 80-column
// screen.
constexpr int EntriesPerPage = 7;
constexpr int FirstEntryColumn = 12;
constexpr int EntryStride = 9;
constexpr int EntryWidth = 8;

// Indexes below cardFileCount are EDK files and the rest PRN files; each group is sorted by
// itself, so the whole must not be sorted again.
struct NameList {
  std::vector<std::string> entries;  // base names padded to 8 characters
  std::size_t cardFileCount = 0;
};

[[noreturn]] void directoryUnreadable() {
  console::showNotice(screen.promptRow, console::Colour::Error,
                      "Cannot find directory: Aborting program!            Press any key.");
  console::leaveProgram(platform::CannotRead, "Cannot find directory");
}

// The name up to its first dot, looking from the second character on, padded
// to eight characters.
std::string paddedBaseName(const std::string& fileName) {
  // Without such a dot, find gives npos and the minimum takes the whole name.
  const std::size_t dot = fileName.find('.', 1);
  std::string base = fileName.substr(0, std::min(dot, fileName.size()));
  // Also cuts a longer name, so an entry fills exactly the eight cells that showPage highlights.
  base.resize(EntryWidth, ' ');
  return base;
}

void addSorted(NameList& list, const char* pattern) {
  std::vector<std::string> found;
  for (const std::string& fileName : dos::findFiles(pattern)) found.push_back(paddedBaseName(fileName));
  std::sort(found.begin(), found.end());
  for (std::string& entry : found) {
    // Sorting comes before this limit, so the names dropped are the last in order, not the last
    // found.
    if (list.entries.size() == MaxEntries) return;
    list.entries.push_back(std::move(entry));
  }
}

NameList readNameList(PickedFiles files) {
  NameList list;
  addSorted(list, "*.EDK");
  list.cardFileCount = list.entries.size();
  if (files == PickedFiles::CardAndTextFiles) addSorted(list, "*.PRN");
  return list;
}

void writeGroupTag(const NameList& list, std::size_t selection) {
  const int row = screen.promptRow;
  if (selection < list.cardFileCount) {
    console::putText(console::MessageColumn, row, 7, screen.scheme.labelBg, "EDK");
  } else {
    console::putText(console::MessageColumn, row, screen.scheme.labelBg, 7, "PRN");
  }
}

void showPage(const NameList& list, std::size_t selection) {
  const int row = screen.messageRow;
  // Rounds down to a multiple of seven: selection 9 gives first 7, and its name stands at column
  // 12 + 9 * 2 = 30.
  const std::size_t first = selection / EntriesPerPage * EntriesPerPage;
  for (std::size_t i = first; i < list.entries.size() && i < first + EntriesPerPage; ++i) {
    console::putText(FirstEntryColumn + EntryStride * static_cast<int>(i - first), row, 7, 0, list.entries[i]);
  }
  const int column = FirstEntryColumn + EntryStride * static_cast<int>(selection - first);
  // Must follow the loop, which writes the names in plain colours.
  console::paintAttributes(column, row, EntryWidth, console::attribute(console::Colour::Pick));
}

std::string chosenName(const NameList& list, std::size_t selection) {
  std::string name = list.entries[selection];
  // Drops the padding: "APPLE   " among the card files gives "APPLE.EDK", while a full
  // eight-letter name has no blank and stays whole.
  name = name.substr(0, name.find(' '));
  return name + (selection < list.cardFileCount ? ".EDK" : ".PRN");
}

// Falls back to index 0 without a test or when the test holds for every name, so the list must not
// be empty.
std::size_t firstSelection(const NameList& list, NameTest notPreselected) {
  for (std::size_t i = 0; notPreselected != nullptr && i < list.entries.size(); ++i) {
    if (!notPreselected(chosenName(list, i))) return i;
  }
  return 0;
}

}  // namespace

console::KeyCode pickFile(std::string& name, PickedFiles files, NameTest notPreselected) {
  console::hideCursor();
  console::writeKeysLine(console::EscQuitKeys);
  console::blankMessageRow(screen.messageRow);
  if (!dos::currentDirectory()) directoryUnreadable();
  const NameList list = readNameList(files);
  // Returning here keeps the selection and the modulo by count below from meeting an empty list.
  if (list.entries.empty()) {
    console::showNotice(screen.promptRow, console::Colour::Status,
                        files == PickedFiles::CardAndTextFiles ? "No EDK or PRN files found in current directory!     Press any key."
                                         : "No EDK files found in current directory!            Press any key.");
    cardfile::reopenCardFile();
    return Key::Esc;
  }
  // The leading blanks leave room for the tag, which is therefore written after this text.
  console::writeMessage(screen.promptRow, console::Colour::Text,
                        "    file:     Select a file with the \x1B and \x1A keys and press Enter.");
  std::size_t selection = firstSelection(list, notPreselected);
  writeGroupTag(list, selection);
  showPage(list, selection);
  for (;;) {
    const console::KeyCode key = console::waitKey();
    if (key == Key::Esc) return Key::Esc;
    if (key == Key::Enter) {
      name = chosenName(list, selection);
      return Key::Enter;
    }
    if (key != Key::Left && key != Key::Right) continue;
    const std::size_t count = list.entries.size();
    // Wraps at both ends; adding count first keeps the unsigned value from going below zero: with
    // 5 names, Left from 0 gives (0 + 5 - 1) % 5 = 4.
    selection = key == Key::Left ? (selection + count - 1) % count : (selection + 1) % count;
    writeGroupTag(list, selection);
    // A last page can be shorter: with 9 names it shows two, and five of the page before would
    // remain.
    console::blankMessageRow(screen.messageRow);
    showPage(list, selection);
  }
}

}  // namespace files

namespace files {

namespace {

constexpr int DirectoryFieldColumn = 30;

// The typed path in DOS names: "C:" means the root of C:, and a directory
// given by its host name is its alias. Nothing when that names nothing.
std::optional<std::string> normalisedPath(const std::string& text) {
  // The added backslash makes the whole text a directory, and turns "C:" into "C:\".
  const std::optional<std::string> named = dos::withDosDirectories(text + '\\');
  if (!named) return std::nullopt;
  return dos::upperCaseName(*named);
}

void selectNamedDrive(const std::string& path) {
  // Drives count from 0, so "C:" selects 2. The letter must already be upper case, as
  // normalisedPath leaves it; a path without a drive changes nothing.
  if (path.size() >= 2 && path[1] == ':' && path[0] >= 'A' && path[0] <= 'Z') dos::selectDrive(path[0] - 'A');
}

// The prompt takes DOS paths; its keys row says so and which host
// directory the current drive's root is, cut at its start to fit.
std::string directoryKeysLine(const std::string& current) {
  const std::string root = current.substr(0, 3);  // "C:\"
  const std::string line = " Esc=quit   DOS form: " + root + "DIR   " + root + " is ";
  const auto host = dos::hostPath(root);
  std::string hostText = host ? host->string() : "";
  // Unsigned arithmetic: MessageWidth must exceed the line by at least the three dots, or the
  // subtractions wrap around.
  const std::size_t room = console::MessageWidth - line.size();
  // Keeps the end of the path: with room for 20, a path of 30 characters becomes the dots and its
  // last 17.
  if (hostText.size() > room) hostText = "..." + hostText.substr(hostText.size() - (room - 3));
  return line + hostText;
}

}  // namespace

void changeDirectory() {
  console::blankMessageRow(screen.messageRow);
  const std::optional<std::string> current = dos::currentDirectory();
  if (!current) directoryUnreadable();
  console::writeMessage(screen.keysRow, console::Colour::Keys, directoryKeysLine(*current));
  const console::PromptField field{screen.messageRow, DirectoryFieldColumn, cardfile::cardFile.outline.rightColumn,
                                   console::attribute(console::Colour::Text)};
  console::writeMessage(screen.promptRow, console::Colour::Text, "Current directory path:");
  console::putText(34, screen.promptRow, console::Colour::Text, *current);
  for (;;) {
    // Written again on each round, since the notice of a failed try takes the same row.
    console::writeMessage(screen.messageRow, console::Colour::Text, "New directory path:");
    // Leaving the field by another key than Enter, or with nothing typed, keeps the directory as
    // it is.
    if (console::promptInField(field, console::HelpTopic::Main) != Key::Enter) break;
    const std::string typed = console::readFieldWithoutBlanks(screen.messageRow, DirectoryFieldColumn, 75);
    if (typed.empty()) break;
    const std::optional<std::string> path = normalisedPath(typed);
    // The drive is selected only after the directory change succeeds, so a refused path leaves the
    // current drive alone.
    if (path && dos::changeDirectory(*path)) {
      selectNamedDrive(*path);
      break;
    }
    console::showNotice(screen.messageRow, console::Colour::Text,
                        "Directory not found.                                Press any key.");
  }
}

}  // namespace files
