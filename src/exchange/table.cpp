/*
 * Keeps the texts of a table in blocks, turns byte offsets of the input into lines and columns,
 * and maps file types to their names and back.
 */
#include "exchange/table.h"

#include <algorithm>
#include <array>

#include "cardfile/outline.h"
#include "platform/utf8.h"

namespace exchange {

namespace {

using cardfile::FileType;

struct TypeName {
  FileType type;
  std::string_view name;
};

constexpr std::array<TypeName, 4> TypeNames = {{
    {FileType::Subject, "subject"},
    {FileType::ModifiedSubject, "modified"},
    {FileType::Name, "name"},
    {FileType::Basic, "basic"},
}};

}  // namespace

std::string_view TextStore::keep(std::string_view text) {
  constexpr std::size_t BlockBytes = 64 * 1024;
  if (text.empty()) return {};
  // The rest of the current block is given up when a text does not fit. A text of 70000 bytes gets
  // a block of just that size; earlier blocks stay where they are, so views of them hold.
  if (text.size() > room_) {
    room_ = std::max(BlockBytes, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(room_));
    free_ = blocks_.back().get();
  }
  const std::string_view kept(free_, text.size());
  std::copy(text.begin(), text.end(), free_);
  free_ += text.size();
  room_ -= text.size();
  return kept;
}

TextPosition positionOf(std::string_view input, std::size_t offset) {
  TextPosition position{1, 1};
  if (offset > input.size()) offset = input.size();
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = input[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r' && !platform::isUtf8Continuation(c)) {
      ++position.column;
    }
  }
  return position;
}

std::string_view fileTypeName(std::uint8_t fileType) {
  for (const TypeName& entry : TypeNames) {
    if (static_cast<std::uint8_t>(entry.type) == fileType) return entry.name;
  }
  return "name";
}

std::optional<std::uint8_t> fileTypeNamed(std::string_view name) {
  for (const TypeName& entry : TypeNames) {
    if (entry.name == name) return static_cast<std::uint8_t>(entry.type);
  }
  return std::nullopt;
}

}  // namespace exchange
