// Sort keys by file type and the folding comparison.
#include "cardfile/collation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"
#include "support/screen_text.h"

namespace {

using cardfile::buildSortKey;
using cardfile::compareCards;
using cardfile::compareFolded;

constexpr std::uint8_t Subject = 's';
constexpr std::uint8_t ModifiedSubject = 'S';
constexpr std::uint8_t Name = 'n';
constexpr std::uint8_t Basic = 'b';

// A first line as a record holds it: 50 character slots, blank-padded.
std::string slots(std::string_view text) { return support::padded(text, 50); }

TEST(Collation, KeysOfFirstLines) {
  struct Case {
    const char* line;
    std::uint8_t type;
    const char* primary;
    const char* secondary;
  };
  const Case cases[] = {
      {"The Declaration of Independence", Subject, "TheDeclarationofIndependence", ""},
      {"Oak Trees, Mighty", Subject, "OakTreesMighty", ""},
      {"Oak Trees, Mighty", ModifiedSubject, "OakTreesMighty", ""},
      {"The Elm Trees", ModifiedSubject, "ElmTrees", "The"},
      {"A Large Elm Tree", ModifiedSubject, "LargeElmTree", "A"},
      {"The Bank of Avalon", Name, "Avalon", "BankofThe"},
      {"John Harlow,Ph.D.", Name, "Harlow", "JohnPhD"},
      {"The Ashton Mill Company", Name, "Mill", "AshtonTheCompany"},
      {"Dr. Walter Brandt", Name, "Brandt", "WalterDr"},
      {"J. D. Merriman", Name, "Merriman", "JD"},
      {"Fairfax, Martha", Name, "Fairfax", "Martha"},
      {"Smith & Jones Inc", Name, "Jones", "Smith&Inc"},
      {"Smith and Jones, Ltd.", Name, "Jones", "SmithandLtd"},
      {"Smith , John", Name, "John", "Smith"},
      {"Smith, John", Name, "Smith", "John"},
      // A single word is the primary key in every type.
      {"The", ModifiedSubject, "The", ""},
      {"The End", ModifiedSubject, "End", "The"},
      {"Mrs", Name, "Mrs", ""},
      // In Name files A and An are ordinary words.
      {"A Large Elm Tree", Name, "Tree", "ALargeElm"},
      // Basic files and unknown type bytes follow the Name rules.
      {"Fairfax, Martha", Basic, "Fairfax", "Martha"},
      {"Dr. Walter Brandt", 'x', "Brandt", "WalterDr"},
      // Dropped punctuation separates nothing; separators after a blank or
      // a comma are swallowed; empty words are words.
      {"A/B (draft)", Subject, "ABdraft", ""},
      {"...", Subject, "", ""},
      {"...", Name, "", ""},
      {", Smith", Name, "", "Smith"},
      {"Smith Jones,", Name, "Jones", "Smith"},
      {"  Smith ,. ; John  ", Name, "John", "Smith"},
      // No word left for a last name: the whole line, as in a Subject file.
      {"The Company", Name, "TheCompany", ""},
      {"Mr Inc", Name, "MrInc", ""},
      {"and Co", Name, "andCo", ""},
      {"The & Co.", Name, "The&Co", ""},
  };
  for (const Case& c : cases) {
    const auto key = buildSortKey(slots(c.line), c.type);
    ASSERT_TRUE(key) << c.line;
    EXPECT_EQ(key->primary.view(), c.primary) << c.line << " (" << c.type << ")";
    EXPECT_EQ(key->secondary.view(), c.secondary) << c.line << " (" << c.type << ")";
  }
}

TEST(Collation, BlankLineHasNoKeyInAnyType) {
  for (std::uint8_t type : {Subject, ModifiedSubject, Name, Basic}) {
    EXPECT_FALSE(buildSortKey(slots(""), type)) << type;
    EXPECT_FALSE(buildSortKey("", type)) << type;
  }
  // The line ends at its NUL.
  EXPECT_FALSE(buildSortKey(std::string("  \0Smith", 8), Name));
}

TEST(Collation, FoldingComparison) {
  EXPECT_EQ(compareFolded("abc", "ABC"), 0);
  EXPECT_LT(compareFolded("ab", "abc"), 0);
  EXPECT_GT(compareFolded("OakTreesNotsoMighty", "OakTreesMighty"), 0);
  EXPECT_GT(compareFolded("b", "A"), 0);
  // Lower-case letters are taken as upper case, so the bytes between Z and
  // a sort after every letter.
  EXPECT_GT(compareFolded("_", "Z"), 0);
  EXPECT_GT(compareFolded("_", "z"), 0);
}

TEST(Collation, DifferencesWrapAsSignedBytes) {
  EXPECT_LT(compareFolded("\xE1", "A"), 0);
  EXPECT_GT(compareFolded("\x90", "Z"), 0);
  // The empty key sorts before keys from byte 1 to 128, after higher ones.
  EXPECT_LT(compareFolded("", "\x01"), 0);
  EXPECT_LT(compareFolded("", "\x80"), 0);
  EXPECT_GT(compareFolded("", "\x81"), 0);
}

TEST(Collation, EqualKeysInEveryType) {
  for (std::uint8_t type : {Subject, ModifiedSubject, Name}) {
    const auto lower = buildSortKey(slots("dr. john smith"), type);
    const auto upper = buildSortKey(slots("Dr. John Smith"), type);
    EXPECT_EQ(cardfile::compareSortKeys(*lower, *upper), 0) << type;
  }
}

// The structured name follows the Name key: the family word is the primary
// key, the given words, title and suffix make up the secondary key; the
// words keep the line's spelling.
TEST(Collation, NamePartsFollowTheNameKey) {
  struct Case {
    const char* line;
    const char* family;
    std::vector<std::string> given;
    const char* prefix;
    const char* suffix;
  };
  const Case cases[] = {
      {"Dr. Walter Brandt", "Brandt", {"Walter"}, "Dr.", ""},
      {"Benjamin O'Rourke", "O'Rourke", {"Benjamin"}, "", ""},
      {"J. D. Merriman", "Merriman", {"J.", "D."}, "", ""},
      {"Fairfax, Martha Ann", "Fairfax", {"Martha", "Ann"}, "", ""},
      {"John Harlow,Ph.D.", "Harlow", {"John"}, "", "Ph.D."},
      {"Smith & Jones Inc", "Jones", {"Smith"}, "", "Inc"},
      {"The Bank of Avalon", "Avalon", {"Bank", "of"}, "The", ""},
      {"Hans-Peter Vogel", "Vogel", {"Hans-Peter"}, "", ""},
      {"(Madonna)", "Madonna", {}, "", ""},
  };
  for (const Case& c : cases) {
    const std::string line = slots(c.line);
    const auto parts = cardfile::nameParts(line);
    ASSERT_TRUE(parts) << c.line;
    EXPECT_EQ(parts->family, c.family) << c.line;
    EXPECT_EQ(std::vector<std::string>(parts->given.begin(), parts->given.end()), c.given) << c.line;
    EXPECT_EQ(parts->prefix, c.prefix) << c.line;
    EXPECT_EQ(parts->suffix, c.suffix) << c.line;
  }
  // A line that names no one, and a blank one, have no parts.
  EXPECT_FALSE(cardfile::nameParts(slots("The Company")));
  EXPECT_FALSE(cardfile::nameParts(slots("")));
}

std::vector<std::uint8_t> record(const std::string& firstLine) {
  return cardfile::buildRecord(2, 51, {firstLine, "second line"});
}

TEST(Collation, CardsCompareByTheirFirstLines) {
  const auto fairfax = record("Fairfax, Martha");
  const auto zed = record("Anne Zed");
  const auto accented = record("\xE1lvarez");
  const auto punctuation = record("...");
  const auto blank = record("");
  EXPECT_LT(compareCards(fairfax, zed, 51, Name), 0);
  EXPECT_GT(compareCards(fairfax, zed, 51, Subject), 0);
  EXPECT_LT(compareCards(accented, zed, 51, Name), 0);
  // A card with a blank first line comes after every card with keys.
  EXPECT_GT(compareCards(blank, punctuation, 51, Name), 0);
  EXPECT_LT(compareCards(accented, blank, 51, Name), 0);
  EXPECT_EQ(compareCards(blank, record(""), 51, Name), 0);
}

}  // namespace
