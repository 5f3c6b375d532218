/*
 * Turns a card outline and its label slots into one uniquely named column per card line, and
 * reduces a column name to the key it is matched by. cardColumns takes the lines in order, because
 * an unlabelled line inherits from the column built just before it. columnKey stands apart from
 * that walk and accepts a name from elsewhere.
 */
#include "exchange/columns.h"

#include <algorithm>
#include <map>
#include <set>

#include "exchange/code_page.h"
#include "platform/text_matching.h"

namespace exchange {

namespace {

// A label slot as UTF-8 text, without the blanks around it.
std::string labelText(std::span<const std::uint8_t> labels, int line) {
  std::string utf8;
  appendAsUtf8(utf8, cardfile::slotLabel(labels, line));
  return utf8;
}

// The sub-section of every card line, from the outline's rows.
std::vector<int> subSectionOfLines(const cardfile::CardOutline& outline) {
  std::vector<int> subSections;
  int subSection = 0;
  for (int row = outline.firstRow; row <= outline.lastRow; ++row) {
    if (outline.isDividerRow(row)) {
      ++subSection;
    } else {
      // Divider rows add no entry, so the result is indexed by card line, not by row.
      subSections.push_back(subSection);
    }
  }
  return subSections;
}

// "Phone", then "Phone 2", "Phone 3" for the later lines called so.
class NameCounter {
 public:
  // The set guards against a label that looks like a counted name: if a label "Phone 2" came
  // first, the second "Phone" finds that name taken and becomes "Phone 3".
  std::string next(const std::string& base) {
    int& count = counts_[base];
    std::string name;
    do {
      ++count;
      name = count == 1 ? base : base + " " + std::to_string(count);
    } while (!taken_.insert(name).second);
    return name;
  }

 private:
  std::map<std::string, int> counts_;
  std::set<std::string> taken_;
};

}  // namespace

std::vector<Column> cardColumns(const cardfile::CardOutline& outline, std::span<const std::uint8_t> labels) {
  const std::vector<int> subSections = subSectionOfLines(outline);
  std::vector<Column> columns;
  NameCounter names;
  for (int line = 0; line < outline.lineCount; ++line) {
    std::string label = labelText(labels, line);
    int groupStart = line;
    // Inheriting from the previous column chains down the group: the third line gets the label and
    // groupStart that the second took from the first.
    if (label.empty() && line > 0 && subSections[line] == subSections[line - 1] &&
        !columns[line - 1].label.empty()) {
      label = columns[line - 1].label;
      groupStart = columns[line - 1].groupStart;
    }
    const std::string base = label.empty() ? "Line " + std::to_string(line + 1) : label;
    columns.push_back({names.next(base), label, groupStart});
  }
  return columns;
}

}  // namespace exchange

namespace exchange {

std::string columnKey(std::string_view name) {
  std::string text = platform::matchingForm(name);
  // A number after the label names a later line of its group.
  std::string_view base = text;
  std::string_view number;
  const std::size_t blank = base.rfind(' ');
  // A trailing blank is not a number: without the size check its empty rest would pass as all
  // digits.
  if (blank != std::string_view::npos && blank + 1 < base.size() &&
      base.substr(blank + 1).find_first_not_of("0123456789") == std::string_view::npos) {
    number = base.substr(blank);
    base = base.substr(0, blank);
  }
  if (platform::characterCount(base) <= cardfile::LabelWidth) return text;
  std::string cut(platform::firstCharacters(base, cardfile::LabelWidth));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + std::string(number);
}

}  // namespace exchange
