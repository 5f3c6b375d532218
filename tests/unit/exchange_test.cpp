// The pieces of export and import: the names of a card's lines, the CSV
// and JSON readers with the places of their faults, and the vCard's
// escaping and folding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/columns.h"
#include "exchange/csv_format.h"
#include "exchange/json_format.h"
#include "exchange/table.h"
#include "exchange/vcard_format.h"

namespace {

using exchange::InputError;
using exchange::Table;

// Names come back in column order, so one comparison checks both the names and their order.
std::vector<std::string> namesOf(const std::vector<exchange::Column>& columns) {
  std::vector<std::string> names;
  for (const auto& column : columns) names.push_back(column.name);
  return names;
}

// Takes the design through its header bytes and back, as a stored card file would go, so the names
// under test come from the header's label bytes and not from the design's strings. The outline is
// used without a test for refusal, so a design passed here must be one that outlineFromHeader
// accepts.
std::vector<exchange::Column> columnsOf(const cardfile::HeaderDesign& design) {
  const std::vector<std::uint8_t> header = cardfile::buildHeader(design);
  const auto outline = cardfile::outlineFromHeader(header);
  return exchange::cardColumns(*outline, cardfile::headerLabels(header, *outline));
}

TEST(ExchangeColumns, LinesAreNamedByTheLabelOfTheirGroup) {
  // A line without a label takes the last label above it and a number that counts from 2, so
  // "Address" with four blank lines below runs to "Address 5".
  EXPECT_EQ(namesOf(columnsOf(cardfile::defaultDesign())),
            (std::vector<std::string>{"Name", "Address", "Address 2", "Address 3", "Address 4", "Address 5",
                                      "Bus. Phone", "Home Phone", "Notes", "Notes 2", "Notes 3", "Notes 4",
                                      "Notes 5", "Notes 6", "Notes 7", "Notes 8"}));
  // Rows 3 to 9 with a divider on row 6: "Phone" heads two groups, the
  // unlabelled line under the divider has no label above it in its
  // sub-section, and a label in code page 437 comes out in UTF-8.
  const cardfile::HeaderDesign design{'s', 9, 40, {6}, {"Phone", "", "T\x82l\x82phone", "", "  Phone ", ""}};
  // The divider uses up row 6, so the six labels belong to rows 3, 4, 5, 7, 8 and 9. The count for
  // "Phone" runs on across its two groups, which keeps the names distinct: the second group starts
  // at "Phone 3".
  const auto columns = columnsOf(design);
  EXPECT_EQ(namesOf(columns),
            (std::vector<std::string>{"Phone", "Phone 2", "Téléphone", "Line 4", "Phone 3", "Phone 4"}));
  // groupStart is the index of the line that carries the label: "Phone 2" at index 1 points back
  // to 0, and "Phone 4" at index 5 points to 4.
  EXPECT_EQ(columns[1].groupStart, 0);
  EXPECT_EQ(columns[3].label, "");
  // The label is stored as "  Phone " and comes out without its outer blanks, and the unlabelled
  // line below it shares it.
  EXPECT_EQ(columns[5].label, "Phone");
  EXPECT_EQ(columns[5].groupStart, 4);
}

// Where a fault is: lines end at LF, CR LF or CR, columns count characters.
TEST(ExchangePositions, LinesAndColumns) {
  const std::string text = "ab\r\nc\xC3\xA9x\ry\nz";
  EXPECT_EQ(exchange::positionOf(text, 0).line, 1);
  const auto x = exchange::positionOf(text, text.find('x'));
  EXPECT_EQ(x.line, 2);
  // Before x stand c and one two-byte character, so x is in column 3 although it is the fourth
  // byte of its line.
  EXPECT_EQ(x.column, 3);
  EXPECT_EQ(exchange::positionOf(text, text.find('y')).line, 3);
  const auto z = exchange::positionOf(text, text.find('z'));
  EXPECT_EQ(z.line, 4);
  EXPECT_EQ(z.column, 1);
}

// Plain copies of a table's texts without their offsets, so whole rows can be compared with
// literals.
struct Read {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

Read contentsOf(const Table& table) {
  Read read;
  for (const auto& column : table.columns) read.columns.emplace_back(column.text);
  for (const auto& row : table.rows) {
    read.rows.emplace_back();
    for (const auto& cell : row.cells) read.rows.back().emplace_back(cell.text);
  }
  return read;
}

TEST(ExchangeCsv, ReadsWhatSpreadsheetsWrite) {
  // The input mixes a byte order mark, quoted commas, doubled quotes, an empty line, both line
  // ends, a line break inside quotes and a last row without a line end. The empty line yields no
  // row, which leaves three.
  const Table table = exchange::readCsv(
      "\xEF\xBB\xBFName,Notes\r\n"
      "\"Smith, Ann\",\"says \"\"hi\"\"\"\r\n"
      "\r\n"
      "  Lee ,\n"
      "Bo,\"two\r\nlines\"");
  const Read read = contentsOf(table);
  EXPECT_EQ(read.columns, (std::vector<std::string>{"Name", "Notes"}));
  // Stops the test here on a wrong count, since the lines below index the rows.
  ASSERT_EQ(read.rows.size(), 3u);
  EXPECT_EQ(read.rows[0], (std::vector<std::string>{"Smith, Ann", "says \"hi\""}));
  // The comma at the end of the row still makes a second, empty value.
  EXPECT_EQ(read.rows[1], (std::vector<std::string>{"  Lee ", ""}));  // blanks are part of a value
  EXPECT_EQ(read.rows[2], (std::vector<std::string>{"Bo", "two\r\nlines"}));
  // Every value knows where it starts: a quoted one at its quote.
  EXPECT_EQ(table.rows[0].cells[1].offset, std::string_view(
      "\xEF\xBB\xBFName,Notes\r\n\"Smith, Ann\",").size());
  // The empty line counts towards the offset even though it gives no row, and the value starts at
  // its first blank, not at the L.
  EXPECT_EQ(table.rows[1].cells[0].offset, std::string_view(
      "\xEF\xBB\xBFName,Notes\r\n\"Smith, Ann\",\"says \"\"hi\"\"\"\r\n\r\n").size());
}

// One bad input with the byte offset and the exact message its reader must throw.
struct Fault {
  const char* input;
  std::size_t offset;
  const char* message;
};

template <typename Reader>
void expectFaults(Reader read, std::initializer_list<Fault> faults) {
  // A failed expectation does not end the loop, so one run reports every case that is wrong. Only
  // InputError is caught; any other exception leaves the helper and fails the test.
  for (const Fault& fault : faults) {
    try {
      read(fault.input);
      ADD_FAILURE() << "no fault in: " << fault.input;
    } catch (const InputError& error) {
      EXPECT_EQ(error.offset, fault.offset) << fault.input;
      EXPECT_EQ(error.message, fault.message) << fault.input;
    }
  }
}

TEST(ExchangeCsv, FaultsAndWhereTheyAre) {
  const char* quoteRule = "malformed CSV: a quote may only enclose a whole value, and a quote inside a quoted value "
                          "is doubled";
  // "A,B" and CR LF take 5 bytes, so the second row starts at offset 5. A stray quote is reported
  // at itself (7), text after a closing quote at its first byte (9), an unclosed value at its
  // opening quote (7), a surplus value where it starts (9), and a short row at its beginning (10).
  expectFaults(exchange::readCsv, {
      {"", 0, "the file is empty: its first row must name the columns"},
      {"A,B\r\nab\"c,d\r\n", 7, quoteRule},
      {"A,B\r\n\"ab\"c,d\r\n", 9, quoteRule},
      {"A,B\r\nx,\"open\r\n", 7, "malformed CSV: the quoted value is not closed"},
      {"A,B\r\nx,y,z\r\n", 9, "malformed CSV: the row has 3 values, the header 2"},
      {"A,B\r\nx,y\r\nshort\r\n", 10, "malformed CSV: the row has 1 value, the header 2"},
      {"A,B\r\nx,y,\r\n", 9, "malformed CSV: the row has 3 values, the header 2"},  // the empty value at the line end
      {"A,B\r\nx,y,", 9, "malformed CSV: the row has 3 values, the header 2"},
  });
}

TEST(ExchangeJson, ReadsTheExportShapeInAnyOrder) {
  // "cards" comes before "columns" here, so the order of the cells can't be taken from what was
  // read first. The cells must follow "columns", and a column that a card leaves out becomes an
  // empty value.
  const Table table = exchange::readJson(
      R"({"cards": [{"B": "two", "A": "one"}, {}], "columns": ["A", "B"], "type": "basic"})");
  const Read read = contentsOf(table);
  EXPECT_EQ(read.columns, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(read.rows, (std::vector<std::vector<std::string>>{{"one", "two"}, {"", ""}}));
  ASSERT_TRUE(table.fileType);
  EXPECT_EQ(table.fileType->text, "basic");
  // Cell 0 is column A although the card gives B first, and its offset is that of the value's
  // opening quote.
  EXPECT_EQ(table.rows[0].cells[0].offset, std::string_view(R"({"cards": [{"B": "two", "A": )").size());
}

TEST(ExchangeJson, FaultsAndWhereTheyAre) {
  // The offset points at the offending key or value: in the second case the 7 is byte 35, in the
  // third the unknown key is byte 30. What is missing is reported at the end of the text, so the
  // object without "columns" gives 13, its whole length.
  expectFaults(exchange::readJson, {
      {"[]", 0, "the file must hold one JSON object"},
      {R"({"columns": ["A"], "cards": [{"A": 7}]})", 35, "a card's values must be strings"},
      {R"({"columns": ["A"], "cards": [{"B": "x"}]})", 30, "unknown column \"B\" (not in \"columns\")"},
      {R"({"columns": ["A"], "cards": [{"A": "x", "A": "y"}]})", 40, "the card gives \"A\" twice"},
      {R"({"columns": ["A", "A"], "cards": []})", 18, "the column \"A\" is named twice"},
      {R"({"columns": ["A"], "cards": ["x"]})", 29, "\"cards\" must be a list of objects"},
      {R"({"columns": "A", "cards": []})", 12, "\"columns\" must be a list of strings"},
      {R"({"columns": [], "cards": [], "rows": []})", 29,
       "unexpected key \"rows\" (the object holds \"type\", \"columns\" and \"cards\")"},
      {R"({"cards": []})", 13, "the object has no \"columns\""},
      // The place of the fault: the byte after the one that began no character.
      {"{\"columns\": [\"A\"], \"cards\": [{\"A\": \"\xE9t\xE9\"}]}", 37,
       "malformed JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
      {R"({"columns": ["A"], "cards": [)", 29,
       "malformed JSON: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
  });
}

std::string vcardOf(const exchange::ExportLayout& layout, const std::vector<std::string>& values,
                    std::string_view firstLine) {
  // The fixed UID makes the output the same on each run, so it can be compared as a whole.
  exchange::VCardWriter writer(layout);
  std::string out;
  writer.card(out, {values, firstLine, "urn:uuid:1", {}});
  return out;
}

TEST(ExchangeVCard, EscapesAndFoldsAt75Octets) {
  const cardfile::HeaderDesign design{'s', 4, 74, {}, {"Name", "Remarks"}};
  const exchange::ExportLayout layout{'s', columnsOf(design)};
  // 40 two-octet characters: the fold may not split one.
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
  const std::string out = vcardOf(layout, {"A;B,C\\D", accents}, "A;B,C\\D");
  // "NOTE:Remarks: " takes 14 octets and 30 accented characters take 60, which makes 74. One more
  // character would end at octet 76, so the line folds one octet early, and the other 20 octets
  // follow after the blank that marks a continuation.
  EXPECT_EQ(out,
            "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:1\r\n"
            "FN:A\\;B\\,C\\\\D\r\n"
            "NOTE:Remarks: " + accents.substr(0, 60) + "\r\n"
            " " + accents.substr(60) + "\r\n"
            "END:VCARD\r\n");
}

}  // namespace
