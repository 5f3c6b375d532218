/*
 * Turns vCard input into cards whose properties hold decoded text and the input offsets it came
 * from. CardReader drives: LineReader gives it one unfolded line at a time, propertyOf splits that
 * into name, parameters and value, and decodeValue undoes quoted-printable, character set and
 * escapes, in that order. The version of the card being read steers both unfolding and escapes, so
 * lines must be taken in order. The first fault throws and ends the reading. vcardInputOffset
 * later walks the input by the same rules to place one decoded byte, so a change to the decoding
 * must be made there too.
 */
#include "exchange/vcard_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "exchange/table.h"
#include "platform/charsets.h"

namespace exchange {

namespace {

using Outcome = platform::CharsetText::Outcome;

// Being [[noreturn]], it lets valueColon end in a call of it without returning a value.
[[noreturn]] void fail(std::size_t offset, std::string message) { throw InputError{offset, std::move(message)}; }

// std::toupper is undefined for a negative char, as bytes above 127 can be, hence the cast.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string upperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), upper);
  return out;
}

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// ---- Lines ----------------------------------------------------------------

// A line of the input without its line end (CR LF, LF or CR).
struct PhysicalLine {
  std::size_t start = 0;
  std::size_t end = 0;   // where its line end starts
  std::size_t next = 0;  // where the next line starts
};

// For "AB\r\nCD" at 0 this gives start 0, end 2 and next 4. Of two LFs in a row only the first is
// taken, so an empty line remains a line of its own. At the end of the input next equals end.
PhysicalLine lineAt(std::string_view input, std::size_t at) {
  std::size_t end = at;
  while (end < input.size() && !isLineEnd(input[end])) ++end;
  std::size_t next = end;
  if (next < input.size() && input[next] == '\r') ++next;
  if (next < input.size() && input[next] == '\n' && (next == end || input[end] == '\r')) ++next;
  return {at, end, next};
}

// A content line, unfolded, with where each of its pieces was in the input.
struct ContentLine {
  // Pieces are in rising order of textIndex and the first one starts at 0; inputOffset() relies on
  // both.
  struct Piece {
    std::size_t textIndex;
    std::size_t inputOffset;
  };
  std::string text;
  std::vector<Piece> pieces;

  // Needs at least one append() before it; LineReader::next() makes one at once.
  std::size_t offset() const { return pieces.front().inputOffset; }
  // Finds the last piece that starts at or before the index. "NOTE:ab", CR LF, " cd" unfolds to
  // "NOTE:abcd" with pieces {0, 0} and {7, 10}, so index 8, the "d", is at 10 + 1 = 11. An index
  // just past the text gives the place just past the last piece.
  std::size_t inputOffset(std::size_t textIndex) const {
    const auto after = std::upper_bound(pieces.begin(), pieces.end(), textIndex,
                                        [](std::size_t index, const Piece& piece) { return index < piece.textIndex; });
    const Piece& piece = *(after - 1);
    return piece.inputOffset + (textIndex - piece.textIndex);
  }
  void append(std::string_view input, std::size_t from, std::size_t to) {
    // Noted before the text grows, as the piece starts at the present end of the text.
    pieces.push_back({text.size(), from});
    text.append(input.substr(from, to - from));
  }
};

// Whether a line's parameters (before its first colon) ask for
// quoted-printable, so that a "=" at its end is a soft line break.
bool isQuotedPrintable(std::string_view text) {
  const std::string head = upperCase(text.substr(0, text.find(':')));
  return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// Reads content lines one after the other: a line that starts with a
// blank or a tab continues the one before (in 2.1 the blank stays, as the
// 2.1 text says; later versions remove it); so does the line after a
// quoted-printable line that ends in "=".
class LineReader {
 public:
  explicit LineReader(std::string_view input) : input_(input) {
    // The byte order mark is stepped over, not cut off, so offsets still count from the start of
    // the input.
    if (input_.starts_with("\xEF\xBB\xBF")) at_ = 3;
  }

  bool atEnd() const { return at_ >= input_.size(); }

  // The next physical line, not taken; skip() takes it.
  PhysicalLine peek() const { return lineAt(input_, at_); }
  void skip(const PhysicalLine& line) { at_ = line.next; }

  ContentLine next(bool version21) {
    ContentLine line;
    PhysicalLine physical = lineAt(input_, at_);
    line.append(input_, physical.start, physical.end);
    at_ = physical.next;
    while (!atEnd()) {
      const PhysicalLine following = lineAt(input_, at_);
      // Tested before the fold: after a soft break the next line is text whatever it starts with,
      // and a blank at its start is kept.
      if (endsInSoftBreak(line.text)) {
        // The line break is put back so that quotedPrintableDecoded() finds the "=" before a line
        // end and drops both. It gets no piece of its own and counts as part of the piece before.
        line.text += "\r\n";
        line.append(input_, following.start, following.end);
      } else if (following.end > following.start && isBlank(input_[following.start])) {
        line.append(input_, following.start + (version21 ? 0 : 1), following.end);
      } else {
        break;
      }
      at_ = following.next;
    }
    return line;
  }

 private:
  static bool endsInSoftBreak(const std::string& text) { return text.ends_with('=') && isQuotedPrintable(text); }

  std::string_view input_;
  std::size_t at_ = 0;
};

// ---- Content lines into properties ----------------------------------------

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

// A parameter value without its quotes, with RFC 6868's ^n, ^^ and ^'.
std::string parameterValue(std::string_view text) {
  // Quotes come off only as a pair, so a lone one stays in the value.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '^' && i + 1 < text.size()) {
      const char next = text[i + 1];
      if (next == 'n' || next == 'N') {
        value += '\n';
        ++i;
        continue;
      }
      // Both characters are used up together, so "^^n" becomes "^n" and not a line break. A "^"
      // before anything else is kept.
      if (next == '^' || next == '\'') {
        value += next == '^' ? '^' : '"';
        ++i;
        continue;
      }
    }
    value += text[i];
  }
  return value;
}

// Splits at each `separator` outside double quotes.
std::vector<std::string_view> splitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

constexpr std::array<std::string_view, 5> EncodingWords = {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT", "B"};

VCardParameter parameterOf(std::string_view text) {
  const std::size_t equals = text.find('=');
  VCardParameter parameter;
  // A quote before the "=" means that the "=" belongs to a quoted value and not to NAME=value.
  // With no quote find() gives npos, which is greater than any index.
  if (equals == std::string_view::npos || text.find('"') < equals) {
    // 2.1: a value alone says what it is.
    const std::string word = upperCase(trimmed(text));
    const bool encoding = std::find(EncodingWords.begin(), EncodingWords.end(), word) != EncodingWords.end();
    // "TEL;WORK" is read as TYPE=WORK, and "PHOTO;BASE64" as ENCODING=BASE64.
    parameter.name = encoding ? "ENCODING" : "TYPE";
    parameter.values.push_back(parameterValue(trimmed(text)));
    return parameter;
  }
  parameter.name = upperCase(trimmed(text.substr(0, equals)));
  for (std::string_view value : splitOutsideQuotes(text.substr(equals + 1), ',')) {
    std::string decoded = parameterValue(trimmed(value));
    // Other parameters keep a quoted comma as text; TYPE alone is split a second time, once its
    // quotes are gone.
    if (parameter.name != "TYPE") {
      parameter.values.push_back(std::move(decoded));
      continue;
    }
    // TYPE="work,voice": a list written as one quoted value.
    for (std::string_view type : splitOutsideQuotes(decoded, ',')) parameter.values.emplace_back(trimmed(type));
  }
  return parameter;
}

// The end of the parameters: the first colon outside double quotes.
std::size_t valueColon(const ContentLine& line, std::size_t from) {
  bool quoted = false;
  for (std::size_t i = from; i < line.text.size(); ++i) {
    const char c = line.text[i];
    if (c == '"') quoted = !quoted;
    if (c == ':' && !quoted) return i;
    // A soft break puts a line end into the text; a colon beyond it belongs to the next line and
    // does not count.
    if (isLineEnd(c)) break;
  }
  if (quoted) fail(line.offset(), "a quoted parameter value is not closed");
  fail(line.offset(), "a vCard line is NAME:VALUE, and this one has no colon");
}

// The property of a content line, its value still as written.
struct RawProperty {
  VCardProperty property;
  std::size_t valueIndex;  // where the value starts in the line's text
};

// In "item1.TEL;TYPE=cell:+1" the name scan stops at 9, the group is "item1" and the name "TEL";
// the colon is at 19, so the value starts at 20.
RawProperty propertyOf(const ContentLine& line) {
  RawProperty raw;
  VCardProperty& property = raw.property;
  const std::string& text = line.text;
  std::size_t at = 0;
  while (at < text.size() && (isNameCharacter(text[at]) || text[at] == '.')) ++at;
  const std::string_view name = std::string_view(text).substr(0, at);
  const std::size_t dot = name.find('.');
  property.group = dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
  property.name = upperCase(dot == std::string_view::npos ? name : name.substr(dot + 1));
  if (property.name.empty() || property.name.find('.') != std::string::npos ||
      (at < text.size() && text[at] != ';' && text[at] != ':')) {
    // With no colon in the line this call throws, so that the missing colon is named as the fault
    // rather than the property name.
    if (text.find(':') == std::string::npos) valueColon(line, 0);
    fail(line.offset(), "a vCard property name is letters, digits and hyphens, after a group and a dot");
  }
  const std::size_t colon = valueColon(line, at);
  // When the name does not end at the colon, the checks above leave only ";" at `at`, so the
  // parameters start one further on.
  if (at < colon) {
    for (std::string_view parameter : splitOutsideQuotes(std::string_view(text).substr(at + 1, colon - at - 1), ';')) {
      // Empty parameters, as in "TEL;;HOME:", are passed over.
      if (!trimmed(parameter).empty()) property.parameters.push_back(parameterOf(parameter));
    }
  }
  raw.valueIndex = colon + 1;
  property.offset = line.offset();
  // If the value begins on a folded line, this is the place after the fold, not the end of the
  // first line.
  property.valueOffset = line.inputOffset(raw.valueIndex);
  return raw;
}

// ---- Values -------------------------------------------------------------

// How a card's values are written.
struct ValueForm {
  bool version21 = false;
  bool quotedPrintable = false;
  std::string charset;  // upper case; empty for UTF-8
};

// Only these are split into components; elsewhere a ";" that is not escaped is plain text.
bool isStructured(std::string_view name) { return name == "N" || name == "ADR" || name == "ORG" || name == "GENDER"; }

std::string parameterWord(const VCardProperty& property, std::string_view name) {
  const VCardParameter* parameter = property.parameter(name);
  return parameter == nullptr || parameter->values.empty() ? std::string() : upperCase(parameter->values.front());
}

ValueForm formOf(const VCard& card, const VCardProperty& property) {
  ValueForm form;
  form.version21 = card.version == "2.1";
  form.quotedPrintable = parameterWord(property, "ENCODING") == "QUOTED-PRINTABLE";
  form.charset = parameterWord(property, "CHARSET");
  // ASCII is part of UTF-8, so these bytes need no conversion, and an empty charset also lets
  // faults be placed to the byte.
  if (form.charset == "UTF-8" || form.charset == "US-ASCII" || form.charset == "ASCII") form.charset.clear();
  return form;
}

bool isBinary(const VCardProperty& property, std::string_view value) {
  const std::string encoding = parameterWord(property, "ENCODING");
  if (encoding == "BASE64" || encoding == "B") return true;
  if (!value.starts_with("data:") && !value.starts_with("DATA:")) return false;
  // Only the part before the comma is searched, as a data URI's own text could hold ";base64" too.
  return value.substr(0, value.find(',')).find(";base64") != std::string_view::npos;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char u = upper(c);
  return u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
}

// Quoted-printable decoded: "=XX" is a byte, "=" at a line end a soft
// break; a "=" before anything else stays as it is. `from` gives, for each
// byte out, the index of the text it came from.
std::string quotedPrintableDecoded(std::string_view text, std::vector<std::size_t>& from) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a=\r\nb" gives "ab" with `from` {0, 4}: the skipped bytes get no entry, so `from` stays as
    // long as the output.
    if (text[i] == '=' && i + 1 < text.size() && isLineEnd(text[i + 1])) {
      i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1;
      continue;
    }
    from.push_back(i);
    // "=41" becomes 4 * 16 + 1 = 65, "A", and its entry in `from` is the index of the "=".
    if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Whether "\c" is an escape in this version: in 2.1 only "\;" and "\\".
bool isEscape(char c, bool version21) {
  if (version21) return c == ';' || c == '\\';
  return c == 'n' || c == 'N' || c == '\\' || c == ',' || c == ';';
}

// Escapes resolved and line breaks (CR LF, CR) made LF.
std::string unescaped(std::string_view text, bool version21) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash before any other character is kept, so "\n" in version 2.1 stays two characters.
    if (c == '\\' && i + 1 < text.size() && isEscape(text[i + 1], version21)) {
      const char escaped = text[++i];
      out += escaped == 'n' || escaped == 'N' ? '\n' : escaped;
    } else if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The starts of the parts of a structured value: after each ";" that no
// backslash escapes.
std::vector<std::size_t> componentStarts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == ';') {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

void decodeValue(const VCard& card, const ContentLine& line, RawProperty& raw) {
  VCardProperty& property = raw.property;
  const std::string_view written = std::string_view(line.text).substr(raw.valueIndex);
  if (isBinary(property, written)) {
    // The value stays empty; the written line is kept in `original` by take().
    property.binary = true;
    return;
  }
  const ValueForm form = formOf(card, property);
  std::vector<std::size_t> from;  // for quoted-printable: the text index of each byte
  std::string decoded;
  std::string_view bytes = written;
  if (form.quotedPrintable) {
    decoded = quotedPrintableDecoded(written, from);
    bytes = decoded;
  }
  if (!form.charset.empty()) {
    platform::CharsetText converted = platform::toUtf8(form.charset, bytes);
    if (converted.outcome == Outcome::UnknownCharset) {
      fail(property.offset, "unknown character set \"" + form.charset + "\"");
    }
    if (converted.outcome == Outcome::InvalidBytes) {
      fail(property.valueOffset, "the value is not text in its character set " + form.charset);
    }
    decoded = std::move(converted.utf8);
    // `bytes` may have viewed the old `decoded`, so it must be set again after the move.
    bytes = decoded;
  }
  const auto inputOffsetOf = [&](std::size_t index) {
    // Conversion can change the number of bytes, so an index no longer leads back to the input;
    // the start of the value is the nearest known place.
    if (!form.charset.empty()) return property.valueOffset;
    // An index past `from` comes from an empty last component, as in "Smith;", and stands for the
    // end of the value.
    const std::size_t textIndex = form.quotedPrintable ? (index < from.size() ? from[index] : written.size()) : index;
    return line.inputOffset(raw.valueIndex + textIndex);
  };
  if (!isStructured(property.name)) {
    property.value = unescaped(bytes, form.version21);
    return;
  }
  const std::vector<std::size_t> starts = componentStarts(bytes);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The 1 leaves off the ";": "Smith;John" has the starts 0 and 6, so the first part ends at 5
    // and the second at 10.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : bytes.size();
    property.components.push_back(
        {unescaped(bytes.substr(starts[i], end - starts[i]), form.version21), inputOffsetOf(starts[i])});
    // The joined value cannot tell a separator from an escaped ";", so readers of the parts must
    // use `components`.
    if (i > 0) property.value += ';';
    property.value += property.components.back().text;
  }
}

// ---- Cards ----------------------------------------------------------------

constexpr std::array<std::string_view, 3> Versions = {"2.1", "3.0", "4.0"};

class CardReader {
 public:
  explicit CardReader(std::string_view input) : input_(input), lines_(input) {}

  std::vector<VCard> read() {
    while (!lines_.atEnd()) {
      const PhysicalLine physical = lines_.peek();
      // Blank lines do not end a binary value, and they are not added to its `original` either.
      if (isBlankLine(physical)) {
        lines_.skip(physical);
        continue;
      }
      const std::string_view text = input_.substr(physical.start, physical.end - physical.start);
      // Base64 has no ":", so a line with one must be the next property. Folded base64 does not
      // come here, as LineReader::next() has already joined it.
      if (inBinary_ && text.find(':') == std::string_view::npos) {  // base64 lines that were not folded
        lines_.skip(physical);
        // The last property is the binary one, since take() sets inBinary_ just before it adds the
        // property.
        VCardProperty& binary = card_.properties.back();
        binary.original += "\r\n";
        binary.original += text;
        continue;
      }
      inBinary_ = false;
      // The version is looked up for each line, so a VERSION line governs the unfolding of the
      // lines after it.
      take(lines_.next(card_.version == "2.1"));
    }
    if (inCard_) fail(card_.offset, "the vCard has no END:VCARD");
    if (cards_.empty()) fail(0, "the file holds no vCard (BEGIN:VCARD ... END:VCARD)");
    return std::move(cards_);
  }

 private:
  // An empty line counts as blank too, since all_of is true for an empty range.
  bool isBlankLine(const PhysicalLine& line) const {
    return std::all_of(input_.begin() + static_cast<std::ptrdiff_t>(line.start),
                       input_.begin() + static_cast<std::ptrdiff_t>(line.end), isBlank);
  }

  void take(ContentLine line) {
    RawProperty raw = propertyOf(line);
    VCardProperty& property = raw.property;
    // A view into line.text, so it must not be used once that text is moved into `original` below.
    const std::string_view written = trimmed(std::string_view(line.text).substr(raw.valueIndex));
    // BEGIN and END come before the check of inCard_, as each makes its own and BEGIN is expected
    // outside a card.
    if (property.name == "BEGIN") return begin(property, written);
    if (property.name == "END") return end(property, written);
    if (!inCard_) fail(property.offset, "\"" + property.name + "\" outside a vCard (BEGIN:VCARD ... END:VCARD)");
    if (property.name == "VERSION") return version(property, written);
    // Decoded with the version known so far; the value is copied out of the line before its text
    // is moved.
    decodeValue(card_, line, raw);
    inBinary_ = property.binary;
    property.original = std::move(line.text);
    card_.properties.push_back(std::move(property));
  }

  void begin(const VCardProperty& property, std::string_view written) {
    if (!sameWord(written, "VCARD")) fail(property.offset, "BEGIN:" + std::string(written) + " is not a vCard");
    if (inCard_) fail(property.offset, "BEGIN:VCARD inside a vCard: the one before has no END:VCARD");
    inCard_ = true;
    // A card is read as 3.0 until a VERSION line says otherwise.
    card_ = VCard{"3.0", property.offset, {}};
    card_.properties.reserve(16);
  }

  void end(const VCardProperty& property, std::string_view written) {
    if (!inCard_) fail(property.offset, "END:" + std::string(written) + " without BEGIN:VCARD");
    if (!sameWord(written, "VCARD")) fail(property.offset, "END:" + std::string(written) + " inside a vCard");
    inCard_ = false;
    cards_.push_back(std::move(card_));
    card_ = {};
  }

  void version(const VCardProperty& property, std::string_view given) {
    // The comparison is exact, after blanks at the ends were trimmed: "4" or "3.00" is refused.
    if (std::find(Versions.begin(), Versions.end(), given) == Versions.end()) {
      fail(property.valueOffset, "vCard version \"" + std::string(given) + "\" is not read (2.1, 3.0 and 4.0 are)");
    }
    card_.version = std::string(given);
  }

  std::string_view input_;
  LineReader lines_;
  std::vector<VCard> cards_;
  VCard card_;
  bool inCard_ = false;
  bool inBinary_ = false;  // the last property is binary: lines without a colon go on with it
};

}  // namespace

// Stored names are upper case and the comparison is exact, so ask in upper case. Of several
// parameters with one name the first is given.
const VCardParameter* VCardProperty::parameter(std::string_view parameterName) const {
  for (const VCardParameter& entry : parameters) {
    if (entry.name == parameterName) return &entry;
  }
  return nullptr;
}

// Looks through all TYPE parameters, as "TEL;HOME;VOICE:" gives two of them; case does not matter.
bool VCardProperty::hasType(std::string_view type) const {
  for (const VCardParameter& entry : parameters) {
    if (entry.name != "TYPE") continue;
    for (const std::string& value : entry.values) {
      if (sameWord(value, type)) return true;
    }
  }
  return false;
}

// Needs the name in upper case, as the reader stores it; the pointer holds only while `properties`
// is unchanged.
const VCardProperty* VCard::first(std::string_view propertyName) const {
  for (const VCardProperty& property : properties) {
    if (property.name == propertyName) return &property;
  }
  return nullptr;
}

std::vector<VCard> readVCards(std::string_view input) { return CardReader(input).read(); }

// `start` is the input offset where the text begins and `index` a byte of the decoded text. With
// "a\,b" at 100 in version 4.0, index 1 is at 101, the backslash, and index 2 at 103.
std::size_t vcardInputOffset(std::string_view input, const VCard& card, const VCardProperty& property,
                             std::size_t start, std::size_t index) {
  const ValueForm form = formOf(card, property);
  // As in decodeValue(), converted text has no place finer than its start.
  if (!form.charset.empty()) return start;
  std::size_t at = start;
  for (std::size_t decoded = 0; at < input.size(); ++decoded) {
    // Folds (the line end, and the blank after it but in 2.1) and soft
    // line breaks hold no text.
    while (at < input.size()) {
      if (isLineEnd(input[at])) {
        at = lineAt(input, at).next;
        if (!form.version21 && at < input.size() && isBlank(input[at])) ++at;
      } else if (form.quotedPrintable && input[at] == '=' && at + 1 < input.size() && isLineEnd(input[at + 1])) {
        at = lineAt(input, at + 1).next;
      } else {
        break;
      }
    }
    // Tested after the folds are skipped, so a byte that follows a fold gets its own place and not
    // that of the line end. An index too large stops at the end of the input.
    if (decoded == index || at >= input.size()) break;
    if (form.quotedPrintable && input[at] == '=' && at + 2 < input.size() && hexDigit(input[at + 1]) >= 0 &&
        hexDigit(input[at + 2]) >= 0) {
      const std::string_view code = input.substr(at, 6);
      // unescaped() makes CR LF one LF, so all six characters stand for one decoded byte; any
      // other code is three for one.
      at += code == "=0D=0A" || code == "=0d=0a" ? 6 : 3;  // a line break, one LF
    } else if (input[at] == '\\' && at + 1 < input.size() && isEscape(input[at + 1], form.version21)) {
      at += 2;
    } else {
      ++at;
    }
  }
  return at;
}

}  // namespace exchange
