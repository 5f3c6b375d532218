// Host file names that are not DOS names through every way the program
// takes a name: the command line, the name prompt, the picker, F7's output
// name and F4's input name. Each reaches its own file under its alias, or is
// refused; no name ever reads or writes another file.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "cardfile/current_file.h"
#include "console/screen.h"
#include "platform/dos.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using support::Scenario;

// Each file holds one card whose first line tells which file it is. In
// byte order the long names get CONTAC~1, CONTAC~2, NOTES~1 (the second
// spelling of NOTES.EDK) and PHONEB~1.
const std::map<std::string, std::string> HostFiles = {
    {"CONTACTS.EDK", "Short"},       // the cut form of the long names
    {"Contacts-Work.EDK", "Work"},   // CONTAC~1.EDK
    {"contacts-home.edk", "Home"},   // CONTAC~2.EDK
    {"NOTES.EDK", "Upper"},
    {"notes.edk", "Lower"},          // NOTES~1.EDK
    {"phone.book.edk", "Dotted"},    // PHONEB~1.EDK
};

std::vector<std::uint8_t> cardsOf(const std::string& firstLine) {
  return support::cardFileBytes(support::defaultDesign(), {{firstLine}});
}

void writeHostFiles(const Scenario& s) {
  for (const auto& [host, firstLine] : HostFiles) s.writeFile(host, cardsOf(firstLine));
}

// Every file of the directory as it was written, and nothing else.
void expectFilesUntouched(const Scenario& s, const std::string& except = "") {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(s.directory())) names.insert(entry.path().filename());
  std::set<std::string> expected;
  for (const auto& [host, firstLine] : HostFiles) {
    expected.insert(host);
    if (host != except) {
      EXPECT_EQ(s.readFile(host), cardsOf(firstLine)) << host;
    }
  }
  if (except.empty()) {
    EXPECT_EQ(names, expected);
  }
}

std::string shownFirstLine(const Scenario& s) {
  const std::string text = s.text(25, 3, 50);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

bool shownAtAWait(const Scenario& s, int row, const std::string& text) {
  for (std::size_t wait = 0; wait < s.host.waits.size(); ++wait) {
    if (s.rowAtWait(wait, row).substr(10, text.size()) == text) return true;
  }
  return false;
}

struct Named {
  const char* given;
  const char* fileName;
  const char* firstLine;
};
const Named NamedFiles[] = {
    {"contacts-home.edk", "C:\\CONTAC~2.EDK", "Home"},
    {"contacts-home", "C:\\CONTAC~2.EDK", "Home"},      // ".edk" added
    {"CONTACTS-HOME.EDK", "C:\\CONTAC~2.EDK", "Home"},  // without regard to case
    {"Contacts-Work.EDK", "C:\\CONTAC~1.EDK", "Work"},
    {"CONTAC~2", "C:\\CONTAC~2.EDK", "Home"},           // the alias itself
    {"contacts", "C:\\CONTACTS.EDK", "Short"},
    {"phone.book.edk", "C:\\PHONEB~1.EDK", "Dotted"},
    {"notes.edk", "C:\\NOTES~1.EDK", "Lower"},          // the exact spelling of the second
    {"NOTES.EDK", "C:\\NOTES.EDK", "Upper"},
    {"Notes", "C:\\NOTES.EDK", "Upper"},                // a DOS name as always
};

TEST(HostNames, TheCommandLineAndTheNamePromptReachEachFileUnderItsAlias) {
  for (const Named& n : NamedFiles) {
    for (const bool prompt : {false, true}) {
      SCOPED_TRACE(std::string(n.given) + (prompt ? " at the prompt" : " on the command line"));
      Scenario s;
      writeHostFiles(s);
      if (prompt) {
        s.run({}, std::string(n.given) + "{Enter}");
      } else {
        s.run({n.given}, "");
      }
      EXPECT_EQ(cardfile::cardFile.fileName, n.fileName);
      EXPECT_EQ(shownFirstLine(s), n.firstLine);
      EXPECT_EQ(s.text(10, 23, 21), "File: " + std::string(n.fileName) + std::string(15 - std::strlen(n.fileName), ' '));
      expectFilesUntouched(s);
    }
  }
}

// Cut to 8.3 it would be CONTACTS.EDK, another file.
TEST(HostNames, ANameThatIsNoDosNameAndNamesNoFileIsNeverCutOntoAnotherFile) {
  for (const char* given : {"contacts-hom.edk", "contacts-home.txt", "contacts-new"}) {
    for (const bool prompt : {false, true}) {
      SCOPED_TRACE(std::string(given) + (prompt ? " at the prompt" : " on the command line"));
      Scenario s;
      writeHostFiles(s);
      if (prompt) {
        s.run({}, std::string(given) + "{Enter}");
      } else {
        s.run({given}, "");
      }
      const std::string notice = std::string(given) + " names no file and is not a DOS name.";
      EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 1, console::screen.promptRow).substr(10, notice.size()), notice);
      EXPECT_FALSE(cardfile::cardFile.loaded);
      expectFilesUntouched(s);
    }
  }
}

// Where nothing is under the cut name, a new name is what DOS makes of it.
TEST(HostNames, ANewLongNameIsCutToTheDosNameOfTheNewFile) {
  Scenario s;
  writeHostFiles(s);
  s.run({"new-cards"}, "");
  EXPECT_TRUE(shownAtAWait(s, console::screen.messageRow, "C:\\NEW-CARD.EDK does not exist. Create a new file (Y/N)?"));
  expectFilesUntouched(s);
}

TEST(HostNames, SavingThroughAnAliasChangesThatFileAlone) {
  Scenario s;
  writeHostFiles(s);
  s.run({"contacts-home.edk"}, "e{Down}12 High St{F2}");
  EXPECT_EQ(s.readFile("contacts-home.edk"), support::cardFileBytes(support::defaultDesign(), {{"Home", "12 High St"}}));
  EXPECT_EQ(s.readFile("CONTAC~2.BAK"), cardsOf("Home"));
  fs::remove(s.directory() / "CONTAC~2.BAK");
  expectFilesUntouched(s, "contacts-home.edk");
}

TEST(HostNames, ThePickerListsTheAliasesAndLoadsThePickedFile) {
  Scenario s;
  writeHostFiles(s);
  s.run({}, "{Enter}{Right}{Right}{Enter}");
  EXPECT_EQ(s.rowAtWait(1, console::screen.messageRow).substr(12, 54),
            "CONTACTS CONTAC~1 CONTAC~2 NOTES    NOTES~1  PHONEB~1 ");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\CONTAC~2.EDK");
  EXPECT_EQ(shownFirstLine(s), "Home");
  expectFilesUntouched(s);
}

TEST(HostNames, AnOutputGoesToTheFileItsNameNamesOrIsRefused) {
  Scenario s;
  writeHostFiles(s);
  s.writeFile("CARDS.EDK", cardsOf("Cards"));
  s.run({"cards"}, "{F7}1contacts-work{Enter}y1nn");
  EXPECT_TRUE(shownAtAWait(s, console::screen.messageRow, "C:\\CONTAC~1.EDK already exists. Overwrite the file (Y/N)?"));
  EXPECT_EQ(s.readFile("Contacts-Work.EDK"), cardsOf("Cards"));
  fs::remove(s.directory() / "CARDS.EDK");
  expectFilesUntouched(s, "Contacts-Work.EDK");

  Scenario refused;
  writeHostFiles(refused);
  refused.writeFile("CARDS.EDK", cardsOf("Cards"));
  refused.run({"cards"}, "{F7}1contacts-hom{Enter}");
  EXPECT_EQ(refused.text(10, console::screen.promptRow, 43), "contacts-hom names no file and is not a DOS");
  fs::remove(refused.directory() / "CARDS.EDK");
  expectFilesUntouched(refused);
}

TEST(HostNames, AMergeReadsTheFileItsNameNamesOrFindsNone) {
  Scenario s;
  writeHostFiles(s);
  s.writeFile("CARDS.EDK", cardsOf("Cards"));
  s.run({"cards"}, "{F4}phone.book.edk{Enter}n");
  EXPECT_EQ(s.readFile("CARDS.EDK"), support::cardFileBytes(support::defaultDesign(), {{"Cards"}, {"Dotted"}}));

  s.run({"cards"}, "{F4}contacts-hom.edk{Enter}");
  EXPECT_EQ(s.text(10, console::screen.promptRow, 24), "   Input file not found.");
  for (const char* name : {"CARDS.EDK", "CARDS.BAK"}) fs::remove(s.directory() / name);
  expectFilesUntouched(s);
}

TEST(HostNames, F2ChangesToADirectoryByItsHostName) {
  Scenario s;
  writeHostFiles(s);
  fs::create_directories(s.directory() / "my-projects");
  s.run({"contacts"}, "{F2}my-projects{Enter}");
  EXPECT_EQ(platform::dos::currentDirectory(), "C:\\MY-PRO~1");
}

}  // namespace
