// F2 on the main screen: showing and changing the default directory, and
// leaving the program back in the start-up directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

// Makes one card file, a directory to change to on drive C, and a host directory that stands for
// drive D. Call it before run, which needs the files and the drive setting in place.
void prepare(Scenario& s) {
  s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(), support::numberedCards(1)));
  std::filesystem::create_directories(s.directory() / "index");
  std::filesystem::create_directories(s.directory() / "drive-d" / "cards");
  s.driveSetting = "D=" + (s.directory() / "drive-d").string();
}

// Asks for the directory in a call of its own after the script has ended. The "?" stands in when
// there is none, and it matches no path the tests expect.
std::string currentDirectoryAtEnd(Scenario& s) {
  std::string current;
  s.call([&] { current = platform::dos::currentDirectory().value_or("?"); });
  return current;
}

TEST(DirectoryScenario, ShowsTheCurrentDirectoryAndChangesIt) {
  Scenario s;
  prepare(s);
  s.run({"phone"}, "{F2}\\index{Enter}{F2}");
  // Wait 0 is the main screen, so wait 1 is the prompt that F2 opened. The label takes 24 cells,
  // the path 3 and the blanks 39, which fills the 66 columns.
  EXPECT_EQ(s.rowAtWait(1, 0).substr(10, 66), "Current directory path: C:\\" + std::string(39, ' '));
  EXPECT_EQ(s.rowAtWait(1, 1).substr(10, 20), "New directory path: ");
  // The prompt starts at column 10 and is 20 cells long, so typing begins at column 30.
  EXPECT_EQ(s.host.waits.at(1).cursorColumn, 30);
  // F2, the six keys of the path, Enter and the second F2 make nine keys, so wait 9 shows the
  // prompt with the new directory.
  EXPECT_EQ(s.rowAtWait(9, 0).substr(34, 9), "C:\\INDEX ");
  EXPECT_EQ(s.rowAtWait(9, 24).substr(10, 10), " Esc=quit ");
}

// The keys row of the prompt: the form a path takes, and what its drive's
// root is on the host, cut at its start when long.
std::string keysLine(const std::string& root, const std::string& host) {
  const std::string start = " Esc=quit   DOS form: " + root + "DIR   " + root + " is ";
  const std::size_t room = 66 - start.size();
  // A long host path keeps its end, where directories differ. For a drive root the fixed part is
  // 38 cells, which leaves 28: a path of 40 characters shows as three dots and its last 25.
  const std::string shown = host.size() <= room ? host : "..." + host.substr(host.size() - (room - 3));
  return start + shown + std::string(room - shown.size(), ' ');
}

TEST(DirectoryScenario, TheKeysRowSaysWhichHostDirectoryTheDriveIs) {
  Scenario s;
  prepare(s);
  s.run({"phone"}, "{F2}d:{Enter}{F2}");
  EXPECT_EQ(s.rowAtWait(1, 24).substr(10, 66), keysLine("C:\\", s.directory().string()));
  EXPECT_EQ(s.rowAtWait(5, 24).substr(10, 66), keysLine("D:\\", (s.directory() / "drive-d").string()));
  // Checks the helper itself on a path that is surely too long, since the temporary directory may
  // be short enough never to need the cut.
  EXPECT_LE(keysLine("C:\\", s.directory().string() + std::string(40, 'x')).size(), 66u);
}

TEST(DirectoryScenario, DriveLettersFollowTheDriveTable) {
  Scenario s;
  prepare(s);
  s.run({"phone"}, "{F2}d:{Enter}{F2}");
  EXPECT_EQ(s.rowAtWait(5, 0).substr(34, 4), "D:\\ ");

  // Drive E is not in the drive setting, so the change is refused and the current directory is
  // still the root of C.
  Scenario unmapped;
  prepare(unmapped);
  unmapped.run({"phone"}, "{F2}e:{Enter}");
  EXPECT_EQ(unmapped.rowAtWait(4, 1).substr(10, 66), "Directory not found.                                Press any key.");
  EXPECT_EQ(currentDirectoryAtEnd(unmapped), "C:\\");
}

TEST(DirectoryScenario, MissingPathAsksAgainAndEscChangesNothing) {
  Scenario s;
  prepare(s);
  // The x answers the message of wait 10 and brings the prompt back at wait 11. The path typed
  // after it exists, so only the Esc keeps the directory from changing.
  s.run({"phone"}, "{F2}\\nowhere{Enter}x{Ctrl-Y}\\index{Esc}");
  EXPECT_EQ(s.rowAtWait(10, 1).substr(10, 20), "Directory not found.");
  EXPECT_EQ(s.rowAtWait(11, 1).substr(10, 20), "New directory path: ");
  EXPECT_EQ(currentDirectoryAtEnd(s), "C:\\");
  EXPECT_EQ(s.text(10, 0, 66), std::string(66, ' '));  // the main loop blanked the prompt rows
}

TEST(DirectoryScenario, LeavingReturnsToTheStartUpDriveAndDirectory) {
  Scenario s;
  prepare(s);
  s.run({"phone"}, "{F2}d:\\cards{Enter}q");
  ASSERT_TRUE(s.exited());
  EXPECT_EQ(currentDirectoryAtEnd(s), "C:\\");
  // Drives count from 0 for A, so 2 is C. The script had moved to drive D, so both the drive and
  // its directory must be restored.
  EXPECT_EQ(platform::dos::currentDrive(), 2);
}

}  // namespace
