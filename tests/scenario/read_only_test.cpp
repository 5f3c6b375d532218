// A card file its owner has made read-only is loaded for reading: every
// command that would change it says so and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/card_files.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::padded;
using support::Scenario;
namespace fs = std::filesystem;

constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

TEST(ReadOnlyCardFile, EveryChangeIsRefusedWithANoticeAndChangesNothing) {
  struct Case {
    const char* what;
    const char* keys;  // up to the key the notice waits for
    const char* shownAfter;  // card 2's first line on the form afterwards
  };
  const Case cases[] = {
      {"F2 in the editor", "{PgDn}eX{F2}", "XCard "},
      {"F10 in the editor", "{PgDn}e{F10}", "Card 2"},
      {"F10 on the main screen", "{PgDn}{F9}{F10}", "Card 2"},
      {"F4", "{PgDn}{F4}", "Card 2"},
      {"Alt-F10", "{PgDn}{Alt-F10}", "Card 2"},
      {"Y to the save question of Q", "{PgDn}eX{Esc}qy", "XCard "},
  };
  const std::vector<std::uint8_t> cards = support::cardFileBytes(support::defaultDesign(), support::numberedCards(3));
  for (const Case& c : cases) {
    Scenario s;
    s.writeFile("CARDS.EDK", cards);
    fs::permissions(s.directory() / "CARDS.EDK", ReadOnly);
    const std::string keys = std::string(c.keys) + "x";
    s.run({"cards"}, keys);
    const std::size_t notice = support::parseKeys(keys).size() - 1;
    ASSERT_GT(s.host.waits.size(), notice) << c.what;
    EXPECT_EQ(s.rowAtWait(notice, 0).substr(10, 66), padded("C:\\CARDS.EDK is read-only.", 66)) << c.what;
    EXPECT_FALSE(s.exited()) << c.what;
    EXPECT_EQ(s.text(25, 3, 6), c.shownAfter) << c.what;
    EXPECT_EQ(s.readFile("CARDS.EDK"), cards) << c.what;
    EXPECT_EQ(fs::status(s.directory() / "CARDS.EDK").permissions(), ReadOnly) << c.what;
    EXPECT_FALSE(s.fileExists("CARDS.BAK")) << c.what;
    EXPECT_FALSE(s.fileExists("CARDS.$$$")) << c.what;
  }
}

}  // namespace
