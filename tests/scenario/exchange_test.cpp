// everdeck export and import, run as the command line runs them, on a
// temporary drive C: and a host that never waits for a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/exchange_command.h"
#include "cardfile/outline.h"
#include "exchange/table.h"
#include "platform/batch_host.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::CardLines;

class Exchange {
 public:
  Exchange() { platform::setHost(&batch_); }

  app::CommandOutcome run(std::vector<std::string> arguments) {
    platform::setHost(&batch_);
    const auto parsed = app::parseExchangeCommand(arguments);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return app::failure(2, *problem);
    return app::runExchangeCommand(std::get<app::ExchangeRequest>(parsed), {s.directory(), ""});
  }

  void writeText(const std::string& name, const std::string& text) const {
    s.writeFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::string readText(const std::string& name) const {
    const std::vector<std::uint8_t> bytes = s.readFile(name);
    return {bytes.begin(), bytes.end()};
  }

  support::Scenario s;

 private:
  platform::BatchHost batch_;
};

// The cards of a card file as their lines' texts, without trailing blanks,
// and its type byte.
struct Cards {
  std::uint8_t fileType = 0;
  std::vector<CardLines> cards;
  bool operator==(const Cards&) const = default;
};

Cards cardsOf(const std::vector<std::uint8_t>& bytes) {
  const auto prefix = cardfile::readHeaderPrefix(std::span<const std::uint8_t, 4>(bytes.data(), 4));
  const int header = cardfile::headerSize(prefix.recordSize);
  const auto outline = cardfile::outlineFromHeader(std::span(bytes).first(header));
  Cards result{prefix.fileType, {}};
  for (std::size_t at = header; at + prefix.recordSize <= bytes.size(); at += prefix.recordSize) {
    CardLines lines;
    for (int line = 0; line < outline->lineCount; ++line) {
      std::string text(bytes.begin() + at + line * outline->lineBytes,
                       bytes.begin() + at + (line + 1) * outline->lineBytes - 1);
      text.erase(text.find_last_not_of(' ') + 1);
      lines.push_back(text);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    result.cards.push_back(lines);
  }
  return result;
}

CardLines trimmed(CardLines lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Every byte from 0x01 to 0xFF, 50 to a line: each has a Unicode form.
CardLines everyCodePageCharacter() {
  std::string all;
  for (int byte = 1; byte <= 0xFF; ++byte) all += static_cast<char>(byte);
  CardLines lines;
  for (std::size_t at = 0; at < all.size(); at += 50) lines.push_back(all.substr(at, 50));
  return lines;
}

struct RoundTrip {
  const char* name;
  cardfile::HeaderDesign design;
  std::vector<CardLines> cards;  // in the file type's order, no two with equal keys
};

std::vector<RoundTrip> roundTrips() {
  CardLines codes = everyCodePageCharacter();
  CardLines wideCard = {"The Mango", "", "  indented"};
  wideCard.insert(wideCard.end(), codes.begin(), codes.end());
  wideCard.insert(wideCard.end(), {"555 0101", "", "555 0102", "fax 1"});
  // Records of 816 bytes: more than a megabyte of them.
  std::vector<CardLines> many;
  for (int i = 0; i < 1500; ++i) many.push_back({"Card " + std::to_string(10000 + i).substr(1), std::string(50, 'x')});
  return {
      // The sixteen lines of a new file: labels shared by five and eight rows.
      {"name", cardfile::defaultDesign(),
       {{"Adams, Ann", "1 High St", "", "Leeds", "", "", "555 0100", "", "note", "", "", "", "", "", "", "last"},
        {"Dr. Bea Carter", "\"Quoted\", with comma", "line; two"},
        {"Exup\x82ry, Antoine"}}},
      // Three unlabelled lines of ten characters.
      {"narrow subject", {'s', 5, 34, {}, {"", "", ""}}, {{"Apples", "", "x"}, {"Pears", "1234567890"}}},
      // Seventeen lines of 50 between two dividers, a label in two groups.
      {"wide modified subject",
       {'S', 21, 74, {6, 13}, {"Title", "", "", "Codes", "", "", "", "", "", "Phone", "", "Phone", "Fax"}},
       {{"An Apple", "fruit"}, wideCard, {"Zebra"}}},
      // A Basic file keeps its order, equal keys and a blank first line.
      {"basic", cardfile::defaultDesign('b'), {{"Zed"}, {"Abe"}, {"Zed", "again"}, {"", "no first line"}}},
      {"many", cardfile::defaultDesign('s'), many},
  };
}

TEST(ExchangeRoundTrip, ExportThenImportGivesTheSameCardsAndText) {
  for (const RoundTrip& trip : roundTrips()) {
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(std::string(trip.name) + " as " + format);
      Exchange e;
      e.s.writeFile("OLD.EDK", support::cardFileBytes(trip.design, trip.cards));
      const std::string exported = std::string("old.") + format;
      ASSERT_EQ(e.run({"export", "old", "--format", format, "--output", exported}).status, 0);
      // CSV holds no file type, JSON does.
      std::vector<std::string> import = {"import", "new", exported};
      if (std::string(format) == "csv") {
        import.insert(import.end(), {"--type", std::string(exchange::fileTypeName(trip.design.fileType))});
      }
      const auto imported = e.run(import);
      ASSERT_EQ(imported.status, 0) << imported.message;
      EXPECT_EQ(imported.message, "");

      Cards expected{trip.design.fileType, {}};
      for (const CardLines& card : trip.cards) expected.cards.push_back(trimmed(card));
      EXPECT_EQ(cardsOf(e.s.readFile("NEW.EDK")), expected);
      ASSERT_EQ(e.run({"export", "new", "--format", format, "--output", "again"}).status, 0);
      EXPECT_EQ(e.readText("again"), e.readText(exported));
    }
  }
}

// Every bad input: a message that names the line and column, status 1, and
// no card file written or changed. The existing files are the sample
// BOOKS (five lines of 36 characters) with a backup beside it.
TEST(ExchangeImport, BadInputChangesNoFile) {
  struct Case {
    const char* into;  // "new" or "books"
    const char* file;
    std::string input;
    std::string message;
  };
  const std::string fiftyOne(51, 'x');
  const Case cases[] = {
      {"new", "in.csv", "Name\r\nAnn \xE4\xB8\xAD\r\n",
       "in.csv, line 2, column 5: the character \"\xE4\xB8\xAD\" (U+4E2D) is not in code page 437"},
      {"new", "in.csv", "Name\r\n\"a\tb\"\r\n", "in.csv, line 2, column 3: the control character U+0009 cannot be on a card"},
      {"new", "in.csv", "Name\r\nJos\xE9\r\n", "in.csv, line 2, column 4: invalid UTF-8"},
      {"new", "in.csv", "Name\r\n\"\"\"Jo\"\"\xE9\"\r\n", "in.csv, line 2, column 8: invalid UTF-8"},
      {"new", "in.json", "{\"columns\": [\"N\"], \"cards\": [{\"N\": \"\\u00e9\\\"\\u0141x\"}]}",
       "in.json, line 1, column 45: the character \"\xC5\x81\" (U+0141) is not in code page 437"},
      {"new", "in.csv", "N\xC3\xA1me,Phone\r\nAnn," + fiftyOne + "\r\n",
       "in.csv, line 2, column 5: the value is 51 characters long; a card line holds 50"},
      {"books", "in.csv", "Title,Year\r\nWar and Peace,1869\r\n" + std::string(37, 'y') + ",1\r\n",
       "in.csv, line 3, column 1: the value is 37 characters long; its line holds 36"},
      {"books", "in.csv", "Title,Shoe size\r\nA,1\r\n",
       "in.csv, line 1, column 7: unknown column \"Shoe size\": the card file has no such line"},
      {"new", "in.csv", "Name,Name\r\nA,B\r\n", "in.csv, line 1, column 6: the column \"Name\" is named twice"},
      {"new", "in.csv", "Name\r\nAnn\r\n\"open\r\n", "in.csv, line 3, column 1: malformed CSV: the quoted value is not closed"},
      {"books", "in.json", "{\"columns\": [\"Title\"],\n \"cards\": [{\"Title\": \"A\"}\n",
       "in.json, line 3, column 1: malformed JSON: syntax error while parsing array - unexpected end of input; "
       "expected ']'"},
      {"new", "in.json", "{\"type\": \"phone book\", \"columns\": [\"A\"], \"cards\": []}",
       "in.json, line 1, column 10: unknown file type \"phone book\" (subject, modified, name or basic)"},
      {"new", "in.csv", "Name,Address\r\nAnn,1 Main St\r\n,12 Main St\r\n",
       "in.csv, line 3, column 1: the card's first line is blank; a sorted file orders its cards by their first lines"},
      {"books", "in.csv", "Year\r\n1999\r\n",
       "in.csv, line 2, column 1: the card's first line is blank; a sorted file orders its cards by their first lines"},
      {"new", "in.csv",
       "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\r\n",
       "in.csv, line 1, column 49: too many columns: a card has at most 19 lines"},
  };
  const std::string books = std::string(EVERDECK_SOURCE_DIR) + "/examples/BOOKS.EDK";
  std::ifstream sample(books, std::ios::binary);
  const std::vector<std::uint8_t> booksBytes{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
  const std::vector<std::uint8_t> backupBytes = support::cardFileBytes(support::defaultDesign('s'), {{"Old"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Exchange e;
    e.s.writeFile("BOOKS.EDK", booksBytes);
    e.s.writeFile("BOOKS.BAK", backupBytes);
    e.writeText(c.file, c.input);
    const auto outcome = e.run({"import", c.into, c.file});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(e.s.readFile("BOOKS.EDK"), booksBytes);
    EXPECT_EQ(e.s.readFile("BOOKS.BAK"), backupBytes);
    EXPECT_FALSE(e.s.fileExists("NEW.EDK"));
    EXPECT_FALSE(e.s.fileExists("NEW.$$$"));
  }
}

// Into an existing file the rows are added exactly as F4 adds the cards of
// a card file: the same card file and backup as F4 of the cards the rows
// came from. Equal keys meet within the input and with the file's own
// cards; 2,000 cards are more than twelve of the sort's smallest runs.
TEST(ExchangeImport, IntoAnExistingFileTheRowsAreAddedAsAMergeAddsCards) {
  struct Case {
    const char* name;
    std::uint8_t fileType;
    std::vector<CardLines> current;
    std::vector<CardLines> input;
  };
  std::vector<CardLines> many;
  for (int i = 0; i < 2000; ++i) many.push_back({"Card " + std::to_string(i * 7 % 1500), std::to_string(i)});
  const std::vector<CardLines> some = {{"Cole", "1 Elm St"}, {"ADAMS, ANN", "new"}, {"Baker"}, {"cole", "later"}};
  const Case cases[] = {
      {"name", 'n', {{"Adams, Ann", "old"}, {"Davis"}}, some},
      {"subject", 's', {{"Apples"}, {"Baker", "old"}}, some},
      {"basic", 'b', {{"Zed"}, {"Adams, Ann"}}, some},
      {"no cards", 'n', {}, some},
      {"many", 's', {{"Card 7", "old"}, {"Card 1499x"}}, many},
  };
  for (const Case& c : cases) {
    for (const char* format : {"csv", "json"}) {
      SCOPED_TRACE(std::string(c.name) + " as " + format);
      const std::vector<std::uint8_t> current = support::cardFileBytes(support::defaultDesign(c.fileType), c.current);
      const std::vector<std::uint8_t> oldBackup = support::cardFileBytes(support::defaultDesign(c.fileType), {{"Old"}});
      const std::vector<std::uint8_t> input = support::cardFileBytes(support::defaultDesign(c.fileType), c.input);
      std::vector<std::uint8_t> merged, mergedBackup;
      {
        support::Scenario f4;
        f4.writeFile("CARDS.EDK", current);
        f4.writeFile("CARDS.BAK", oldBackup);
        f4.writeFile("IN.EDK", input);
        f4.run({"cards"}, "{F4}in.edk{Enter}n");
        merged = f4.readFile("CARDS.EDK");
        mergedBackup = f4.readFile("CARDS.BAK");
      }
      ASSERT_NE(merged, current);
      Exchange e;
      e.s.writeFile("CARDS.EDK", current);
      e.s.writeFile("CARDS.BAK", oldBackup);
      e.s.writeFile("IN.EDK", input);
      const std::string rows = std::string("rows.") + format;
      ASSERT_EQ(e.run({"export", "in", "--output", rows}).status, 0);
      const auto outcome = e.run({"import", "cards", rows});
      EXPECT_EQ(outcome.status, 0) << outcome.message;
      EXPECT_EQ(outcome.message, "");
      EXPECT_EQ(e.s.readFile("CARDS.EDK"), merged);
      EXPECT_EQ(e.s.readFile("CARDS.BAK"), mergedBackup);
      for (const char* utility : {"CARDS.$$$", "$SRTTMP$.$$$", "$MRGTMP$.$$$", "SORT_TMP.$$$"}) {
        EXPECT_FALSE(e.s.fileExists(utility)) << utility;
      }
    }
  }
}

// Columns find the lines of their names in any order; lines no column
// names stay blank. A Basic file also takes a card without a first line.
TEST(ExchangeImport, IntoAnExistingFileColumnsFindTheirLines) {
  Exchange e;
  e.s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(), {{"Adams, Ann"}}));
  e.s.writeFile("LIST.EDK", support::cardFileBytes(support::defaultDesign('b'), {{"Zed"}}));
  e.writeText("in.csv", "Home Phone,Notes 2,Name\r\n555 0101,\"call, then write\",Baker\r\n");
  e.writeText("list.json", R"({"columns": ["Address", "Name"], "cards": [{"Address": "no name"}]})");
  ASSERT_EQ(e.run({"import", "phone", "in.csv"}).status, 0);
  ASSERT_EQ(e.run({"import", "list", "list.json"}).status, 0);
  EXPECT_EQ(cardsOf(e.s.readFile("PHONE.EDK")).cards,
            (std::vector<CardLines>{{"Adams, Ann"},
                                    {"Baker", "", "", "", "", "", "", "555 0101", "", "call, then write"}}));
  EXPECT_EQ(cardsOf(e.s.readFile("LIST.EDK")).cards, (std::vector<CardLines>{{"Zed"}, {"", "no name"}}));
  EXPECT_EQ(e.run({"import", "phone", "in.csv", "--type", "basic"}).message,
            "C:\\PHONE.EDK is a name file: --type applies to a new card file only");
}

// A new file's outline comes from the columns: a line each, labels cut to
// 13 characters and centred, the next lines of a group unlabelled, all as
// wide as the longest value; Subject when no type is given.
TEST(ExchangeImport, NewFileOutlineFromTheColumns) {
  Exchange e;
  e.writeText("in.csv",
              "Name,Address,Address 2,A long column name,Address 3\r\n"
              "Ann,1 High Street,Leeds,x,\r\n"
              "Bob,,,,22 characters long....\r\n");
  ASSERT_EQ(e.run({"import", "new", "in.csv"}).status, 0);
  const cardfile::HeaderDesign expected{
      's', 7, 25 + 22 - 1, {}, {"     Name", "   Address", "", "A long column", "  Address 3"}};
  const std::vector<std::uint8_t> bytes = e.s.readFile("NEW.EDK");
  const std::vector<std::uint8_t> header = cardfile::buildHeader(expected);
  ASSERT_GE(bytes.size(), header.size());
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + header.size()), header);
  EXPECT_EQ(cardsOf(bytes).cards, (std::vector<CardLines>{{"Ann", "1 High Street", "Leeds", "x"},
                                                         {"Bob", "", "", "", "22 characters long...."}}));
}

// The cards go into the file type's order; of cards with equal keys the
// later one stays, and the command says how many went.
TEST(ExchangeImport, NewSortedFileInOrderWithEqualKeysReplaced) {
  Exchange e;
  e.writeText("in.json", R"({"type": "subject", "columns": ["Name", "Note"], "cards": [
    {"Name": "Smith, John", "Note": "first"}, {"Name": "Adams, Ann"}, {"Name": "smith, john", "Note": "second"}]})");
  const auto outcome = e.run({"import", "new", "in.json", "--type", "name"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.message, "1 of the cards had the sort key of a later card, which replaced them");
  const Cards cards = cardsOf(e.s.readFile("NEW.EDK"));
  EXPECT_EQ(cards.fileType, 'n');  // --type over the file's own
  EXPECT_EQ(cards.cards, (std::vector<CardLines>{{"Adams, Ann"}, {"smith, john", "second"}}));
}

// A session holds the card file, or another import is making the new file.
TEST(ExchangeImport, AFileAnotherSessionHoldsIsRefused) {
  const std::vector<std::uint8_t> held = support::cardFileBytes(support::defaultDesign(), {{"Adams"}});
  {
    Exchange e;
    e.writeText("in.csv", "Name\r\nAnn\r\n");
    e.s.writeFile("HELD.EDK", held);
    const auto session = e.s.claimFile("HELD.EDK");
    ASSERT_TRUE(session);
    const auto outcome = e.run({"import", "held", "in.csv"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.message, "C:\\HELD.EDK is open in another Everdeck.");
    EXPECT_EQ(e.s.readFile("HELD.EDK"), held);
  }
  Exchange e;
  e.writeText("in.csv", "Name\r\nAnn\r\n");
  const auto import = platform::FileClaim::take(*platform::dos::hostPath("C:\\NEW.EDK"));
  ASSERT_TRUE(import);
  const auto outcome = e.run({"import", "new", "in.csv"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.message, "C:\\NEW.EDK is open in another Everdeck.");
  EXPECT_FALSE(e.s.fileExists("NEW.EDK"));
}

// The file's own write permission is off, or its directory's.
TEST(ExchangeImport, AReadOnlyFileIsRefused) {
  namespace fs = std::filesystem;
  const std::vector<std::uint8_t> bytes = support::cardFileBytes(support::defaultDesign(), {{"Adams"}});
  for (const char* readOnly : {"PHONE.EDK", "."}) {
    Exchange e;
    e.s.writeFile("PHONE.EDK", bytes);
    e.writeText("in.csv", "Name\r\nBaker\r\n");
    const fs::path changed = e.s.directory() / readOnly;
    fs::permissions(changed, fs::perms::owner_write, fs::perm_options::remove);
    const auto outcome = e.run({"import", "phone", "in.csv"});
    fs::permissions(changed, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(outcome.status, 1) << readOnly;
    EXPECT_EQ(outcome.message, "C:\\PHONE.EDK is read-only.") << readOnly;
    EXPECT_EQ(e.s.readFile("PHONE.EDK"), bytes) << readOnly;
    EXPECT_FALSE(e.s.fileExists("PHONE.BAK")) << readOnly;
  }
}

// Files that cannot be read or written end with the statuses of the
// program's own fatal errors, at once.
TEST(ExchangeCommand, FailuresAndTheirStatuses) {
  Exchange e;
  EXPECT_EQ(e.run({"export", "nope"}).status, platform::CannotRead);
  EXPECT_EQ(e.run({"export", "nope"}).message, "cannot open the card file C:\\NOPE.EDK");
  e.writeText("BAD.EDK", "not a card file");
  const auto bad = e.run({"export", "bad"});
  EXPECT_EQ(bad.status, platform::CannotRead);
  EXPECT_EQ(bad.message, "Cannot read data file");
  e.s.writeFile("OK.EDK", support::cardFileBytes(support::defaultDesign(), {{"Ann"}}));
  EXPECT_EQ(e.run({"export", "ok", "--output", "no/such/dir/x.csv"}).status, platform::CannotWrite);
  EXPECT_EQ(e.run({"import", "new", "missing.csv"}).status, platform::CannotRead);
}

// A name under which no card file opens nor can be made says which it is.
TEST(ExchangeImport, ANameThatIsNoCardFileIsRefused) {
  Exchange e;
  e.writeText("in.csv", "Name\r\nAnn\r\n");
  std::filesystem::create_directory(e.s.directory() / "DIR.EDK");
  const app::CommandOutcome directory = e.run({"import", "dir", "in.csv"});
  EXPECT_EQ(directory.status, platform::CannotRead);
  EXPECT_EQ(directory.message, "C:\\DIR.EDK cannot be opened.");
  for (const auto& [name, full] : {std::pair{"nodir\\new", "C:\\NODIR\\NEW.EDK"}, std::pair{"b:new", "B:\\NEW.EDK"}}) {
    const app::CommandOutcome outcome = e.run({"import", name, "in.csv"});
    EXPECT_EQ(outcome.status, platform::CannotWrite) << name;
    EXPECT_EQ(outcome.message, std::string(full) + " cannot be created.") << name;
  }
}

// An output that is the card file, under any host name, would empty it first.
TEST(ExchangeCommand, ExportNeverWritesOverItsCardFile) {
  Exchange e;
  const std::vector<std::uint8_t> bytes = support::cardFileBytes(support::defaultDesign(), {{"Ann"}});
  e.s.writeFile("OK.EDK", bytes);
  std::filesystem::create_symlink("OK.EDK", e.s.directory() / "link");
  for (const std::string output : {"OK.EDK", "./OK.EDK", "link"}) {
    const auto outcome = e.run({"export", "ok", "--output", output});
    EXPECT_EQ(outcome.status, 1) << output;
    EXPECT_EQ(outcome.message, "cannot write " + output + ": it is the card file C:\\OK.EDK") << output;
    EXPECT_EQ(e.s.readFile("OK.EDK"), bytes) << output;
  }
}

// Another card file, and one another session holds, is never an output.
TEST(ExchangeCommand, ExportNeverWritesOverAnotherCardFile) {
  Exchange e;
  e.s.writeFile("OK.EDK", support::cardFileBytes(support::defaultDesign(), {{"Ann"}}));
  const std::vector<std::uint8_t> other = support::cardFileBytes(support::defaultDesign(), {{"Bob"}});
  e.s.writeFile("OTHER.EDK", other);
  e.s.writeFile("HELD.EDK", other);
  const auto session = e.s.claimFile("HELD.EDK");
  ASSERT_TRUE(session);
  const std::pair<std::string, std::string> cases[] = {
      {"OTHER.EDK", "cannot write OTHER.EDK: it is a card file"},
      {"HELD.EDK", "cannot write HELD.EDK: it is a card file open in another Everdeck"},
  };
  for (const auto& [output, message] : cases) {
    const auto outcome = e.run({"export", "ok", "--output", output});
    EXPECT_EQ(outcome.status, 1) << output;
    EXPECT_EQ(outcome.message, message);
    EXPECT_EQ(e.s.readFile(output), other) << output;
  }
}

// Nothing to add changes nothing: the card file and its backup stay.
TEST(ExchangeImport, NoRowsLeaveTheFileAndItsBackup) {
  Exchange e;
  const std::vector<std::uint8_t> bytes = support::cardFileBytes(support::defaultDesign(), {{"Adams"}});
  const std::vector<std::uint8_t> backup = support::cardFileBytes(support::defaultDesign(), {{"Older"}});
  e.s.writeFile("PHONE.EDK", bytes);
  e.s.writeFile("PHONE.BAK", backup);
  e.writeText("header.csv", "Name\r\n");
  const auto outcome = e.run({"import", "phone", "header.csv"});
  EXPECT_EQ(outcome.status, 0) << outcome.message;
  EXPECT_EQ(e.s.readFile("PHONE.EDK"), bytes);
  EXPECT_EQ(e.s.readFile("PHONE.BAK"), backup);
}

TEST(ExchangeCommand, Arguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string problem;  // empty: accepted
  };
  const Case cases[] = {
      {{"export", "phone", "--format", "vcard", "--output", "a.txt"}, ""},
      {{"export", "--format=json", "phone"}, ""},
      {{"export", "--", "-phone"}, ""},
      {{"import", "phone", "-", "--type", "basic"}, ""},
      {{"export"}, "export: needs one card file"},
      {{"import", "phone"}, "import: needs a card file and the file to import"},
      {{"export", "phone", "--type", "name"}, "export: unknown option '--type'"},
      {{"import", "phone", "a.csv", "--format", "xml"}, "import: --format takes csv, json, vcard, not 'xml'"},
      {{"import", "phone", "a.csv", "--dry-run=yes"}, "import: --dry-run takes no value"},
      {{"import", "phone", "a.csv", "--map"}, "import: --map needs a value"},
      {{"export", "phone", "--output"}, "export: --output needs a value"},
  };
  for (const Case& c : cases) {
    const auto parsed = app::parseExchangeCommand(c.arguments);
    const auto* problem = std::get_if<std::string>(&parsed);
    EXPECT_EQ(problem ? *problem : "", c.problem) << c.arguments[1];
  }
  // The format follows the file's name unless --format says otherwise.
  const auto request = [](std::vector<std::string> arguments) {
    return std::get<app::ExchangeRequest>(app::parseExchangeCommand(arguments));
  };
  EXPECT_EQ(request({"import", "phone", "cards.JSON"}).format, "json");
  EXPECT_EQ(request({"import", "phone", "cards.vcf"}).format, "vcard");
  EXPECT_EQ(request({"import", "phone", "cards.vCard"}).format, "vcard");
  EXPECT_EQ(request({"import", "phone", "cards.txt"}).format, "");  // the content says
  const auto mapped = request({"import", "phone", "a.csv", "--map", "Name=1+2", "--map=Notes=3", "--dry-run"});
  EXPECT_EQ(mapped.maps, (std::vector<std::string>{"Name=1+2", "Notes=3"}));
  EXPECT_TRUE(mapped.dryRun);
  EXPECT_FALSE(mapped.transliterate);
  EXPECT_EQ(request({"export", "phone", "--output", "phone.vcf"}).format, "vcard");
  EXPECT_EQ(request({"export", "phone", "--output", "phone.vcf", "--format", "csv"}).format, "csv");
  EXPECT_EQ(request({"export", "--", "-phone"}).name, "-phone");
}

}  // namespace
