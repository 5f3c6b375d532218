// A card file that may not be changed is loaded for reading: every command
// that would change it says so and changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "support/card_files.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::padded;
using support::Scenario;
namespace fs = std::filesystem;

constexpr fs::perms ReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// How a card file becomes one that may not be changed: its own write
// permission taken away, or its directory's (a change makes a new file
// beside the card file), each of which counts for the superuser too.
struct Way {
  const char* what;
  fs::path (*madeReadOnly)(const Scenario& s);  // gives what it changed
};
const Way Ways[] = {
    {"chmod a-w on the file",
     [](const Scenario& s) {
       fs::permissions(s.directory() / "CARDS.EDK", ReadOnly);
       return s.directory() / "CARDS.EDK";
     }},
    {"chmod 0555 on its directory",
     [](const Scenario& s) {
       fs::permissions(s.directory(), ReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
       return s.directory();
     }},
};

// The scenario's directory takes new files again, so that it can go.
void makeWritable(const Scenario& s) { fs::permissions(s.directory(), fs::perms::owner_all, fs::perm_options::add); }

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
  for (const Way& way : Ways) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(way.what) + ", " + c.what);
      Scenario s;
      s.writeFile("CARDS.EDK", cards);
      const fs::path changed = way.madeReadOnly(s);
      const fs::perms permissions = fs::status(changed).permissions();
      const std::string keys = std::string(c.keys) + "x";
      s.run({"cards"}, keys);
      const std::size_t notice = support::parseKeys(keys).size() - 1;
      ASSERT_GT(s.host.waits.size(), notice);
      EXPECT_EQ(s.rowAtWait(notice, 0).substr(10, 66), padded("C:\\CARDS.EDK is read-only.", 66));
      EXPECT_FALSE(s.exited());
      EXPECT_EQ(s.text(25, 3, 6), c.shownAfter);
      EXPECT_EQ(s.readFile("CARDS.EDK"), cards);
      EXPECT_EQ(fs::status(changed).permissions(), permissions);
      EXPECT_FALSE(s.fileExists("CARDS.BAK"));
      EXPECT_FALSE(s.fileExists("CARDS.$$$"));
      makeWritable(s);
    }
  }
}

// In a directory with the sticky bit, as /tmp has it, the file of another
// user in another user's directory cannot be replaced.
TEST(ReadOnlyCardFile, AnotherUsersFileInAStickyDirectoryIsReadOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to other users";
  const std::vector<std::uint8_t> cards = support::cardFileBytes(support::defaultDesign(), support::numberedCards(3));
  Scenario s;
  s.writeFile("CARDS.EDK", cards);
  ASSERT_EQ(chown((s.directory() / "CARDS.EDK").c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(s.directory().c_str(), 65533, 65533), 0);
  fs::permissions(s.directory(), fs::perms::all | fs::perms::sticky_bit);
  s.run({"cards"}, "{PgDn}eX{F2}x");
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 2, 0).substr(10, 66), padded("C:\\CARDS.EDK is read-only.", 66));
  EXPECT_EQ(s.readFile("CARDS.EDK"), cards);
}

// The directory made read-only while the question is up: the system keeps
// the file, and the session says so and keeps it loaded.
TEST(ReadOnlyCardFile, AFileTheSystemWillNotDeleteStaysLoaded) {
  const std::vector<std::uint8_t> cards = support::cardFileBytes(support::defaultDesign(), support::numberedCards(3));
  Scenario s;
  s.writeFile("CARDS.EDK", cards);
  const support::ChildOutcome outcome = support::inChild([&] {
    support::leaveTheSuperuser(s.directory());
    s.host.onWait = [&] {
      if (s.text(10, 0, 13) == "Do you wish t") Ways[1].madeReadOnly(s);
    };
    s.run({"cards"}, "{PgDn}{Alt-F10}yx{PgDn}");
    std::string notice;
    for (std::size_t wait = 0; wait < s.host.waits.size(); ++wait) {
      if (s.rowAtWait(wait, 0).find("read-only") != std::string::npos) notice = s.rowAtWait(wait, 0).substr(10, 66);
    }
    return notice + "|" + cardfile::cardFile.fileName + "|" + s.text(25, 3, 6);
  });
  makeWritable(s);
  EXPECT_EQ(outcome.report, padded("C:\\CARDS.EDK is read-only.", 66) + "|C:\\CARDS.EDK|Card 3");
  EXPECT_EQ(s.readFile("CARDS.EDK"), cards);
}

}  // namespace
