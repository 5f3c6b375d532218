/*
 * Writes cards as one JSON object and reads such an object back into a Table. For reading,
 * readJson runs the SAX parser of nlohmann::json over a TrackedIterator, which reports its
 * position to TableEvents; each event checks its token against the state in expect_ and collects
 * columns and raw cards, and finish then builds the rows. Faults leave as a thrown InputError with
 * an input offset. For writing, JsonWriter needs begin, then card for each card, then end, all
 * appending to the caller's string.
 */
#include "exchange/json_format.h"

#include <array>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace exchange {

namespace {

using Json = nlohmann::json;

// dump adds the quotes and escapes; with its default settings it throws on text that is not valid
// UTF-8.
void appendString(std::string& out, std::string_view text) { out += Json(text).dump(); }

// ---- Reading ----

// Hands the parser the input one character at a time and leaves where it
// got to in `reached`, so that each event of the parser can tell where its
// text was.
class TrackedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The parser may copy its iterators; all copies share one slot through the pointer, so the
  // position survives the copying.
  TrackedIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  TrackedIterator& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

struct KeyedValue {
  Cell key;
  Cell value;
};

struct RawCard {
  std::size_t offset;
  std::vector<KeyedValue> values;
};

// The events of the parser, checked against the one shape the file may
// have; cards are matched to the columns once all is read, since "cards"
// may come before "columns".
class TableEvents final : public nlohmann::json_sax<Json> {
 public:
  // Registers jsonInputOffset with the table, since a place within a decoded value differs from
  // its place in the input once escapes occur.
  TableEvents(std::string_view input) : input_(input), reached_(input.data()) { table_.inputOffset = jsonInputOffset; }

  // Points into this object, which therefore has to stay where it is while the iterators are in
  // use.
  const char** reachedSlot() { return &reached_; }

  // Call once, after the parse: it moves the table out. "type" may be absent, while missing
  // "columns" or "cards" are reported at the end of the input.
  Table finish() {
    if (!seenTopKeys_[1]) fail(input_.size(), "the object has no \"columns\"");
    if (!seenTopKeys_[2]) fail(input_.size(), "the object has no \"cards\"");
    std::unordered_map<std::string_view, std::size_t> columnOf;
    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
      if (!columnOf.emplace(table_.columns[i].text, i).second) {
        fail(table_.columns[i].offset, "the column \"" + std::string(table_.columns[i].text) + "\" is named twice");
      }
    }
    for (RawCard& card : cards_) table_.rows.push_back(rowOf(card, columnOf));
    return std::move(table_);
  }

  bool null() override { return notText(); }
  bool boolean(bool) override { return notText(); }
  bool number_integer(number_integer_t) override { return notText(); }
  bool number_unsigned(number_unsigned_t) override { return notText(); }
  bool number_float(number_float_t, const string_t&) override { return notText(); }
  bool binary(binary_t&) override { return notText(); }

  // The text is kept in the table because the string belongs to the parser. In ColumnName the
  // state stays as it is, so the list takes names until end_array.
  bool string(string_t& text) override {
    Cell cell{table_.texts.keep(text), tokenStart()};
    switch (expect_) {
      case Expect::TypeValue:
        table_.fileType = std::move(cell);
        expect_ = Expect::TopKey;
        return true;
      case Expect::ColumnName:
        table_.columns.push_back(std::move(cell));
        return true;
      case Expect::CardValue:
        // The key event has already added this entry with an empty value.
        cards_.back().values.back().value = std::move(cell);
        expect_ = Expect::CardKey;
        return true;
      default:
        return unexpected(cell.offset);
    }
  }

  bool start_object(std::size_t) override {
    const std::size_t at = tokenStart();
    if (expect_ == Expect::Document) {
      expect_ = Expect::TopKey;
    } else if (expect_ == Expect::Card) {
      cards_.push_back({at, {}});
      expect_ = Expect::CardKey;
    } else {
      return unexpected(at);
    }
    return true;
  }

  bool key(string_t& name) override {
    Cell cell{table_.texts.keep(name), tokenStart()};
    if (expect_ == Expect::CardKey) {
      cards_.back().values.push_back({std::move(cell), {}});
      expect_ = Expect::CardValue;
      return true;
    }
    // The parser gives keys only inside an object, so outside a card this is a key of the top
    // object.
    expect_ = topLevelKey(cell);
    return true;
  }

  bool end_object() override {
    // Called for its side effect: the next token's start is sought from the end of this one.
    tokenStart();
    // A closing brace where a card key could stand ends a card, even an empty one; otherwise it
    // ends the top object.
    expect_ = expect_ == Expect::CardKey ? Expect::Card : Expect::End;
    return true;
  }

  bool start_array(std::size_t) override {
    const std::size_t at = tokenStart();
    if (expect_ == Expect::ColumnList) {
      expect_ = Expect::ColumnName;
    } else if (expect_ == Expect::CardList) {
      expect_ = Expect::Card;
    } else {
      return unexpected(at);
    }
    return true;
  }

  bool end_array() override {
    tokenStart();
    // Nested arrays are refused in start_array, so this closes "columns" or "cards", and both lead
    // back to the top object.
    expect_ = Expect::TopKey;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error while
    // parsing value - invalid literal; last read: 'x'": the place is given apart, and what was
    // read last may be no valid UTF-8.
    std::string_view what = error.what();
    // The first ": " ends the library's prefix with the place. The example above becomes
    // "malformed JSON: syntax error while parsing value - invalid literal"; a trailing "; expected
    // ..." is put back after the cut.
    const std::size_t colon = what.find(": ");
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    const std::size_t lastRead = what.find("; last read: ");
    std::string message = "malformed JSON: " + std::string(what.substr(0, lastRead));
    if (lastRead != std::string_view::npos) {
      const std::size_t expected = what.find("; expected ", lastRead);
      if (expected != std::string_view::npos) message += what.substr(expected);
    }
    // The parser counts characters from 1, offsets start at 0: position 9 becomes offset 8.
    fail(position > 0 ? position - 1 : 0, std::move(message));
  }

 private:
  // What may come next. A card moves between CardKey and CardValue, and its end returns to Card
  // for the next one.
  enum class Expect {
    Document, TopKey, TypeValue, ColumnList, ColumnName, CardList, Card, CardKey, CardValue, End,
  };

  [[noreturn]] static void fail(std::size_t offset, std::string message) {
    throw InputError{offset, std::move(message)};
  }

  // The expected state, not the token found, picks the message. Every case throws, so no break is
  // needed and the bool serves the callers' return statements.
  bool unexpected(std::size_t at) {
    switch (expect_) {
      case Expect::Document: fail(at, "the file must hold one JSON object");
      case Expect::TypeValue: fail(at, "\"type\" must be a string");
      case Expect::ColumnList:
      case Expect::ColumnName: fail(at, "\"columns\" must be a list of strings");
      case Expect::CardList:
      case Expect::Card: fail(at, "\"cards\" must be a list of objects");
      default: fail(at, "a card's values must be strings");
    }
  }

  bool notText() { return unexpected(tokenStart()); }

  Expect topLevelKey(const Cell& key) {
    struct TopKey {
      std::string_view name;
      Expect value;
    };
    // The order must match seenTopKeys_, whose entries 1 and 2 finish reads as "columns" and
    // "cards".
    static constexpr TopKey TopKeys[] = {
        {"type", Expect::TypeValue}, {"columns", Expect::ColumnList}, {"cards", Expect::CardList}};
    for (std::size_t i = 0; i < std::size(TopKeys); ++i) {
      if (key.text != TopKeys[i].name) continue;
      if (seenTopKeys_[i]) fail(key.offset, "\"" + std::string(key.text) + "\" is given twice");
      seenTopKeys_[i] = true;
      return TopKeys[i].value;
    }
    fail(key.offset,
         "unexpected key \"" + std::string(key.text) + "\" (the object holds \"type\", \"columns\" and \"cards\")");
  }

  Row rowOf(RawCard& card, const std::unordered_map<std::string_view, std::size_t>& columnOf) const {
    // Every column starts as an empty cell at the card's opening brace, so a value the card omits
    // still has a place for faults.
    Row row{card.offset, std::vector<Cell>(table_.columns.size(), Cell{{}, card.offset})};
    // Kept apart from the cells because a given value may itself be empty.
    std::vector<bool> given(table_.columns.size(), false);
    for (KeyedValue& entry : card.values) {
      const auto column = columnOf.find(entry.key.text);
      if (column == columnOf.end()) {
        fail(entry.key.offset, "unknown column \"" + std::string(entry.key.text) + "\" (not in \"columns\")");
      }
      if (given[column->second]) fail(entry.key.offset, "the card gives \"" + std::string(entry.key.text) + "\" twice");
      given[column->second] = true;
      row.cells[column->second] = std::move(entry.value);
    }
    return row;
  }

  // The start of the token the parser has just read: the first character
  // after the previous token that is no blank, colon or comma (every
  // bracket is a token of its own). The parser reads one character past a
  // number, but a number is a fault here.
  std::size_t tokenStart() {
    // In {"type": "A"} the key ends at offset 7; skipping the colon and the blank gives 9, the
    // opening quote of the value.
    std::size_t at = previousEnd_;
    while (at < input_.size() && std::string_view(" \t\r\n:,").find(input_[at]) != std::string_view::npos) ++at;
    // Each event must get here exactly once; a skipped call would make the next event report the
    // older token's start.
    previousEnd_ = static_cast<std::size_t>(reached_ - input_.data());
    return at;
  }

  std::string_view input_;
  const char* reached_;
  std::size_t previousEnd_ = 0;
  Expect expect_ = Expect::Document;
  std::array<bool, 3> seenTopKeys_{};  // type, columns, cards
  Table table_;
  std::vector<RawCard> cards_;
};

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code point of "\uXXXX" at `at`, or none.
std::optional<char32_t> escapedUnit(std::string_view input, std::size_t at) {
  // All six characters must be there, so an escape cut off by the end of the input is not read
  // past it.
  if (input.substr(at, 2) != "\\u" || at + 6 > input.size()) return std::nullopt;
  char32_t unit = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    const int digit = hexValue(input[i]);
    if (digit < 0) return std::nullopt;
    unit = unit * 16 + static_cast<char32_t>(digit);
  }
  return unit;
}

// An escape at `at`: how many input bytes it takes and how many UTF-8
// bytes it stands for.
std::pair<std::size_t, std::size_t> escapeAt(std::string_view input, std::size_t at) {
  const std::optional<char32_t> unit = escapedUnit(input, at);
  // A short escape such as \n takes two input bytes and yields one.
  if (!unit) return {2, 1};
  // Reading at `at + 6` stays within substr's limits, because the first unit was found whole.
  if (*unit >= 0xD800 && *unit < 0xDC00 && escapedUnit(input, at + 6)) return {12, 4};  // a surrogate pair
  return {6, *unit < 0x80 ? 1u : *unit < 0x800 ? 2u : 3u};
}

}  // namespace

void JsonWriter::begin(std::string& out) {
  out += "{\n  \"type\": ";
  appendString(out, fileTypeName(layout_.fileType));
  out += ",\n  \"columns\": [";
  for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
    if (i > 0) out += ", ";
    appendString(out, layout_.columns[i].name);
  }
  out += "],\n  \"cards\": [";
}

void JsonWriter::card(std::string& out, const CardValues& card) {
  const std::span<const std::string> values = card.values;
  // The comma goes before every card but the first, so none trails the last one.
  out += firstCard_ ? "\n    {" : ",\n    {";
  firstCard_ = false;
  // Values pair with columns by index, so a card must not have more values than the layout has
  // columns.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ", ";
    appendString(out, layout_.columns[i].name);
    out += ": ";
    appendString(out, values[i]);
  }
  out += '}';
}

// Without cards the bracket closes at once, giving an empty list.
void JsonWriter::end(std::string& out) { out += firstCard_ ? "]\n}\n" : "\n  ]\n}\n"; }

std::size_t jsonInputOffset(std::string_view input, std::size_t valueOffset, std::size_t index) {
  std::size_t at = valueOffset + 1;  // past the opening quote
  for (std::size_t taken = 0; taken < index && at < input.size();) {
    if (input[at] != '\\') {
      ++at;
      ++taken;
      continue;
    }
    const auto [length, bytes] = escapeAt(input, at);
    if (taken + bytes > index) break;  // within the character of the escape: the escape
    at += length;
    taken += bytes;
  }
  return at;
}

Table readJson(std::string_view input) {
  TableEvents events(input);
  const TrackedIterator begin(input.data(), events.reachedSlot());
  const TrackedIterator end(input.data() + input.size(), events.reachedSlot());
  // The result can be ignored: the event handlers return true or throw, parse_error included, so
  // finish runs only after a complete parse.
  Json::sax_parse(begin, end, &events);
  return events.finish();
}

}  // namespace exchange
