#include "exchange/vcard_format.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "cardfile/collation.h"
#include "cardfile/outline.h"
#include "exchange/code_page.h"

namespace exchange {

namespace {

using Property = VCardWriter::Property;

constexpr std::size_t FoldOctets = 75;

// The words of a label in lower case; "e-mail" is one word.
std::vector<std::string> labelWords(std::string_view label) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < label.size(); ++i) {
    const auto c = static_cast<unsigned char>(label[i]);
    if (c == '-' && words.back() == "e") continue;
    if (std::isalpha(c) || c >= 0x80) {
      words.back() += static_cast<char>(std::tolower(c));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  return words;
}

struct LabelMeaning {
  Property property = Property::Note;
  std::vector<std::string_view> types;
};

LabelMeaning meaningOf(std::string_view label) {
  const std::vector<std::string> words = labelWords(label);
  const auto has = [&](std::initializer_list<std::string_view> wanted) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
      return std::find(wanted.begin(), wanted.end(), word) != wanted.end();
    });
  };
  const bool phoneWord = std::any_of(words.begin(), words.end(), [](const std::string& word) {
    return word.find("phone") != std::string::npos;
  });
  LabelMeaning meaning;
  if (has({"email"})) {
    meaning.property = Property::Email;
  } else if (has({"address", "addr"})) {
    meaning.property = Property::Adr;
  } else if (has({"mail"})) {
    meaning.property = Property::Email;
  } else if (has({"fax"})) {
    meaning.property = Property::Tel;
  } else if (phoneWord || has({"tel", "mobile", "cell"})) {
    meaning.property = Property::Tel;
  } else {
    return meaning;
  }
  if (has({"home"})) meaning.types.push_back("home");
  if (has({"work", "business", "bus", "office"})) meaning.types.push_back("work");
  if (meaning.property == Property::Tel && has({"fax"})) meaning.types.push_back("fax");
  if (meaning.property == Property::Tel && has({"mobile", "cell"})) meaning.types.push_back("cell");
  return meaning;
}

std::string typeParameter(const std::vector<std::string_view>& types) {
  if (types.empty()) return {};
  std::string parameter = ";TYPE=";
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) parameter += ',';
    parameter += types[i];
  }
  return parameter;
}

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

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Appends a content line, folded so that no line holds more than 75 octets
// (a continuation line starts with a blank) and no character is split.
void appendFolded(std::string& out, std::string_view line) {
  std::size_t room = FoldOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && isContinuationByte(line[cut])) --cut;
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

VCardWriter::VCardWriter(const ExportLayout& layout) : layout_(layout) {
  const std::vector<Column>& columns = layout.columns;
  for (int first = 1; first < static_cast<int>(columns.size());) {
    int last = first;
    while (last + 1 < static_cast<int>(columns.size()) && columns[last + 1].groupStart == columns[first].groupStart) {
      ++last;
    }
    const Column& head = columns[columns[first].groupStart];
    const LabelMeaning meaning = meaningOf(head.label);
    groups_.push_back({first, last, meaning.property, typeParameter(meaning.types), head.name + ": "});
    first = last + 1;
  }
}

void VCardWriter::card(std::string& out, const CardValues& card) {
  const std::span<const std::string> values = card.values;
  out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
  std::string line = "FN:";
  appendEscaped(line, values[0]);
  appendFolded(out, line);
  if (layout_.fileType == static_cast<std::uint8_t>(cardfile::FileType::Name)) {
    if (const auto parts = cardfile::nameParts(card.firstLine)) appendFolded(out, structuredName(*parts));
  }
  for (const Group& group : groups_) {
    const std::span<const std::string> lines = values.subspan(group.first, group.last - group.first + 1);
    if (group.property == Property::Tel || group.property == Property::Email) {
      const char* name = group.property == Property::Tel ? "TEL" : "EMAIL";
      for (const std::string& value : lines) {
        if (value.empty()) continue;
        line = name + group.parameters + ":";
        appendEscaped(line, value);
        appendFolded(out, line);
      }
      continue;
    }
    const std::string text = joinedLines(lines);
    if (text.empty()) continue;
    if (group.property == Property::Adr) {
      line = "ADR" + group.parameters + ":;;";
      appendEscaped(line, text);
      line += ";;;;";
    } else {
      line = "NOTE:";
      appendEscaped(line, group.label + text);
    }
    appendFolded(out, line);
  }
  out += "END:VCARD\r\n";
}

}  // namespace exchange
