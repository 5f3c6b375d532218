/*
 * Divides the lines after a card's first into groups and reads from each heading label what the
 * group holds. lineGroups joins neighbouring columns with the same groupStart, breaks the label of
 * the heading column into lower-case words and lets these choose the meaning and the type flags.
 * typeParameter turns such flags into the text a vCard property takes. The functions work on their
 * arguments alone and keep nothing between calls.
 */
#include "exchange/line_groups.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace exchange {

namespace {

bool hasWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> wanted) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::find(wanted.begin(), wanted.end(), word) != wanted.end();
  });
}

LineMeaning meaningOf(const std::vector<std::string>& words) {
  const bool phoneWord = std::any_of(words.begin(), words.end(), [](const std::string& word) {
    return word.find("phone") != std::string::npos;
  });
  // The order of the tests settles labels with two such words: "E-mail Address" is Email because
  // email comes first, while "Mail Address" is Address because address comes before mail.
  if (hasWord(words, {"email"})) return LineMeaning::Email;
  if (hasWord(words, {"address", "addr"})) return LineMeaning::Address;
  if (hasWord(words, {"mail"})) return LineMeaning::Email;
  if (hasWord(words, {"fax"}) || phoneWord || hasWord(words, {"tel", "mobile", "cell"})) return LineMeaning::Phone;
  return LineMeaning::Text;
}

struct TypeName {
  ContactTypes type;
  std::string_view name;
};

// In the order a TYPE parameter names them.
constexpr std::array<TypeName, 4> TypeNames = {{
    {ContactType::Home, "home"},
    {ContactType::Work, "work"},
    {ContactType::Fax, "fax"},
    {ContactType::Cell, "cell"},
}};

}  // namespace

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words(1);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Dropping the hyphen after a lone "e" makes "E-mail" the single word "email", which meaningOf
    // looks for.
    if (c == '-' && words.back() == "e") continue;
    // Bytes from 0x80 count as letters, so a UTF-8 character does not split its word. Digits do
    // end a word: "Address 2" gives just "address".
    if (std::isalpha(byte) || byte >= 0x80) {
      words.back() += static_cast<char>(std::tolower(byte));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

ContactTypes typesOfWords(const std::vector<std::string>& words) {
  ContactTypes types = 0;
  if (hasWord(words, {"home"})) types |= ContactType::Home;
  if (hasWord(words, {"work", "business", "bus", "office"})) types |= ContactType::Work;
  if (hasWord(words, {"fax"})) types |= ContactType::Fax;
  if (hasWord(words, {"mobile", "cell"})) types |= ContactType::Cell;
  if (hasWord(words, {"pager"})) types |= ContactType::Pager;
  return types;
}

std::vector<LineGroup> lineGroups(const std::vector<Column>& columns) {
  std::vector<LineGroup> groups;
  for (int first = 1; first < static_cast<int>(columns.size());) {
    int last = first;
    while (last + 1 < static_cast<int>(columns.size()) && columns[last + 1].groupStart == columns[first].groupStart) {
      ++last;
    }
    const Column& head = columns[columns[first].groupStart];
    std::vector<std::string> words = wordsOf(head.label);
    const LineMeaning meaning = meaningOf(words);
    // A Text group has no types, whatever its words: "Home Page" does not get Home.
    ContactTypes types = meaning == LineMeaning::Text ? 0 : typesOfWords(words);
    // Fax and mobile are kinds of phone, not of an address or e-mail.
    if (meaning != LineMeaning::Phone) types &= ~(ContactType::Fax | ContactType::Cell);
    types &= ~ContactType::Pager;
    groups.push_back({first, last, meaning, types, head.name, std::move(words)});
    first = last + 1;
  }
  return groups;
}

std::string typeParameter(ContactTypes types) {
  std::string parameter;
  for (const TypeName& type : TypeNames) {
    if (!(types & type.type)) continue;
    // Home with Fax, flags 1 + 4 = 5, gives ";TYPE=home,fax".
    parameter += parameter.empty() ? ";TYPE=" : ",";
    parameter += type.name;
  }
  return parameter;
}

}  // namespace exchange
