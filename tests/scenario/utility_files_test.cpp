// The utility files a session makes (NAME.$$$, the merge's and the sort's
// files, an output being written) never outlive it: a fatal error removes
// them, and those a killed session left are removed when the card file is
// next loaded, but only when they are known to be the card file's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/replace.h"
#include "support/card_files.h"
#include "support/child_process.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using support::cardFileBytes;
using support::Scenario;
using Bytes = std::vector<std::uint8_t>;
using Names = std::set<std::string>;

const cardfile::HeaderDesign Layout = support::defaultDesign();
constexpr std::size_t Record = 816;  // also the header's length

Bytes cards(int count) { return cardFileBytes(Layout, support::numberedCards(count)); }
Bytes header() { return cardFileBytes(Layout, {}); }
Bytes otherCards(int count) {
  std::vector<support::CardLines> lines;
  for (int i = 0; i < count; ++i) lines.push_back({"Input " + std::to_string(i + 1)});
  return cardFileBytes(Layout, lines);
}
// Records only, as the sort's run files hold them.
Bytes records(int count) {
  const Bytes file = cards(count);
  return {file.begin() + Record, file.end()};
}
Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

Names filesIn(const Scenario& s) {
  Names names;
  for (const auto& entry : fs::directory_iterator(s.directory())) names.insert(entry.path().filename());
  return names;
}

// Keys reach only the program's waits, never its keyboard polls, so a key
// meant for the fatal-error box is not taken by a copy loop first.
struct WaitsOnlyHost : support::ScriptHost {
  platform::KeyCode pollKey() override { return 0; }
  platform::KeyCode waitKey() override {
    waits.push_back(support::snapshotScreen());
    if (keys.empty()) throw support::ScriptEnded{};
    return ScriptHost::pollKey();
  }
};

// Kills the process at the first keyboard poll once `watched` is there.
struct KillWhenThereHost : support::ScriptHost {
  fs::path watched;
  platform::KeyCode pollKey() override {
    if (fs::exists(watched)) raise(SIGKILL);
    return ScriptHost::pollKey();
  }
};

void killAt(dos::ReplaceStep step) {
  dos::afterReplaceStep = [step](dos::ReplaceStep reached) {
    if (reached == step) raise(SIGKILL);
  };
}

TEST(UtilityFiles, AKilledSessionsFilesAreRemovedWhenTheCardFileIsNextLoaded) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> runUntilKilled;
    Names leftBehind;
  };
  const Case cases[] = {
      {"a save, killed before its new file takes the card file's place",
       [](Scenario& s) {
         killAt(dos::ReplaceStep::OldBackupDeleted);
         s.run({"cards"}, "eX{F2}");
       },
       {"CARDS.$$$"}},
      {"a merge, killed before its result takes the card file's place",
       [](Scenario& s) {
         killAt(dos::ReplaceStep::OldBackupDeleted);
         s.run({"cards"}, "{F4}in.edk{Enter}n");
       },
       {"$SRTTMP$.$$$", "$MRGTMP$.$$$"}},
      {"a merge, killed while its sort merges the runs",
       [](Scenario& s) {
         KillWhenThereHost killer;
         killer.watched = s.directory() / "SORT_TMP.$$$";
         for (platform::KeyCode key : support::parseKeys("{F4}in.edk{Enter}n")) killer.keys.push_back(key);
         platform::setHost(&killer);
         s.run({"cards"}, "");
       },
       {"$SRTTMP$.$$$", "SORT_TMP.$$$", "TMP1.$$$", "TMP2.$$$", "TMP3.$$$"}},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Bytes old = cards(3);
    s.writeFile("CARDS.EDK", old);
    s.writeFile("IN.EDK", otherCards(200));  // three runs of the sort
    const support::ChildOutcome outcome = support::inChild([&] {
      c.runUntilKilled(s);
      return std::string("not killed");
    });
    ASSERT_TRUE(WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGKILL) << c.what;
    const Names afterKill = filesIn(s);
    for (const std::string& name : c.leftBehind) ASSERT_TRUE(afterKill.count(name)) << c.what << ": " << name;

    s.run({"cards"}, "");
    const Names afterLoad = filesIn(s);
    for (const std::string& name : c.leftBehind) EXPECT_FALSE(afterLoad.count(name)) << c.what << ": " << name;
    EXPECT_EQ(std::count_if(afterLoad.begin(), afterLoad.end(),
                            [](const std::string& name) { return name.starts_with(".everdeck-run."); }),
              0)
        << c.what << ": the record of the killed run";
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << c.what;
  }
}

// Files of the user under every name a utility file may have look just
// like what a run leaves: the same header, whole records, a copy of the
// card file. No record of a run names them, so a load keeps each byte for
// byte, and a save and a merge make their utility files under other names.
TEST(UtilityFiles, TheUsersFilesUnderUtilityNamesAreKeptByteForByte) {
  struct File {
    const char* name;
    Bytes bytes;
    fs::perms mode = fs::perms::owner_read | fs::perms::owner_write;
  };
  Bytes headerAndText = header();
  for (const char c : std::string("my own notes\r\n")) headerAndText.push_back(static_cast<std::uint8_t>(c));
  Bytes headerStart = header();
  headerStart.resize(100);
  const File files[] = {
      {"$MRGTMP$.$$$", otherCards(1500)},
      {"$SRTTMP$.$$$", otherCards(1500)},
      {"TMP1.$$$", records(2)},
      {"TMP2.$$$", records(1500)},
      {"CARDS.$$$", cards(3)},
      {"SORT_TMP.$$$", cards(3), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
      {"TMP3.$$$", headerAndText},
      {"TMP4.$$$", headerStart},
      {"TMP5.$$$", {}},
  };
  Scenario s;
  s.writeFile("CARDS.EDK", cards(3));
  for (const File& file : files) {
    s.writeFile(file.name, file.bytes);
    fs::permissions(s.directory() / file.name, file.mode);
  }
  Names before = filesIn(s);
  s.run({"cards"}, "");
  EXPECT_EQ(filesIn(s), before);

  s.writeFile("IN.EDK", otherCards(200));
  before.insert({"IN.EDK", "CARDS.BAK"});
  s.run({"cards"}, "eX{F2}{Esc}{F4}in.edk{Enter}n");
  EXPECT_EQ(filesIn(s), before);
  EXPECT_EQ(s.readFile("CARDS.EDK").size(), Record * (1 + 4 + 200)) << "the card saved and the input merged";
  for (const File& file : files) {
    EXPECT_EQ(s.readFile(file.name), file.bytes) << file.name;
    EXPECT_EQ(fs::status(s.directory() / file.name).permissions(), file.mode) << file.name;
  }
}

TEST(UtilityFiles, AFullDiskEndsTheProgramWithoutLeavingAnyOfThem) {
  struct Case {
    const char* what;
    const char* keys;  // the last one for the fatal-error box
    rlim_t limit;
  };
  const Case cases[] = {
      {"a save", "eX{F2}x", 100},
      {"a merge, while the copy file is written", "{F4}in.edk{Enter}nx", 2000},
      {"a merge, while the result is written", "{F4}in.edk{Enter}nx", 4000},
      {"an output to a card file", "{F7}1copy{Enter}1nnx", 100},
      {"an output to a text file", "{F7}2out{Enter}y11nn{Enter}nnx", 100},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Bytes old = cards(3);
    s.writeFile("CARDS.EDK", old);
    s.writeFile("IN.EDK", otherCards(2));
    s.writeFile("OUT.PRN", bytesOf("old"));
    const Names before = filesIn(s);
    const support::ChildOutcome outcome = support::inChild([&] {
      WaitsOnlyHost host;
      for (platform::KeyCode key : support::parseKeys(c.keys)) host.keys.push_back(key);
      platform::setHost(&host);
      support::limitFileSize(c.limit);
      s.run({"cards"}, "");
      return s.exited() ? std::to_string(s.exitCode()) : std::string("did not end");
    });
    ASSERT_TRUE(WIFEXITED(outcome.status)) << c.what;
    EXPECT_EQ(outcome.report, "4") << c.what << ": the exit status of a failed write";
    EXPECT_EQ(filesIn(s), before) << c.what;
    EXPECT_EQ(s.readFile("CARDS.EDK"), old) << c.what;
    EXPECT_EQ(s.readFile("OUT.PRN"), bytesOf("old")) << c.what;
  }
}

TEST(UtilityFiles, AStoppedTextOutputLeavesNoFile) {
  Scenario s;
  s.writeFile("CARDS.EDK", cards(3));
  s.run({"cards"}, "{F7}2out{Enter}11nn{Enter}nn{Esc}");
  EXPECT_EQ(filesIn(s), Names{"CARDS.EDK"});
}

}  // namespace
