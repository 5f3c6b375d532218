// Sorting a utility card file into the current file's order: runs on disk,
// equal cards reduced to one, further merge passes for many runs, Esc and
// where the temporary files go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cardfile/sort.h"
#include "console/fatal_errors.h"
#include "console/keyboard.h"
#include "files/file_entry.h"
#include "platform/dos.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::CardLines;
using support::cardFileBytes;
using support::defaultDesign;
using support::Scenario;
using Cards = std::vector<CardLines>;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* SortedPath = "C:\\WORK\\$SRTTMP$.$$$";
constexpr const char* SortedHostName = "WORK/$SRTTMP$.$$$";

// 19 lines of 50 characters and no divider: 969-byte records, 67 to a run.
cardfile::HeaderDesign widestDesign() { return {'s', cardfile::DesignLastRow, cardfile::DesignRightColumn, {}, {}}; }

std::string numbered(const char* format, int number) {
  char text[32];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

// The names in `directory`, but for the record of this run's utility
// files, which is there as long as one of them is.
std::vector<std::string> filesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(".everdeck-run.")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file to sort, made as the merge makes it: a utility file of this
// run.
void writeUtilityFile(const Bytes& bytes) {
  const platform::dos::NewUtilityFile file = platform::dos::createUtilityFile(SortedPath);
  ASSERT_EQ(file.name, SortedPath);
  ASSERT_EQ(platform::dos::writeBytes(file.handle, bytes.data(), static_cast<int>(bytes.size())),
            static_cast<int>(bytes.size()));
  platform::dos::closeFile(file.handle);
}

// Loads an empty current file of the design (the sort takes its layout
// from it), writes the utility file and sorts it.
int sortCards(Scenario& s, const cardfile::HeaderDesign& design, const Cards& cards) {
  s.writeFile("CARDS.EDK", cardFileBytes(design, {}));
  std::filesystem::create_directory(s.directory() / "WORK");
  int result = -99;
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    writeUtilityFile(cardFileBytes(design, cards));
    result = cardfile::sortUtilityFile(SortedPath);
  });
  return result;
}

// A host that looks around each time the sort asks the keyboard.
struct WatchingHost : support::ScriptHost {
  std::function<void()> onPoll;
  platform::KeyCode pollKey() override {
    onPoll();
    return ScriptHost::pollKey();
  }
};

TEST(SortScenario, SortsSeveralRunsAndKeepsTheLastOfEqualCards) {
  // 300 keys in scrambled order, then 30 cards repeating keys of every run;
  // with 80 cards to a run that makes five runs. Spellings differ by case
  // and punctuation, which the keys ignore; line 2 tells the cards apart.
  Cards cards;
  std::map<int, CardLines> lastOfKey;
  const char* spellings[] = {"Item %03d", "item %03d", "ITEM. %03d"};
  for (int i = 0; i < 330; ++i) {
    const int key = i < 300 ? i * 7 % 300 : (i - 300) * 37 % 300;
    cards.push_back({numbered(spellings[i % 3], key), numbered("#%d", i)});
    lastOfKey[key] = cards.back();
  }
  Cards expected;
  for (const auto& [key, card] : lastOfKey) expected.push_back(card);

  Scenario s;
  EXPECT_EQ(sortCards(s, defaultDesign('s'), cards), 0);  // no key pressed
  EXPECT_EQ(s.readFile(SortedHostName), cardFileBytes(defaultDesign('s'), expected));
  EXPECT_EQ(filesIn(s.directory() / "WORK"), std::vector<std::string>{"$SRTTMP$.$$$"});
}

TEST(SortScenario, SortsTwelveFullRunsInOnePassAndMoreInFurtherPasses) {
  // 67 cards to a block: 804 cards fill twelve runs of a block; 805 take
  // runs of 16 blocks (1,072 cards), and 14,000 cards make 14 of those,
  // merged in two passes.
  for (const int count : {0, 804, 805, 14000}) {
    Cards descending;
    for (int i = count - 1; i >= 0; --i) descending.push_back({numbered("Card %05d", i)});
    Cards ascending(descending.rbegin(), descending.rend());

    Scenario s;
    EXPECT_EQ(sortCards(s, widestDesign(), descending), 0) << count;
    EXPECT_EQ(s.readFile(SortedHostName), cardFileBytes(widestDesign(), ascending)) << count;
    EXPECT_EQ(filesIn(s.directory() / "WORK"), std::vector<std::string>{"$SRTTMP$.$$$"}) << count;
  }
}

TEST(SortScenario, FurtherPassesKeepTheLastOfEqualCards) {
  // 12,000 keys scrambled, then 5,000 of them again: 1,280 cards to a run
  // make 14 runs, merged in two passes; the repeats fall in other runs,
  // and in other groups of twelve, than the first cards of their keys.
  Cards cards;
  std::map<int, CardLines> lastOfKey;
  for (int i = 0; i < 17000; ++i) {
    const int key = i < 12000 ? i * 7 % 12000 : (i - 12000) * 11 % 12000;
    cards.push_back({numbered(i % 2 ? "Item %05d" : "ITEM. %05d", key), numbered("#%d", i)});
    lastOfKey[key] = cards.back();
  }
  Cards expected;
  for (const auto& [key, card] : lastOfKey) expected.push_back(card);

  Scenario s;
  EXPECT_EQ(sortCards(s, defaultDesign('s'), cards), 0);
  EXPECT_EQ(s.readFile(SortedHostName), cardFileBytes(defaultDesign('s'), expected));
  EXPECT_EQ(filesIn(s.directory() / "WORK"), std::vector<std::string>{"$SRTTMP$.$$$"});
}

TEST(SortScenario, KeepsEveryCardWhenTheOrderGoesInACircle) {
  // Byte differences wrap as signed bytes: 0x01 < "P" < 0xA0 < 0x01.
  const char* leads[] = {"\x01", "P", "\xA0"};
  Cards cards;
  for (int i = 0; i < 90; ++i) cards.push_back({leads[i % 3] + numbered(" %02d", i)});

  Scenario s;
  EXPECT_EQ(sortCards(s, defaultDesign('s'), cards), 0);
  const Bytes bytes = s.readFile(SortedHostName);
  const std::size_t header = cardfile::headerSize(816);
  ASSERT_EQ(bytes.size(), header + 90 * 816);
  std::vector<Bytes> out;
  std::vector<Bytes> in;
  const Bytes input = cardFileBytes(defaultDesign('s'), cards);
  for (std::size_t at = header; at < bytes.size(); at += 816) {
    out.emplace_back(bytes.begin() + at, bytes.begin() + at + 816);
    in.emplace_back(input.begin() + at, input.begin() + at + 816);
  }
  std::sort(out.begin(), out.end());
  std::sort(in.begin(), in.end());
  EXPECT_EQ(out, in);
}

TEST(SortScenario, EscStopsTheSortAndLeavesNoTemporaryFile) {
  struct Case {
    const char* what;
    int keysBefore;  // the sort asks once per card of each pass
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {"in the run pass", 100, {}},
      {"in the merge pass", 335, {"$SRTTMP$.$$$"}},
  };
  for (const Case& c : cases) {
    Scenario s;
    for (int i = 0; i < c.keysBefore; ++i) s.host.keys.push_back(0x1E61);
    s.host.keys.push_back(console::Key::Esc);
    EXPECT_EQ(sortCards(s, defaultDesign('s'), support::numberedCards(330)), console::Key::Esc) << c.what;
    EXPECT_EQ(filesIn(s.directory() / "WORK"), c.left) << c.what;
    EXPECT_TRUE(s.host.keys.empty()) << c.what;
  }
}

TEST(SortScenario, EscInAFurtherPassRemovesEveryRunFile) {
  // 16,000 cards make 13 runs of 1,280; the run pass asks 16,000 times,
  // then the pass that merges the first twelve runs.
  Scenario s;
  for (int i = 0; i < 20000; ++i) s.host.keys.push_back(0x1E61);
  s.host.keys.push_back(console::Key::Esc);
  EXPECT_EQ(sortCards(s, defaultDesign('s'), support::numberedCards(16000)), console::Key::Esc);
  EXPECT_EQ(filesIn(s.directory() / "WORK"), std::vector<std::string>{});
  EXPECT_TRUE(s.host.keys.empty());
}

TEST(SortScenario, RunFilesGoBesideTheSortedFileAndSparePresentNames) {
  Scenario s;
  s.writeFile("WORK/TMP1.$$$", {'k', 'e', 'e', 'p'});
  WatchingHost watching;
  std::vector<std::string> atFirstPoll;
  std::vector<std::string> rootAtFirstPoll;
  watching.onPoll = [&] {
    if (!atFirstPoll.empty()) return;
    atFirstPoll = filesIn(s.directory() / "WORK");
    rootAtFirstPoll = filesIn(s.directory());
  };
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign('s'), {}));
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    writeUtilityFile(cardFileBytes(defaultDesign('s'), support::numberedCards(3)));
    platform::setHost(&watching);
    cardfile::sortUtilityFile(SortedPath);
    platform::setHost(&s.host);
  });
  EXPECT_EQ(atFirstPoll, (std::vector<std::string>{"$SRTTMP$.$$$", "TMP1.$$$", "TMP2.$$$"}));
  EXPECT_EQ(rootAtFirstPoll, (std::vector<std::string>{"CARDS.EDK", "WORK"}));
  EXPECT_EQ(s.readFile("WORK/TMP1.$$$"), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(filesIn(s.directory() / "WORK"), (std::vector<std::string>{"$SRTTMP$.$$$", "TMP1.$$$"}));
}

TEST(SortScenario, MissingFileIsFatal) {
  Scenario s;
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign('s'), {}));
  s.call([] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    cardfile::sortUtilityFile("C:\\NONE.$$$");
  }, "x");
  EXPECT_TRUE(s.exited());
  EXPECT_EQ(s.rowAtWait(s.host.waits.size() - 1, 0).substr(10, 66),
            console::fatalMessage(console::CannotOpenUtilityFile));
}

}  // namespace
