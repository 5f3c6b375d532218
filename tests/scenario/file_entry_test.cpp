// Typing a file name at the prompt, the question whether to create a file
// that does not exist, and Esc bringing back the file loaded before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cardfile/current_file.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "platform/dos.h"
#include "platform/dos/replace.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::numberedCards;
using support::Scenario;

// The 16 characters of the prompt and 50 blanks fill the 66 columns that the row checks below cut
// out, so comparing with it also shows that no older text is left in the entry field.
const std::string NamePrompt = "Enter file name:" + std::string(50, ' ');

// Tests tell the cards apart by their text, "Card 2" being the second. A count of 0 makes a card
// file without cards.
void writeCards(Scenario& s, const std::string& name, int count = 3) {
  s.writeFile(name, cardFileBytes(defaultDesign(), numberedCards(count)));
}

// Columns 10 to 75 of a row as they stood at the last wait for a key. When the typed keys run out,
// the program's next wait still counts, so this shows the screen the script ended on. There must
// have been at least one wait.
std::string lastWaitRow(const Scenario& s, int row) {
  return s.rowAtWait(s.host.waits.size() - 1, row).substr(10, 66);
}

// The name prompt with \INDEX as the current directory of drive C:.
void enterNameInIndex(Scenario& s, const std::string& keys) {
  // The caller must have made INDEX on the drive first, or the change of directory fails.
  s.call(
      [] {
        // A failed ASSERT returns from this lambda only: the prompt is then skipped, but the test
        // goes on to its own checks.
        ASSERT_TRUE(platform::dos::changeDirectory("\\INDEX"));
        files::enterFileName(files::EntryMode::Prompt, "");
      },
      keys);
}

// Each name is typed with \INDEX as the current directory and must open a file that exists. For
// example "..\data\.\phone" goes up from \INDEX to the root, down into DATA, stays there for the
// dot, and gives C:\DATA\PHONE.EDK.
TEST(FileEntryNames, TypedNamesBecomeFullNames) {
  struct Example {
    const char* typed;
    const char* fileName;
    const char* backupName;
  };
  const Example examples[] = {
      {"phone", "C:\\INDEX\\PHONE.EDK", "C:\\INDEX\\PHONE.BAK"},
      {"c:\\index\\card", "C:\\INDEX\\CARD.EDK", "C:\\INDEX\\CARD.BAK"},
      {"phone.txt", "C:\\INDEX\\PHONE.EDK", "C:\\INDEX\\PHONE.BAK"},
      {"\\data\\phone", "C:\\DATA\\PHONE.EDK", "C:\\DATA\\PHONE.BAK"},
      {"my card", "C:\\INDEX\\MYCARD.EDK", "C:\\INDEX\\MYCARD.BAK"},
      {"LIST.PRN", "C:\\INDEX\\LIST.EDK", "C:\\INDEX\\LIST.BAK"},
      // A relative directory is made full, so a later change of directory
      // cannot send a save to another file.
      {"sub\\phone", "C:\\INDEX\\SUB\\PHONE.EDK", "C:\\INDEX\\SUB\\PHONE.BAK"},
      {"..\\data\\.\\phone", "C:\\DATA\\PHONE.EDK", "C:\\DATA\\PHONE.BAK"},
  };
  for (const Example& e : examples) {
    Scenario s;
    // All the files are there for each example, with a PHONE.EDK in three directories, so a name
    // resolved to the wrong directory may well open a file, and the check of the full name then
    // tells which one.
    for (const char* name : {"INDEX/PHONE.EDK", "INDEX/CARD.EDK", "DATA/PHONE.EDK", "INDEX/MYCARD.EDK",
                             "INDEX/LIST.EDK", "INDEX/SUB/PHONE.EDK"}) {
      writeCards(s, name);
    }
    // A file really named LIST.PRN shows that the typed extension is replaced even when a file
    // with that extension exists.
    s.writeFile("INDEX/LIST.PRN", {'n', 'o', '\n'});
    enterNameInIndex(s, std::string(e.typed) + "{Enter}");
    EXPECT_TRUE(cardfile::cardFile.loaded) << e.typed;
    EXPECT_EQ(cardfile::cardFile.fileName, e.fileName) << e.typed;
    EXPECT_EQ(cardfile::cardFile.backupName, e.backupName) << e.typed;
  }
}

// The name has a drive but no directory, so the INDEX that is current on C: must not turn up in
// the full name on B:.
TEST(FileEntryNames, NameThatDoesNotOpenAsksWhetherToCreateIt) {
  Scenario s;
  std::filesystem::create_directories(s.directory() / "INDEX");
  std::filesystem::create_directories(s.directory() / "B");
  // B: must be a real drive with a writable directory here: on a drive that does not exist the
  // entry says that the file cannot be created, instead of asking.
  platform::dos::initDrives(s.directory(), "B=" + (s.directory() / "B").string());
  // The keys end at the question, so the checks below read the screen while it is still waiting
  // for an answer.
  enterNameInIndex(s, "B:FILE{Enter}");
  EXPECT_EQ(s.text(10, 1, 66), "B:\\FILE.EDK does not exist. Create a new file (Y/N)?              ");
  EXPECT_TRUE(s.attributesAre(10, 1, 66, 0x0E));
  EXPECT_EQ(s.text(10, 24, 66), " Esc=quit                                                         ");
  EXPECT_EQ(s.cursorRow(), 25);
  EXPECT_FALSE(cardfile::cardFile.loaded);
}

TEST(FileEntryNames, FieldEndsAtTheLoadedCardsRightTextColumn) {
  Scenario s;
  cardfile::HeaderDesign narrow = defaultDesign();
  narrow.rightColumn = 40;  // columns 42 to 57 once centred
  s.writeFile("NARROW.EDK", cardFileBytes(narrow, numberedCards(1)));
  s.run({"narrow"}, "{F3}" + std::string(40, 'x'));
  // The width expected below rests on this column, so the test stops here if the outline was
  // placed elsewhere.
  ASSERT_EQ(cardfile::cardFile.outline.rightColumn, 57);
  // The prompt takes columns 10 to 25 and a blank column 26, so the field runs from 27 to 57: 31
  // characters. Of the 40 typed, nine find no room, and column 58 must stay blank.
  EXPECT_EQ(s.text(27, console::screen.promptRow, 32), std::string(31, 'x') + " ");
}

TEST(FileEntryPrompt, EscBringsBackTheFileLoadedBefore) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  // The PgDn after Esc has to reach the second card, which shows that the file can be read again
  // and not just that its name was kept.
  s.run({"phone"}, "{F3}{Esc}{PgDn}");
  EXPECT_TRUE(cardfile::cardFile.loaded);
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK");
  EXPECT_EQ(s.text(25, 3, 6), "Card 2") << "the file is open again";
}

TEST(FileEntryPrompt, EscWithNoFileLoadedLeavesNoFile) {
  Scenario s;
  s.run({}, "{Esc}");
  // Wait 0 is the program's first wait for a key: started without a file name, it goes straight to
  // the prompt.
  EXPECT_EQ(s.rowAtWait(0, 0).substr(10, 66), NamePrompt);
  EXPECT_EQ(s.rowAtWait(0, 24).substr(10, 66), " F1=help                                                 Esc=quit ");
  EXPECT_EQ(s.rowAtWait(0, 0)[27], ' ');
  EXPECT_FALSE(cardfile::cardFile.loaded);
  EXPECT_EQ(s.text(10, 23, 66), "No file present.  -  A file must be loaded or created to continue.");
}

TEST(FileEntryPrompt, NoAsksAgainAndEscThenBringsBackTheFile) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  s.run({"phone"}, "{PgDn}{F3}nothere{Enter}n{Esc}{PgDn}");
  // Waits: PgDn, F3, the seven letters and Enter at the prompt, n, Esc, PgDn.
  EXPECT_EQ(s.rowAtWait(10, 1).substr(10, 58), "C:\\NOTHERE.EDK does not exist. Create a new file (Y/N)?   ");
  // Wait 11 is the one that Esc answers, so these rows show what the n brought up: the prompt
  // again, with the question wiped from row 1.
  EXPECT_EQ(s.rowAtWait(11, 0).substr(10, 66), NamePrompt);
  EXPECT_EQ(s.rowAtWait(11, 1).substr(10, 66), std::string(66, ' '));
  EXPECT_EQ(s.rowAtWait(11, 24).substr(10, 66), " F1=help                                                 Esc=quit ");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK");
  // The first PgDn had moved to Card 2 before F3. Reopening there makes the last PgDn show Card 3;
  // reopening at the first card would show Card 2.
  EXPECT_EQ(s.text(25, 3, 6), "Card 3") << "the file is open again at its current card";
}

TEST(FileEntryPrompt, EscAtTheCreateQuestionBringsBackTheFile) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  // One Esc is enough here, while after n a second key is needed to leave the name prompt. If Esc
  // only went back to the prompt, PgDn would not bring up Card 2.
  s.run({"phone"}, "{F3}nothere{Enter}{Esc}{PgDn}");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK");
  EXPECT_EQ(s.text(25, 3, 6), "Card 2");
}

TEST(FileEntryPrompt, YesWithoutANewDesignBringsBackTheFileAndItsCard) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  // The y goes on to the design of the new file and Esc gives it up. No PgDn follows, so Card 2
  // must be drawn again by the return itself.
  s.run({"phone"}, "{PgDn}{F3}nothere{Enter}y{Esc}");
  EXPECT_TRUE(cardfile::cardFile.loaded);
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK");
  // Answering y does not yet make the file; giving up the design leaves nothing on the drive.
  EXPECT_FALSE(s.fileExists("NOTHERE.EDK"));
  EXPECT_EQ(s.text(25, 3, 6), "Card 2") << "its current card is shown again";
}

TEST(FileEntryPrompt, EmptyNameOpensThePicker) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  // The first Enter, on an empty field, opens the picker, and the second takes the file it offers.
  // Wait 1 is therefore the picker's.
  s.run({}, "{Enter}{Enter}");
  EXPECT_EQ(s.rowAtWait(1, 1).substr(12, 8), "PHONE   ");
  EXPECT_TRUE(cardfile::cardFile.loaded);
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK");

  Scenario back;
  writeCards(back, "PHONE.EDK");
  back.run({}, "{Enter}{Esc}");
  EXPECT_EQ(lastWaitRow(back, 0), NamePrompt) << "Esc in the picker asks for a name again";
  EXPECT_EQ(lastWaitRow(back, 24), " F1=help                                                 Esc=quit ");
}

// The name comes from the command line here, so the question is already up at wait 0, and n leads
// to the name prompt at wait 1.
TEST(FileEntryLoad, NamedFileThatDoesNotOpenAsksWhetherToCreateIt) {
  Scenario s;
  s.run({"nothere"}, "n{Esc}");
  EXPECT_EQ(s.rowAtWait(0, 1).substr(10, 55), "C:\\NOTHERE.EDK does not exist. Create a new file (Y/N)?");
  EXPECT_EQ(s.rowAtWait(1, 0).substr(10, 66), NamePrompt) << "N asks for a name";
  EXPECT_FALSE(cardfile::cardFile.loaded);
}

}  // namespace

namespace {

// --- Names that are there but do not open, names that cannot be made ------

// The notice the name entry showed before its last wait, and whether the
// name prompt came back after it.
void expectNoticeThenNamePrompt(const Scenario& s, const std::string& notice, const std::string& what) {
  // The notice is looked for at the last wait but one, so with fewer than two waits the indexes
  // below would be out of range.
  ASSERT_GE(s.host.waits.size(), 2u) << what;
  // The notice is padded to the full 66 columns, so it must not be longer than that: "C:\T.EDK
  // cannot be opened." has 26 characters and gets 40 blanks.
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 2, 0).substr(10, 66), notice + std::string(66 - notice.size(), ' '))
      << what;
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 2, 24).substr(10, 66), " Esc=quit" + std::string(57, ' ')) << what;
  EXPECT_EQ(lastWaitRow(s, 0), NamePrompt) << what;
  EXPECT_EQ(lastWaitRow(s, 1), std::string(66, ' ')) << what << ": no create question";
  EXPECT_FALSE(cardfile::cardFile.loaded) << what;
}

TEST(FileEntryNames, ANameThatIsThereButDoesNotOpenIsSaidSo) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and get both paths as
    // arguments.
    void (*make)(const std::filesystem::path& drive, const std::filesystem::path& outside);
  };
  // Each case puts something under T.EDK that is not a readable card file on the drive. A plain
  // open of a pipe for reading waits until something writes to it, so that case would hang rather
  // than fail if the entry opened it that way.
  const Case cases[] = {
      {"a directory", [](const auto& drive, const auto&) { std::filesystem::create_directory(drive / "T.EDK"); }},
      {"a pipe", [](const auto& drive, const auto&) { ASSERT_EQ(mkfifo((drive / "T.EDK").c_str(), 0600), 0); }},
      {"a link out of the drive",
       [](const auto& drive, const auto& outside) { std::filesystem::create_symlink(outside, drive / "T.EDK"); }},
      {"a link to nothing", [](const auto& drive, const auto&) {
         std::filesystem::create_symlink(drive / "GONE.EDK", drive / "T.EDK");
       }},
  };
  for (const Case& c : cases) {
    for (const bool fromCommandLine : {false, true}) {
      Scenario s;
      // A sibling of the drive's directory: its path with a suffix added, which is why "../" and
      // the file name reach it below. It holds a valid card file, so the link to it is refused for
      // where it leads and not for its content.
      const std::filesystem::path outside = s.directory().string() + "-outside.edk";
      s.writeFile("../" + outside.filename().string(), cardFileBytes(defaultDesign(), numberedCards(1)));
      c.make(s.directory(), outside);
      // Both ways in must end alike: the x answers the notice, and the name prompt follows.
      if (fromCommandLine) {
        s.run({"t"}, "x");
      } else {
        s.run({}, "t{Enter}x");
      }
      expectNoticeThenNamePrompt(s, "C:\\T.EDK cannot be opened.", c.what);
      // This file lies beside the scenario's directory, not in it, so the test removes it itself.
      std::filesystem::remove(outside);
    }
  }
  if (geteuid() == 0) return;  // the superuser reads every file
  Scenario s;
  writeCards(s, "T.EDK");
  // Without a perm_options argument this replaces all the permissions, so write is the only one
  // left and reading is refused.
  std::filesystem::permissions(s.directory() / "T.EDK", std::filesystem::perms::owner_write);
  s.run({}, "t{Enter}x");
  expectNoticeThenNamePrompt(s, "C:\\T.EDK cannot be opened.", "a file that may not be read");
}

TEST(FileEntryNames, ANameThatCannotBeCreatedIsSaidSoBeforeTheDesigner) {
  struct Case {
    const char* typed;
    const char* notice;
  };
  const Case cases[] = {
      {"x\\t", "C:\\X\\T.EDK cannot be created."},       // no such directory
      {"phone\\t", "C:\\PHONE\\T.EDK cannot be created."},  // a file where the directory should be
      {"b:t", "B:\\T.EDK cannot be created."},              // no such drive
      {"a*b", "C:\\A*B.EDK cannot be created."},             // a name DOS refuses
      {"ro\\t", "C:\\RO\\T.EDK cannot be created."},         // a directory without write permission
  };
  for (const Case& c : cases) {
    Scenario s;
    // A file without an extension, for the case that uses PHONE as if it were a directory.
    writeCards(s, "PHONE");
    std::filesystem::create_directory(s.directory() / "RO");
    std::filesystem::permissions(s.directory() / "RO", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    s.run({}, std::string(c.typed) + "{Enter}x");
    expectNoticeThenNamePrompt(s, c.notice, c.typed);
    // Finding out whether a file can be made there must leave nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(s.directory() / "RO")) << c.typed;
  }
  Scenario s;
  writeCards(s, "PHONE.EDK");
  // The x answers the notice and Esc leaves the prompt that follows. Card 2, reached before F3,
  // must still be the current card.
  s.run({"phone"}, "{PgDn}{F3}x\\t{Enter}x{Esc}");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\PHONE.EDK") << "Esc then keeps the file loaded before";
  EXPECT_EQ(s.text(25, 3, 6), "Card 2");
}

TEST(FileEntryNames, DriveLetterWithoutADirectoryMeansItsRoot) {
  support::Scenario s;
  // B: is not set up as a drive here, yet the name is made full: this step does not depend on the
  // drive being there.
  s.call([] { EXPECT_EQ(files::fullCardFileName("B:FILE"), "B:\\FILE.EDK"); });
}

}  // namespace

// --- One session per card file ---------------------------------------------

TEST(FileEntrySessions, AFileAnotherSessionHoldsIsRefusedAndTheNamePromptComesBack) {
  const std::string Notice = "C:\\PHONE.EDK is open in another Everdeck.";
  struct Case {
    const char* loaded;  // at start-up
    const char* keys;
  };
  // The held file is met once as the name given at start-up and once at the F3 prompt with another
  // file loaded. In both the x answers the notice.
  const Case cases[] = {{"phone", "x"}, {"other", "{F3}phone{Enter}x"}};
  for (const Case& c : cases) {
    Scenario s;
    writeCards(s, "PHONE.EDK");
    writeCards(s, "OTHER.EDK");
    // The claim is kept in a variable so that it lasts through the run, standing for the other
    // session.
    const auto otherSession = s.claimFile("PHONE.EDK");
    ASSERT_TRUE(otherSession);
    s.run({c.loaded}, c.keys);
    EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 2, 0).substr(10, Notice.size()), Notice) << c.keys;
    EXPECT_EQ(lastWaitRow(s, 0), NamePrompt) << c.keys;
  }
  Scenario s;
  writeCards(s, "PHONE.EDK");
  writeCards(s, "OTHER.EDK");
  const auto otherSession = s.claimFile("PHONE.EDK");
  s.run({"other"}, "{F3}phone{Enter}x{Esc}");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\OTHER.EDK") << "Esc keeps the file loaded before";
}

TEST(FileEntrySessions, TheClaimFollowsTheLoadedFileAndSurvivesItsOwnReload) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  writeCards(s, "OTHER.EDK");
  // Alt-M reloads the same file; F3 then moves the claim to OTHER.
  s.run({"phone"}, "{Alt-M}{F3}other{Enter}");
  EXPECT_EQ(cardfile::cardFile.fileName, "C:\\OTHER.EDK");
  EXPECT_TRUE(s.claimFile("PHONE.EDK")) << "PHONE is free again";
  // The run has ended with OTHER still loaded, so the session's claim on it still stands and a
  // second one is refused.
  EXPECT_FALSE(s.claimFile("OTHER.EDK"));
}

// Every change puts a new file under the card file's name; the session
// holds it from before it takes the name, and lets go of the old version.
TEST(FileEntrySessions, EveryNewVersionIsHeldBeforeItTakesTheName) {
  namespace dos = platform::dos;
  const struct {
    const char* what;
    const char* keys;
    int cards;  // in PHONE.EDK to begin with
  } cases[] = {
      {"F2 in the editor", "{PgDn}eX{F2}", 3},
      {"F10 on the main screen", "{F9}{F10}y", 3},
      {"F4 into a file with cards", "{F4}other.edk{Enter}n", 3},
      {"F4 into a file without cards", "{F4}other.edk{Enter}n", 0},
  };
  for (const auto& c : cases) {
    Scenario s;
    writeCards(s, "PHONE.EDK", c.cards);
    writeCards(s, "OTHER.EDK");
    int freeAtSteps = 0;
    // Called after each step of a replacement, this tries to claim the card file as another
    // session would. A claim that succeeds is counted and dropped at once, so one free moment is
    // enough to make the count differ from 0.
    dos::afterReplaceStep = [&](dos::ReplaceStep) { freeAtSteps += s.claimFile("PHONE.EDK") ? 1 : 0; };
    s.run({"phone"}, c.keys);
    // The hook is global and refers to this pass's locals, so it must be cleared before they go
    // out of scope.
    dos::afterReplaceStep = nullptr;
    // The backup shows that a replacement took place, which gives the count of 0 its meaning. A
    // file that began without cards need not have one.
    ASSERT_TRUE(s.fileExists("PHONE.BAK") || c.cards == 0) << c.what;
    EXPECT_EQ(freeAtSteps, 0) << c.what;
    EXPECT_FALSE(s.claimFile("PHONE.EDK")) << c.what;
    if (c.cards > 0) {
      EXPECT_TRUE(s.claimFile("PHONE.BAK")) << c.what << ": the old version is free";
    }
  }
}

TEST(FileEntrySessions, ADeletedFileIsFreeWhileTheNamePromptIsUp) {
  Scenario s;
  writeCards(s, "PHONE.EDK");
  s.run({"phone"}, "{Alt-F10}y");
  EXPECT_EQ(lastWaitRow(s, 0), NamePrompt);
  // The deletion took the file away, so it is made again for the claim to have something to hold.
  // The claim succeeds only if the session let go when it deleted the old one.
  writeCards(s, "PHONE.EDK");
  EXPECT_TRUE(s.claimFile("PHONE.EDK")) << "another session may load a file made again under the name";
}
