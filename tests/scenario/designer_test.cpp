// The outline designer: the header it writes for a design, its drawing and
// limit rules, and giving up.
#include <gtest/gtest.h>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardform/card_view.h"
#include "cardform/designer.h"
#include "cardform/form.h"
#include "files/file_entry.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/golden.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

// The key that ended the designer and the bytes of NEW.EDK. The byte list stays empty when the
// designer wrote no file.
struct DesignResult {
  console::KeyCode key = 0;
  std::vector<std::uint8_t> file;
};

// Runs the designer over the default form of start-up (or over a loaded
// file) and returns what it wrote to NEW.EDK.
DesignResult design(Scenario& s, std::string_view keys, const char* loadFirst = nullptr) {
  DesignResult result;
  s.call(
      [&] {
        if (loadFirst) {
          files::enterFileName(files::EntryMode::Load, loadFirst);
          cardfile::readCard(0);
          cardform::showCard();
        } else {
          cardform::drawCardForm(cardfile::defaultLabels());
          cardform::clearCardText();
        }
        // The name is set after either branch and just before the designer runs, so the design
        // goes to NEW.EDK even when another file was loaded first.
        cardfile::ownedCardFile.fileName = "C:\\NEW.EDK";
        result.key = cardform::designOutline();
      },
      keys);
  // The file is read only if it exists, so a design that wrote nothing comes back empty and fails
  // the comparison with an expected header.
  if (s.fileExists("NEW.EDK")) result.file = s.readFile("NEW.EDK");
  return result;
}

// Sets only the size and the labels. The other fields keep their HeaderDesign defaults, and
// callers that need dividers or a file type set them on the result.
cardfile::HeaderDesign plainDesign(int lastRow, int rightColumn, std::vector<std::string> labels = {}) {
  cardfile::HeaderDesign d;
  d.lastRow = lastRow;
  d.rightColumn = rightColumn;
  d.labels = std::move(labels);
  return d;
}

std::string repeat(const char* keys, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += keys;
  return out;
}

// The n answers the file type question and F2 writes the design at once, so the header must match
// the default design byte for byte.
TEST(DesignerScenario, UnchangedDefaultOutlineWritesTheWorkedExampleHeader) {
  Scenario s;
  const DesignResult r = design(s, "n{F2}");
  EXPECT_EQ(r.key, console::Key::F2);
  EXPECT_EQ(r.file, cardfile::buildHeader(support::defaultDesign()));
  // A handle other than zero shows that the new file is open as the current card file when the
  // designer returns.
  EXPECT_NE(cardfile::cardFile.handle, 0);
  EXPECT_EQ(s.text(10, 0, 66), "File type is N (Name Alphabetization).                            ");
}

// A record takes one byte more per line than the text is wide: 16 * 51 = 816, 8 * 21 = 168 and 19
// * 51 = 969. The header is as long as the record in the two larger cases, but 510 bytes for the
// record of 168.
TEST(DesignerScenario, RecordAndHeaderSizesFollowTheDesign) {
  // The cursor starts on row 3, so the moves of 1, 6 and 3 rows reach the default dividers on rows
  // 4, 10 and 13. Without them all rows from 3 to 21 hold text, which makes 19 lines.
  const std::string noDividers = "{Down}{F4}" + repeat("{Down}", 6) + "{F4}" + repeat("{Down}", 3) + "{F4}";
  struct Case {
    const char* what;
    std::string keys;
    int recordSize;
    std::size_t headerSize;
  };
  // In the second case eleven F9 bring the last row from 21 to 10. With the divider on row 4
  // removed first, rows 3 to 10 are eight text lines, and thirty F7 cut the width from 50 to 20.
  const Case cases[] = {
      {"16 lines of 50", "s{F2}", 816, 816},
      {"8 lines of 20", "b{Down}{F4}{Up}" + repeat("{F9}", 11) + repeat("{F7}", 30) + "{F2}", 168, 510},
      {"19 lines of 50", "S" + noDividers + "{F2}", 969, 969},
  };
  for (const Case& c : cases) {
    Scenario s;
    const DesignResult r = design(s, c.keys);
    ASSERT_EQ(r.file.size(), c.headerSize) << c.what;
    // Bytes 1 and 2 hold the record size, low byte first: 816 is stored as 48 and 3, and 48 + 3 *
    // 256 = 816.
    EXPECT_EQ(r.file[1] | r.file[2] << 8, c.recordSize) << c.what;
  }
}

TEST(DesignerScenario, DividersOfACentredOutlineAreWrittenInDesignPosition) {
  Scenario s;
  // Rows 3 to 9 without the dividers on rows 4 and 7 leave five text rows, one for each label.
  cardfile::HeaderDesign books = plainDesign(9, 60, {"Title", "Author", "Year", "Shelf", "Notes"});
  books.dividerRows = {4, 7};
  s.writeFile("BOOKS.EDK", support::cardFileBytes(books, {{"Maps"}}));
  const DesignResult r = design(s, "s{F2}", "BOOKS");
  cardfile::HeaderDesign expected = books;
  expected.fileType = 's';
  EXPECT_EQ(r.file, cardfile::buildHeader(expected));
  // The header counts divider rows as in the design, whose first row is 3, although the loaded
  // form stands elsewhere on the screen.
  EXPECT_EQ(r.file[4], 4);
  EXPECT_EQ(r.file[5], 7);
}

TEST(DesignerScenario, DividerRulesAndSizeLimits) {
  struct Case {
    const char* what;
    std::string keys;
    cardfile::HeaderDesign expected;
  };
  // Takes the design by value, so the caller's design stays as it is and the changed copy can
  // stand directly in the table.
  auto withDividers = [](cardfile::HeaderDesign d, std::vector<int> rows) {
    d.dividerRows = std::move(rows);
    return d;
  };
  const std::vector<std::string> one = {"     Name"};
  // Each F9 takes off one row from 21: 17 leave rows 3 and 4, and 18 leave row 3 alone. After 8
  // the last row is 13, which was a divider and turns into a text row, so only 4 and 10 remain. Of
  // the sixty F7, 49 bring the right column from 74 to 25 and the rest change nothing.
  const Case cases[] = {
      {"F3 on the first and the last row", "n" + repeat("{F9}", 17) + "{F3}{Down}{F3}{F2}",
       withDividers(plainDesign(4, 74, {"     Name", ""}), {})},
      {"F3 next to a divider", "n{Down}{Down}{F3}{F2}", support::defaultDesign()},
      {"F4 on a plain row", "n{F4}{F2}", support::defaultDesign()},
      {"F9 takes the divider above the last row with it",
       "n" + repeat("{F9}", 8) + "{F2}",
       withDividers(plainDesign(13, 74, {"     Name", "   Address", "", "", "", "", "  Bus. Phone", "  Home Phone"}),
                    {4, 10})},
      {"F7 stops at one column", "n{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}{F9}" +
                                     repeat("{F7}", 60) + "{F2}",
       plainDesign(3, 25, one)},
      {"F8 stops at fifty columns and F10 at nineteen rows", "n{F8}{F10}{F2}", support::defaultDesign()},
  };
  for (const Case& c : cases) {
    Scenario s;
    const DesignResult r = design(s, c.keys);
    EXPECT_EQ(r.file, cardfile::buildHeader(c.expected)) << c.what;
  }
}

TEST(DesignerScenario, LabelsAreTypedButNotOnDividerRows) {
  Scenario s;
  const DesignResult r = design(s, "n{Ctrl-Y}Phone{Down}xyz{Down}{Ctrl-Y}Street{F2}");
  cardfile::HeaderDesign expected = support::defaultDesign();
  // Labels are counted by text row. Row 4 is a divider and has no entry, so the xyz typed there is
  // lost and the label of row 5 is entry 1.
  expected.labels[0] = "Phone";
  expected.labels[1] = "Street";
  EXPECT_EQ(r.file, cardfile::buildHeader(expected));
}

TEST(DesignerScenario, FormIsMovedToTheDesignPosition) {
  Scenario s;
  cardfile::HeaderDesign tiny = plainDesign(3, 25, {"One"});
  s.writeFile("TINY.EDK", support::cardFileBytes(tiny, {{"Q"}}));
  // F10 and F8 enlarge the outline from one row and column to two of each. The keys end without F2
  // or Esc, so the screen is read in the middle of designing.
  design(s, "n{F10}{F8}", "TINY");
  const std::string form = support::boxText(platform::video.memory, {10, 2, 28, 5});
  EXPECT_EQ(form, support::golden("designer_tiny_form", form));
  EXPECT_EQ(s.text(34, 11, 17), std::string(17, ' '));  // the centred form is gone
}

TEST(DesignerScenario, GivingUpLeavesTheFileAndItsFormAsTheyWere) {
  // The first script gives up at the file type question, the second after a divider, the width and
  // a label have been worked on.
  for (const char* keys : {"{Esc}", "n{Down}{Down}{F3}{F7}{Up}{Ctrl-Y}abc{Esc}"}) {
    Scenario s;
    s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(), {{"Ann Baker", "1 High St"}}));
    std::vector<std::string> formBefore;
    console::KeyCode key = 0;
    s.call(
        [&] {
          files::enterFileName(files::EntryMode::Load, "PHONE");
          cardfile::readCard(0);
          cardform::showCard();
          // The snapshot has to be taken here, after the card is drawn and before the designer
          // touches the screen. Rows 2 to 22 are the form with its top and bottom border.
          for (int row = 2; row <= 22; ++row) formBefore.push_back(s.text(10, row, 66));
          cardfile::ownedCardFile.fileName = "C:\\NEW.EDK";
          key = cardform::designOutline();
        },
        keys);
    EXPECT_EQ(key, console::Key::Esc) << keys;
    EXPECT_FALSE(s.fileExists("NEW.EDK")) << keys;
    for (int row = 2; row <= 22; ++row) EXPECT_EQ(s.text(10, row, 66), formBefore[row - 2]) << keys << row;
    EXPECT_EQ(s.text(25, 3, 9), "Ann Baker") << keys;
    EXPECT_EQ(s.text(10, 0, 66), std::string(66, ' ')) << keys;
    EXPECT_EQ(s.text(10, 24, 66), std::string(66, ' ')) << keys;
    // The second script narrowed the outline with F7, so the columns in memory must be put back as
    // well as the picture on the screen.
    EXPECT_EQ(cardfile::cardFile.outline.leftColumn, 25) << keys;
    EXPECT_EQ(cardfile::cardFile.outline.rightColumn, 74) << keys;
  }
}

}  // namespace
