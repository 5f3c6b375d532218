// The order of the cards of a file: every file type orders its cards by
// keys built from the card's first line alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cardfile {

constexpr int MaxKeyLength = 50;  // a card line holds at most 50 characters

// A key string in a fixed buffer; keys hold no blanks.
class KeyText {
 public:
  std::string_view view() const { return {bytes_.data(), length_}; }
  // Adds `text` at the end; what would not fit in MaxKeyLength is cut off.
  void append(std::string_view text);

 private:
  std::array<char, MaxKeyLength> bytes_{};
  std::size_t length_ = 0;
};

struct SortKey {
  KeyText primary;
  KeyText secondary;  // compared only when the primary keys are equal
};

// The keys of a first line (the line's character slots, blank-padded; the
// line ends at a NUL) under the rules of `fileType`, the raw header byte:
// "s" Subject, "S" ModifiedSubject, anything else the Name rules. Empty
// when the line holds only blanks.
std::optional<SortKey> buildSortKey(std::string_view firstLine, std::uint8_t fileType);

// Compares byte by byte with "a" to "z" taken as upper case, the end of a
// string counting as a 0 byte. The first difference, reduced modulo 256,
// read as a signed byte, is the result: bytes above 127 can sort before
// letters.
// The words of a first line by the part the Name rules give them, as views
// of the line's own spelling: the word the card sorts by (the family name), the other
// words it keeps in line order (given names), and a leading title and a
// trailing suffix set aside. A single word is the family name. Empty for a
// blank line and for a line that names no one ("The Company").
struct NameParts {
  std::string_view family;
  std::vector<std::string_view> given;
  std::string_view prefix;
  std::string_view suffix;
};
std::optional<NameParts> nameParts(std::string_view firstLine);

int compareFolded(std::string_view first, std::string_view second);

int compareSortKeys(const SortKey& first, const SortKey& second);

// A card without keys (a blank first line) comes after every card that has
// keys, and two such cards are equal. The utility sort and the merge must
// still place them somewhere fixed; the end of the file keeps them together
// and apart from every real key, including the empty key of a line of
// nothing but punctuation.
int compareCardKeys(const std::optional<SortKey>& first, const std::optional<SortKey>& second);

// The first line of a record: its first lineBytes - 1 bytes, up to a NUL.
std::string_view firstLine(std::span<const std::uint8_t> record, int lineBytes);

// The keys of a record of a file, from its first line.
std::optional<SortKey> cardSortKey(std::span<const std::uint8_t> record, int lineBytes, std::uint8_t fileType);

// Orders two records of a file by their first lines.
int compareCards(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second,
                 int lineBytes, std::uint8_t fileType);

}  // namespace cardfile
