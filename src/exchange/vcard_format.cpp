#include "exchange/vcard_format.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "cardfile/collation.h"
#include "cardfile/outline.h"
#include "exchange/code_page.h"
#include "platform/utf8.h"

namespace exchange {

namespace {

constexpr std::size_t FoldOctets = 75;

// A text value: backslash, comma, semicolon and line break escaped.
void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == ',' || c == ';') out += '\\';
    out += c;
  }
}

// Appends a content line, folded so that no line holds more than 75 octets
// (a continuation line starts with a blank) and no character is split.
void appendFolded(std::string& out, std::string_view line) {
  std::size_t room = FoldOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && platform::isUtf8Continuation(line[cut])) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = FoldOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

// The given lines joined by line breaks, blank ones at the end left out.
std::string joinedLines(std::span<const std::string> values) {
  std::size_t end = values.size();
  while (end > 0 && values[end - 1].empty()) --end;
  std::string joined;
  for (std::size_t i = 0; i < end; ++i) {
    if (i > 0) joined += '\n';
    joined += values[i];
  }
  return joined;
}

// A word of the first line, in UTF-8, escaped.
void appendWord(std::string& line, std::string_view cardText) {
  std::string utf8;
  appendAsUtf8(utf8, cardText);
  appendEscaped(line, utf8);
}

// N: family; given; additional names; prefix; suffix. The words come from
// the first line as the card holds it, where the name rules apply.
std::string structuredName(const cardfile::NameParts& parts) {
  std::string line = "N:";
  appendWord(line, parts.family);
  line += ';';
  if (!parts.given.empty()) appendWord(line, parts.given.front());
  line += ';';
  for (std::size_t i = 1; i < parts.given.size(); ++i) {
    if (i > 1) line += ',';
    appendWord(line, parts.given[i]);
  }
  line += ';';
  appendWord(line, parts.prefix);
  line += ';';
  appendWord(line, parts.suffix);
  return line;
}

}  // namespace

VCardWriter::VCardWriter(const ExportLayout& layout) : layout_(layout), groups_(lineGroups(layout.columns)) {}

void VCardWriter::card(std::string& out, const CardValues& card) {
  const std::span<const std::string> values = card.values;
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  std::string line = "UID:";
  line += card.uid;
  appendFolded(out, line);
  line = "FN:";
  appendEscaped(line, values[0]);
  appendFolded(out, line);
  if (layout_.fileType == static_cast<std::uint8_t>(cardfile::FileType::Name)) {
    if (const auto parts = cardfile::nameParts(card.firstLine)) appendFolded(out, structuredName(*parts));
  }
  for (const LineGroup& group : groups_) {
    const std::span<const std::string> lines = values.subspan(group.first, group.last - group.first + 1);
    if (group.meaning == LineMeaning::Phone || group.meaning == LineMeaning::Email) {
      const char* name = group.meaning == LineMeaning::Phone ? "TEL" : "EMAIL";
      for (const std::string& value : lines) {
        if (value.empty()) continue;
        line = name + typeParameter(group.types) + ":";
        appendEscaped(line, value);
        appendFolded(out, line);
      }
      continue;
    }
    const std::string text = joinedLines(lines);
    if (text.empty()) continue;
    if (group.meaning == LineMeaning::Address) {
      line = "ADR" + typeParameter(group.types) + ":;;";
      appendEscaped(line, text);
      line += ";;;;";
    } else {
      line = "NOTE:";
      appendEscaped(line, group.name + ": " + text);
    }
    appendFolded(out, line);
  }
  // A 2.1 base64 block keeps its own line ends.
  for (const std::string& kept : card.kept) {
    if (kept.find("\r\n") == std::string::npos) {
      appendFolded(out, kept);
    } else {
      out += kept + "\r\n";
    }
  }
  out += "END:VCARD\r\n";
}

}  // namespace exchange
