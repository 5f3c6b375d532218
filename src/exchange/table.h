// The cards read from a CSV or JSON file before they become card records:
// column names and values in UTF-8, each with its place in the input, so
// that every fault found later can name the line and column it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct Cell {
  std::string_view text;   // held by the table's texts
  std::size_t offset = 0;  // where the value starts in the input
};

// The texts of a table, copied into blocks that never move, so that the
// cells' views of them hold as the table grows and moves.
class TextStore {
 public:
  std::string_view keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

struct Row {
  std::size_t offset = 0;  // where the card starts in the input
  std::vector<Cell> cells;  // one per column
};

// Where the byte `index` of a value's text lies in the input, the value
// starting at `valueOffset`: each reader counts its own quotes and escapes.
using InputOffsetOf = std::size_t (*)(std::string_view input, std::size_t valueOffset, std::size_t index);

struct Table {
  std::vector<Cell> columns;
  std::vector<Row> rows;
  std::optional<Cell> fileType;  // the file type a JSON file names
  TextStore texts;
  InputOffsetOf inputOffset = nullptr;
};

// A fault of the input, thrown by the readers and by the making of cards.
struct InputError {
  std::size_t offset;
  std::string message;
};

// The faults of many values, thrown once all are known, so that a user
// can mend them in one go: the first few, how many there are, and advice
// on them.
struct InputFaults {
  std::vector<InputError> listed;  // in the order of the input
  std::size_t count = 0;
  std::vector<std::string> advice;
};

struct TextPosition {
  int line;
  int column;  // in characters, from 1
};
// Lines end at LF, CR LF or CR; a column counts every byte but the
// continuation bytes of UTF-8.
TextPosition positionOf(std::string_view input, std::size_t offset);

// The names of the file types on the command line and in JSON: subject,
// modified, name, basic. A type byte of none of the four sorts as a Name
// file and is named so.
std::string_view fileTypeName(std::uint8_t fileType);
std::optional<std::uint8_t> fileTypeNamed(std::string_view name);

}  // namespace exchange
