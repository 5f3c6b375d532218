// The key tables describe themselves: the keys rows, the help pages, the
// manual page, the README and --help say what the tables say.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/linux_options.h"
#include "app/main_screen.h"
#include "cardform/card_list.h"
#include "cardform/editor.h"
#include "console/help_pages.h"
#include "console/key_help.h"
#include "console/key_table.h"
#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"
#include "platform/video.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using console::KeyDescription;
using Table = std::vector<KeyDescription>;
using support::Scenario;

Table joined(Table first, const Table& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Table editorTable() { return joined(cardform::editorKeys(), app::editorCommandKeys()); }

std::string readSourceFile(const std::string& path) {
  std::ifstream in(std::string(EVERDECK_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys row at column 10, 66 cells.
std::string keysRowOf(const std::string& row) { return row.substr(10, 66); }

std::string pageKeysRow() {
  const platform::WindowPage& page = platform::windowPage;
  std::string text;
  for (int column = 0; column < page.size.columns; ++column) text += static_cast<char>(page.cells[column * 2]);
  return text;
}

// Every item of the row names a key of the table, by the entry's name.
void expectRowFollowsTable(const std::string& row, const Table& table, const std::string& where) {
  const std::vector<console::KeyItem> items = console::keyItemsOf(row);
  EXPECT_FALSE(items.empty()) << where << ": " << row;
  for (const console::KeyItem& item : items) {
    ASSERT_TRUE(item.key.has_value()) << where << ": " << item.keyName;
    const auto entry = std::find_if(table.begin(), table.end(),
                                    [&](const KeyDescription& key) { return key.hasKey(*item.key); });
    ASSERT_NE(entry, table.end()) << where << ": " << item.keyName << " is in no entry";
    EXPECT_EQ(item.does, entry->name) << where << ": " << item.keyName;
  }
}

TEST(KeyTables, EveryKeysRowNamesItsKeysAsTheirTableDoes) {
  const auto cards = support::cardFileBytes(support::defaultDesign(), support::numberedCards(3));
  {
    Scenario s;
    s.writeFile("CARDS.EDK", cards);
    s.run({"cards"}, "");
    expectRowFollowsTable(keysRowOf(s.row(24)), app::mainScreenKeys(), "the main screen");
  }
  {
    Scenario s;
    s.run({}, "{Esc}");
    expectRowFollowsTable(keysRowOf(s.row(24)), app::mainScreenKeys(), "the main screen without a file");
  }
  for (const char* keys : {"e", "e{Ins}", "e{Ins}{Ins}", "e{PgDn}{PgDn}{PgDn}{Ins}"}) {
    Scenario s;
    s.writeFile("CARDS.EDK", cards);
    s.run({"cards"}, keys);
    expectRowFollowsTable(keysRowOf(s.row(24)), editorTable(), std::string("the editor after ") + keys);
  }
  {
    Scenario s;
    s.writeFile("CARDS.EDK", cards);
    s.run({"cards"}, "{F8}");
    ASSERT_TRUE(platform::windowPage.open);
    expectRowFollowsTable(pageKeysRow(), cardform::cardListKeys(), "the list");
  }
}

struct HelpLine {
  std::string label;
  std::string text;
};

// The lines "   LABEL - TEXT" of the pages.
std::vector<HelpLine> keyLinesOf(std::span<const console::HelpPage> pages) {
  static const std::regex line(R"(^ *(\S.*?) +- (.*\S) *$)");
  std::vector<HelpLine> lines;
  for (const console::HelpPage& page : pages) {
    for (std::string_view text : page.lines) {
      std::smatch match;
      const std::string s(text);
      if (std::regex_match(s, match, line)) lines.push_back({match[1], match[2]});
    }
  }
  return lines;
}

std::span<const console::HelpPage> mainKeyPages() {
  const auto main = console::helpPages(console::HelpTopic::Main);
  return main.first(main.size() - console::helpPages(console::HelpTopic::FileTypes).size());
}

bool onPages(const std::vector<HelpLine>& lines, const console::KeyHelpLine& help) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const HelpLine& line) { return line.label == help.label && line.text == help.text; });
}

bool inTable(const Table& table, const HelpLine& line) {
  return std::any_of(table.begin(), table.end(), [&](const KeyDescription& key) {
    return key.help.label == line.label && key.help.text == line.text;
  });
}

// Every entry's help line stands on its pages; on the main screen's and
// the list's pages every key line is an entry's (the help box's own Esc
// and the mouse aside). The editor's pages also tell of the field
// editor's keys, which no table holds.
TEST(KeyTables, EveryEntrysHelpLineIsOnItsHelpPages) {
  struct Screen {
    const char* name;
    Table table;
    std::span<const console::HelpPage> pages;
    std::set<std::string> otherLabels;  // lines of the pages that are no entry's
  };
  const Screen screens[] = {
      {"main screen", app::mainScreenKeys(), mainKeyPages(), {"Esc"}},
      {"editor", editorTable(), console::helpPages(console::HelpTopic::Edit), {}},
      {"list", cardform::cardListKeys(), console::helpPages(console::HelpTopic::CardList), {"Click"}},
  };
  for (const Screen& screen : screens) {
    const std::vector<HelpLine> lines = keyLinesOf(screen.pages);
    for (const KeyDescription& key : screen.table) {
      if (key.help.label.empty()) continue;
      EXPECT_TRUE(onPages(lines, key.help)) << screen.name << ": " << key.help.label << " - " << key.help.text;
    }
    if (screen.otherLabels.empty()) continue;
    for (const HelpLine& line : lines) {
      if (screen.otherLabels.count(line.label) != 0) continue;
      EXPECT_TRUE(inTable(screen.table, line)) << screen.name << ": " << line.label << " - " << line.text;
    }
  }
}

// The part of the manual page from the line `start` to the next section
// or subsection.
std::string manSection(const std::string& start) {
  const std::string page = readSourceFile("docs/everdeck.1");
  const std::size_t from = page.find("\n" + start + "\n");
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) return {};
  std::size_t to = page.find("\n.S", from + 1);
  return page.substr(from + 1, to == std::string::npos ? std::string::npos : to - from);
}

// A font line of roff as it reads: font changes dropped, \- a hyphen; the
// arguments of .BI and .BR run together, as they are set.
std::string plainRoff(const std::string& line) {
  const bool alternating = line.rfind(".B ", 0) != 0;
  const std::string arguments = line.substr(line.find(' ') + 1);
  static const std::regex argument(R"re("([^"]*)"|(\S+))re");
  std::string text;
  for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), argument); it != std::sregex_iterator();
       ++it) {
    if (!text.empty() && !alternating) text += ' ';
    text += (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
  }
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// The keys a section names in the tags of its .TP entries: ".B S\fR,\fP F5".
std::set<std::string> manKeys(const std::string& section) {
  std::set<std::string> keys;
  std::istringstream lines(section);
  bool tag = false;
  for (std::string line; std::getline(lines, line);) {
    if (tag && line.rfind(".B", 0) == 0) {
      std::stringstream names(plainRoff(line));
      for (std::string name; std::getline(names, name, ',');) keys.insert(name.substr(name.find_first_not_of(' ')));
    }
    tag = line == ".TP";
  }
  return keys;
}

// A key as the manual page names it: letters in upper case.
std::string manName(platform::KeyCode key) {
  const std::string_view name = platform::nameOfKey(key);
  if (!name.empty()) return std::string(name);
  return std::string(1, static_cast<char>(std::toupper(key & 0xFF)));
}

std::set<std::string> keysOf(const Table& table) {
  std::set<std::string> names;
  for (const KeyDescription& entry : table) {
    for (const platform::KeyCode key : entry.keys) {
      if (key != platform::Key::None) names.insert(manName(key));
    }
  }
  return names;
}

TEST(KeyTables, TheManualPageListsTheKeysOfEachTable) {
  EXPECT_EQ(manKeys(manSection(".SS Main screen")), keysOf(app::mainScreenKeys()));

  const std::set<std::string> editorKeys = manKeys(manSection(".SS Card editor"));
  for (const std::string& key : keysOf(editorTable())) EXPECT_EQ(editorKeys.count(key), 1u) << key;

  // The list is told of in the entry of F8.
  const std::string main = manSection(".SS Main screen");
  const std::size_t f8 = main.find(".B F8\n");
  ASSERT_NE(f8, std::string::npos);
  const std::string listEntry = main.substr(f8, main.find(".TP", f8) - f8);
  for (const std::string& key : keysOf(cardform::cardListKeys())) {
    EXPECT_NE(listEntry.find(key), std::string::npos) << key;
  }
}

std::string withoutCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(KeyTables, TheFallbackSchemeIsListedWhereverItIsTold) {
  const std::string usage = app::helpText();
  for (const std::string& line : platform::terminal::fallbackKeyHelp()) {
    EXPECT_NE(usage.find("  " + line + "\n"), std::string::npos) << line;
  }
  const std::string readme = readSourceFile("README.md");
  const std::set<std::string> manTags = manKeys(manSection(".SH FALLBACK KEYS"));
  std::set<std::string> manTagsWithoutCase;
  for (const std::string& tag : manTags) manTagsWithoutCase.insert(withoutCase(tag));
  for (const platform::terminal::FallbackEntry& entry : platform::terminal::fallbackScheme()) {
    const std::string typed(entry.typed);
    EXPECT_NE(readme.find("| " + typed + " | "), std::string::npos) << "README: " << typed;
    EXPECT_EQ(manTagsWithoutCase.count(withoutCase(typed)), 1u) << "manual page: " << typed;
  }
}

}  // namespace
