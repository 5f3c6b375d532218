// The file picker: names of the current directory, seven to a page.
#include <gtest/gtest.h>

#include "files/picker.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

struct PickResult {
  console::KeyCode key = 0;
  // Differs from the file names the tests create, so a test can tell that pickFile wrote no name.
  std::string name = "unchanged";
};

// Runs pickFile inside the scenario with `keys` as its input. The lambda writes through
// references, so key and name are in `result` once the call returns.
PickResult pick(Scenario& s, std::string_view keys, bool includeTextFiles = false) {
  PickResult result;
  s.call([&] { result.key = files::pickFile(
                  result.name, includeTextFiles ? files::PickedFiles::CardAndTextFiles : files::PickedFiles::CardFiles);
  }, keys);
  return result;
}

void touch(Scenario& s, std::initializer_list<const char*> names) {
  for (const char* name : names) s.writeFile(name, {});
}

TEST(PickerScenario, CardFilesComeFirstSortedThenTextFilesWithTheirGroupTag) {
  Scenario s;
  touch(s, {"ZEBRA.EDK", "apple.edk", "NOTES.PRN", "readme.txt"});
  const PickResult first = pick(s, "{Right}{Right}{Enter}", true);
  // Names stand nine columns apart from column 12 on, eight for the name and one blank: APPLE at
  // 12, ZEBRA at 21, NOTES at 30. Wait 0 is the screen before the first key.
  EXPECT_EQ(s.rowAtWait(0, 1).substr(12, 27), "APPLE    ZEBRA    NOTES    ");
  EXPECT_EQ(s.rowAtWait(0, 0).substr(10, 66),
            "EDK file:     Select a file with the \x1B and \x1A keys and press Enter.");
  EXPECT_EQ(s.text(10, 0, 3), "PRN");
  EXPECT_TRUE(s.attributesAre(10, 0, 3, 0x71));  // labelBg on grey
  EXPECT_EQ(s.attribute(30, 1), 0x71) << "the pick colours on NOTES";
  EXPECT_TRUE(s.attributesAre(12, 1, 8, 0x07));
  EXPECT_EQ(first.key, console::Key::Enter);
  EXPECT_EQ(first.name, "NOTES.PRN");
}

TEST(PickerScenario, WrapsAroundAndPagesBySeven) {
  Scenario s;
  touch(s, {"A1.EDK", "A2.EDK", "A3.EDK", "A4.EDK", "A5.EDK", "A6.EDK", "A7.EDK", "A8.EDK", "A9.EDK"});
  // Wait n shows the screen after n keys: wait 7 follows the last {Right}, wait 8 the first
  // {Left}.
  pick(s, "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Left}{Left}{Left}{Esc}");
  EXPECT_EQ(s.rowAtWait(0, 1).substr(12, 63), "A1       A2       A3       A4       A5       A6       A7       ");
  EXPECT_EQ(s.rowAtWait(7, 1).substr(12, 18), "A8       A9       ");
  EXPECT_EQ(s.rowAtWait(7, 1).substr(30, 9), std::string(9, ' '));
  EXPECT_EQ(s.attributeAtWait(7, 12, 1), 0x71);  // A8 after seven steps right
  // Left from A8 to A7 shows the first page again; two more lefts reach A5.
  EXPECT_EQ(s.rowAtWait(8, 1).substr(66, 2), "A7");
  // Read from the final screen: three lefts from A8 end on A5, the fifth name, at column 12 + 4 *
  // 9 = 48.
  EXPECT_TRUE(s.attributesAre(48, 1, 8, 0x71));

  Scenario wrap;
  touch(wrap, {"A1.EDK", "A2.EDK", "A3.EDK", "A4.EDK", "A5.EDK", "A6.EDK", "A7.EDK", "A8.EDK", "A9.EDK"});
  // Left on the first name goes to the last, which is on the second page.
  const PickResult last = pick(wrap, "{Left}{Enter}");
  EXPECT_EQ(last.name, "A9.EDK");
  Scenario around;
  touch(around, {"A1.EDK", "A2.EDK"});
  EXPECT_EQ(pick(around, "{Right}{Right}{Enter}").name, "A1.EDK");
}

TEST(PickerScenario, ChosenNameHasNoBlankBeforeItsExtension) {
  Scenario s;
  touch(s, {"ADDRESS.EDK", "CLIENTS1.EDK"});
  // ADDRESS has seven letters and is padded to eight on the row; that blank must not end up in the
  // file name. CLIENTS1 fills all eight columns.
  EXPECT_EQ(pick(s, "{Enter}").name, "ADDRESS.EDK");
  Scenario eight;
  touch(eight, {"CLIENTS1.EDK"});
  EXPECT_EQ(pick(eight, "{Enter}").name, "CLIENTS1.EDK");
}

TEST(PickerScenario, EmptyDirectoryGivesANoticeAndEsc) {
  // The directory is the same both times: NOTES.PRN is no card file, so the first round gets the
  // notice, while with text files it is the one entry and Enter picks it.
  for (bool text : {false, true}) {
    Scenario s;
    touch(s, {"NOTES.PRN"});
    const PickResult result = pick(s, text ? "{Enter}" : "x", text);
    if (text) {
      EXPECT_EQ(result.key, console::Key::Enter) << "NOTES.PRN counts with text files";
      continue;
    }
    // The notice was answered with x, yet the caller gets Esc, the same key as for a cancelled
    // pick.
    EXPECT_EQ(result.key, console::Key::Esc);
    EXPECT_EQ(result.name, "unchanged");
    EXPECT_EQ(s.rowAtWait(0, 0).substr(10, 66), "No EDK files found in current directory!            Press any key.");
    EXPECT_TRUE(s.attributesAre(10, 0, 66, 0x0A));
  }
  Scenario none;
  pick(none, "x", true);
  EXPECT_EQ(none.rowAtWait(0, 0).substr(10, 66), "No EDK or PRN files found in current directory!     Press any key.");
}

TEST(PickerScenario, EscLeavesTheNameAlone) {
  Scenario s;
  touch(s, {"APPLE.EDK"});
  const PickResult result = pick(s, "{Right}{Esc}");
  EXPECT_EQ(result.key, console::Key::Esc);
  EXPECT_EQ(result.name, "unchanged");
}

}  // namespace
