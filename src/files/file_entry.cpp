#include "files/file_entry.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "cardfile/current_file.h"
#include "cardfile/leftovers.h"
#include "cardfile/session_claim.h"
#include "cardform/card_view.h"
#include "cardform/designer.h"
#include "cardform/form.h"
#include "console/keys_row.h"
#include "console/prompt.h"
#include "console/questions.h"
#include "console/screen.h"
#include "files/picker.h"

namespace files {

using cardfile::cardFile;
namespace dos = platform::dos;

namespace {

// Reads the opened file's header and draws its card form.
void loadFile() {
  cardfile::loadHeader();
  const cardfile::CardOutline& outline = cardFile.outline;
  console::placeMessageRows(outline.firstRow, outline.lastRow);
  console::clearWindow(0, 0, 79, 24, 7, 0);
  cardform::drawCardForm(cardfile::loadedLabels());
}

void finish() {
  cardfile::settleLoadedFile();
  console::hideCursor();
}

constexpr int NameColumn = 27;
constexpr int NameReadEnd = 75;

// Asks on the prompt row until a name is typed or picked; nothing on Esc.
std::optional<std::string> askForName() {
  for (;;) {
    console::writeMessage(console::screen.promptRow, console::Colour::Text, "Enter file name:");
    console::blankMessageRow(console::screen.messageRow);
    const console::PromptField field = cardform::fieldToCardEdge(console::screen.promptRow, NameColumn);
    if (console::promptInField(field, console::HelpTopic::FileName) == console::Key::Esc) return std::nullopt;
    std::string name = console::readFieldWithoutBlanks(console::screen.promptRow, NameColumn, NameReadEnd);
    if (!name.empty()) return name;
    console::blankMessageRow(console::screen.promptRow);
    const console::KeyCode picked = pickFile(name, PickedFiles::CardFiles);
    console::writeKeysLine(console::HelpEscQuitKeys);
    if (picked != console::Key::Esc) return name;
  }
}

enum class Opening { Opened, NotOpened, NotDosName };

Opening openCardFile(const std::string& name) {
  const std::optional<std::string> fileName = fullCardFileName(name);
  if (!fileName) return Opening::NotDosName;
  return cardfile::openCardFileNamed(*fileName) ? Opening::Opened : Opening::NotOpened;
}

// Every notice of the name entry: on the prompt row, until a key.
void showEntryNotice(const std::string& text) {
  console::hideCursor();
  console::blankMessageRow(console::screen.promptRow);
  console::blankMessageRow(console::screen.messageRow);
  console::putText(console::MessageColumn, console::screen.promptRow, console::Colour::Text, text);
  console::writeKeysLine(console::EscQuitKeys);
  console::waitKey();
  console::writeKeysLine(console::HelpEscQuitKeys);
}

void refuseFileOfAnotherSession() {
  cardfile::closeCardFile();
  showEntryNotice(cardfile::heldElsewhereText(cardFile.fileName));
}

// A name that did not open: true when nothing is there and a file could
// be created, so the question may be asked; otherwise a notice says why
// not.
bool mayBeCreated() {
  switch (dos::nameStatus(cardFile.fileName)) {
    case dos::NameStatus::Missing:
      return true;
    case dos::NameStatus::CannotCreate:
      showEntryNotice(cardFile.fileName + " cannot be created.");
      return false;
    case dos::NameStatus::Opens:
    case dos::NameStatus::CannotOpen:
      break;
  }
  showEntryNotice(cardFile.fileName + " cannot be opened.");
  return false;
}

console::Answer askToCreate() {
  console::hideCursor();
  console::blankMessageRow(console::screen.messageRow);
  console::putText(console::MessageColumn, console::screen.messageRow, console::Colour::Text,
                   cardFile.fileName + " does not exist. Create a new file (Y/N)?");
  console::writeKeysLine(console::EscQuitKeys);
  return console::waitForYesNo();
}

// The current directory of the current drive, ending in a backslash.
std::string currentDirectoryWithSlash(const std::string& drive) {
  std::string current = dos::currentDirectory().value_or(drive + "\\");
  if (current.size() != 3) current += '\\';
  return current;
}

// Folds "." and ".." out of an absolute directory; ".." at the root stays
// at the root.
std::string foldedDirectory(const std::string& directory) {
  std::vector<std::string> parts;
  std::size_t start = 1;
  while (start < directory.size()) {
    const std::size_t end = directory.find('\\', start);
    const std::string part = directory.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string folded = "\\";
  for (const std::string& part : parts) folded += part + "\\";
  return folded;
}

// A DOS name completed: upper case, drive and directory, the extension.
std::string completedDosName(const std::string& typed, std::string_view extension) {
  std::string name = dos::upperCaseName(typed);
  if (name.size() >= 2 && name[1] == ':' && (name.size() < 3 || name[2] != '\\')) {
    name.insert(2, "\\");
  }
  dos::PathParts parts = dos::splitPath(name);
  if (parts.drive.empty()) parts.drive = std::string(1, static_cast<char>('A' + dos::currentDrive())) + ":";
  if (parts.directory.empty() || parts.directory[0] != '\\') {
    // The card file's names must stay full paths: a later change of the
    // current directory must not make a save land in another file.
    const dos::PathParts here = dos::splitPath(currentDirectoryWithSlash(parts.drive));
    parts.drive = here.drive;
    parts.directory = here.directory + parts.directory;
  }
  parts.directory = foldedDirectory(parts.directory);
  parts.extension = extension.empty() ? dos::upperCaseName(dos::splitPath(name).extension) : std::string(extension);
  return dos::joinPath(parts);
}

// The last part of a name, with `extension` in place of its own: a DOS
// name, or a name the host must have.
bool takesDosName(const std::string& name, std::string_view extension) {
  // The parts as completedDosName takes them: a drive, then the directory
  // up to the last separator.
  const std::string path = name.size() >= 2 && name[1] == ':' ? name.substr(2) : name;
  const std::string last = path.substr(path.find_last_of("\\/") + 1);
  if (extension.empty()) return dos::isDosName(last);
  return dos::isDosName(last.substr(0, last.rfind('.')) + std::string(extension));
}

// A name that names no host file means what DOS makes of it, its parts
// cut to 8.3, as long as nothing is under the cut name: a new file so
// gets the DOS name the name entry shows, and a cut name never stands for
// a file that is there (CONTACTS.EDK for "contacts-hom.edk").
std::optional<std::string> cutWhereNothingIs(const std::string& name, std::string_view extension) {
  std::string cut = completedDosName(name, extension);
  switch (dos::nameStatus(cut)) {
    case dos::NameStatus::Missing:
    case dos::NameStatus::CannotCreate:
      return cut;
    case dos::NameStatus::Opens:
    case dos::NameStatus::CannotOpen:
      break;
  }
  return std::nullopt;
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

std::optional<std::string> fullFileName(const std::string& given, std::string_view extension) {
  using dos::HostNameMatch;
  if (const auto exact = dos::hostFileNamed(given, HostNameMatch::Exact); exact && exact->alias) return exact->dosName;
  const std::optional<std::string> named = dos::withDosDirectories(given);
  if (!named) return std::nullopt;
  if (takesDosName(*named, extension)) return completedDosName(*named, extension);
  const std::string candidates[] = {given, given + lowerCase(extension)};
  for (const HostNameMatch match : {HostNameMatch::Exact, HostNameMatch::IgnoringCase}) {
    for (const std::string& candidate : candidates) {
      if (const auto found = dos::hostFileNamed(candidate, match)) return found->dosName;
    }
  }
  return cutWhereNothingIs(*named, extension);
}

std::optional<std::string> fullCardFileName(const std::string& given) { return fullFileName(given, ".EDK"); }

std::string notDosNameNotice(const std::string& given) { return given + " names no file and is not a DOS name."; }

void enterFileName(EntryMode mode, const std::string& name) {
  const cardfile::LoadedFileMark previous = cardfile::markLoadedFile();
  console::writeKeysLine(console::HelpEscQuitKeys);
  std::optional<std::string> typed = name;
  bool ask = mode == EntryMode::Prompt;
  for (;; ask = true) {
    if (ask) typed = askForName();
    if (!typed) {
      cardfile::returnToLoadedFile(previous);
      return;
    }
    const Opening opening = openCardFile(*typed);
    if (opening == Opening::NotDosName) {
      showEntryNotice(notDosNameNotice(*typed));
      continue;
    }
    if (opening == Opening::NotOpened) {
      if (!mayBeCreated()) continue;
      const console::Answer answer = askToCreate();
      if (answer == console::Answer::Cancel) {
        cardfile::returnToLoadedFile(previous);
        return;
      }
      console::writeKeysLine(console::HelpEscQuitKeys);
      if (answer == console::Answer::No) continue;
      if (cardform::designOutline() == console::Key::Esc) {
        console::writeKeysLine(console::HelpEscQuitKeys);
        if (!previous.loaded) continue;
        cardfile::returnToLoadedFile(previous);
        cardfile::readCard(0);
        cardform::showCard();
        return;
      }
    }
    const cardfile::ClaimOutcome claim = cardfile::claimOpenCardFile();
    if (claim == cardfile::ClaimOutcome::Refused) {
      refuseFileOfAnotherSession();
      continue;
    }
    loadFile();
    finish();
    // What ended runs left beside the file goes when a session takes it
    // up, not on each reload of a file it holds.
    if (claim == cardfile::ClaimOutcome::Taken) cardfile::removeLeftUtilityFiles();
    return;
  }
}

}  // namespace files
