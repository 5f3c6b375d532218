// Turns the help page text (src/console/help_pages.txt) into the C++
// constants that console/help_pages.cpp includes:
//   make_help_pages INPUT OUTPUT
// Each page becomes code page 437 text, its lines padded to the box's
// width. A line wider than the box, a page of more lines than the box holds,
// a title too wide for the border or a character the screen cannot show is
// reported with its line number, and no output is written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/help_pages.h"
#include "platform/terminal/cp437.h"

namespace {

using console::HelpTextLines;
using console::HelpTextWidth;

// The number travels with the text, also when a block is inserted into a page, so a later report
// names the line where the text was written. Trailing blanks are already gone.
struct SourceLine {
  int number;
  std::string text;  // as written, UTF-8
};

struct Page {
  SourceLine title;
  std::vector<SourceLine> lines;
};

// The name is pasted into the output as the name of a C++ array, so it has to be a valid
// identifier.
struct Group {
  int line;  // of its @pages
  std::string name;
  std::vector<Page> pages;
};

// Reporting does not stop the run: the messages go out as they are found, and main asks any()
// before it writes, so one run can show several faults.
class Errors {
 public:
  explicit Errors(std::string file) : file_(std::move(file)) {}
  void report(int line, const std::string& message) {
    std::cerr << file_ << ':' << line << ": " << message << '\n';
    any_ = true;
  }
  bool any() const { return any_; }

 private:
  std::string file_;
  bool any_ = false;
};

bool isControlByte(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The code page 437 byte whose glyph the UTF-8 text starts with.
std::optional<std::uint8_t> glyphAt(std::string_view text) {
  // The lowest matching byte wins. Printable ASCII is skipped because toCp437 copies those
  // characters itself before it asks here.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= 0x20 && byte < 0x7F) continue;
    const std::string_view glyph = platform::terminal::cp437Glyph(static_cast<std::uint8_t>(byte));
    if (text.starts_with(glyph)) return static_cast<std::uint8_t>(byte);
  }
  return std::nullopt;
}

// The line in code page 437; nothing, after a report, when a character has
// no form there.
std::optional<std::string> toCp437(const SourceLine& line, Errors& errors) {
  std::string cells;
  std::string_view rest = line.text;
  while (!rest.empty()) {
    const auto first = static_cast<unsigned char>(rest.front());
    if (first < 0x80 && !isControlByte(first)) {
      cells += rest.front();
      rest.remove_prefix(1);
      continue;
    }
    // A control byte such as a tab is refused without a lookup, and so ends in the report below.
    const std::optional<std::uint8_t> byte = first < 0x80 ? std::nullopt : glyphAt(rest);
    if (!byte) {
      // There is one byte in cells for each character done, so this counts characters, not UTF-8
      // bytes: after "é", two bytes long, the next one is character 2. In a title the count starts
      // at the title, not at the directive.
      errors.report(line.number, "character " + std::to_string(cells.size() + 1) +
                                     " has no code page 437 form");
      return std::nullopt;
    }
    cells += static_cast<char>(*byte);
    // The glyph's UTF-8 length is what has to be skipped, for example two bytes for "é" though it
    // added one cell.
    rest.remove_prefix(platform::terminal::cp437Glyph(*byte).size());
  }
  return cells;
}

// Carriage returns go too, so a file with CRLF line ends reads the same where getline leaves them
// in.
std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

bool isBlank(const SourceLine& line) { return line.text.empty(); }

// Reads the directives and the page lines; see the head of the text file.
std::vector<Group> parse(std::istream& in, Errors& errors) {
  std::vector<Group> groups;
  std::map<std::string, std::vector<SourceLine>> blocks;
  // Points into groups while a page is being read, and growing groups or a pages vector may move
  // what it points at. So each push_back below is followed at once by setting it anew. Null means
  // that no text is expected.
  std::vector<SourceLine>* lines = nullptr;  // where page or block lines go
  std::string defining;
  int definedAt = 0;
  std::vector<SourceLine> block;
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    const std::string text = withoutTrailingBlanks(raw);
    const std::string_view view = text;
    auto argument = [&](std::string_view directive) {
      const std::string name(view.substr(directive.size()));
      if (name.empty()) errors.report(number, std::string(directive) + "needs a name");
      return name;
    };
    // Only a # in the first column makes a comment, inside pages and blocks as well, so a page
    // line cannot begin with one.
    if (view.starts_with("#")) continue;
    // The blank at the end of the directive keeps "@pages " and "@page " apart, whichever is
    // tested first.
    if (view.starts_with("@pages ")) {
      groups.push_back({number, argument("@pages "), {}});
      lines = nullptr;
    } else if (view.starts_with("@page ")) {
      if (groups.empty()) {
        errors.report(number, "@page before the first @pages");
        continue;
      }
      groups.back().pages.push_back({{number, argument("@page ")}, {}});
      lines = &groups.back().pages.back().lines;
    } else if (view.starts_with("@define ")) {
      defining = argument("@define ");
      definedAt = number;
      if (blocks.contains(defining)) errors.report(number, "block " + defining + " is defined twice");
      block.clear();
      // From here text goes to the block, and @end sets the pointer to null, so a page that was
      // open does not resume after a definition.
      lines = &block;
    } else if (view == "@end") {
      if (defining.empty()) {
        errors.report(number, "@end without @define");
      } else {
        // The block becomes known only at its @end, so an @insert of its own name inside it finds
        // nothing, or an earlier definition, and never copies a vector into itself.
        blocks[defining] = block;
      }
      defining.clear();
      lines = nullptr;
    } else if (view.starts_with("@insert ")) {
      const std::string name = argument("@insert ");
      const auto found = blocks.find(name);
      if (found == blocks.end()) {
        errors.report(number, "no block " + name + " is defined above");
      } else if (lines == nullptr) {
        errors.report(number, "@insert outside a page");
      } else {
        // The lines are copied with their own numbers: a fault in a block is reported at the
        // block's line, once for each page that uses it.
        lines->insert(lines->end(), found->second.begin(), found->second.end());
      }
    } else if (view.starts_with("@")) {
      errors.report(number, "unknown directive " + text);
    } else if (lines != nullptr) {
      // Empty lines are kept here, as they are part of the page's layout; outside a page they are
      // passed over.
      lines->push_back({number, text});
    } else if (!text.empty()) {
      errors.report(number, "text outside a page");
    }
  }
  if (!defining.empty()) errors.report(definedAt, "block " + defining + " has no @end");
  return groups;
}

std::string literal(std::string_view cells) {
  std::string out = "\"";
  for (const char c : cells) {
    // Plain char may be signed; as an unsigned byte, values above 127 compare and print correctly.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char escape[5];
      // An octal escape ends after three digits, so a digit that follows stays separate: byte 0x82
      // and then "1" give \2021. A hexadecimal escape would swallow it. Five chars hold the
      // backslash, three digits and the NUL.
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    }
  }
  return out + '"';
}

// The page's lines of HelpTextWidth cells each, blank lines added up to
// HelpTextLines.
std::vector<std::string> boxLines(const Page& page, Errors& errors) {
  // A copy, since blank lines at the end are dropped before counting; those at the top or in the
  // middle stay and count.
  std::vector<SourceLine> lines = page.lines;
  while (!lines.empty() && isBlank(lines.back())) lines.pop_back();
  if (lines.size() > static_cast<std::size_t>(HelpTextLines)) {
    // Indexes start at zero, so this is the first line that no longer fits.
    errors.report(lines[HelpTextLines].number,
                  "the page \"" + page.title.text + "\" has " + std::to_string(lines.size()) +
                      " lines; the box holds " + std::to_string(HelpTextLines));
  }
  std::vector<std::string> cells;
  for (const SourceLine& line : lines) {
    // A line that failed becomes an empty one, so the lines after it are still checked.
    std::string text = toCp437(line, errors).value_or("");
    if (text.size() > static_cast<std::size_t>(HelpTextWidth)) {
      errors.report(line.number, "the line is " + std::to_string(text.size()) + " cells wide; the box holds " +
                                     std::to_string(HelpTextWidth));
    }
    // Pads a short line and cuts a long one; the cut never reaches the output, since the line has
    // just been reported.
    text.resize(HelpTextWidth, ' ');
    cells.push_back(text);
  }
  cells.resize(HelpTextLines, std::string(HelpTextWidth, ' '));
  return cells;
}

std::string pageCode(const Page& page, Errors& errors) {
  const std::string title = toCp437(page.title, errors).value_or("");
  // The title may fill at most HelpTextWidth - 2 cells.
  if (title.size() + 2 > static_cast<std::size_t>(HelpTextWidth)) {
    errors.report(page.title.number, "the title is too wide for the top border");
  }
  std::string code = "    HelpPage{" + literal(title) + ", {{\n";
  for (const std::string& line : boxLines(page, errors)) code += "        " + literal(line) + ",\n";
  return code + "    }}},\n";
}

std::string groupsCode(const std::vector<Group>& groups, Errors& errors) {
  std::string code = "// Made by make_help_pages from help_pages.txt: edit the text, not this file.\n";
  for (const Group& group : groups) {
    // The array's element type and size are deduced from its pages, so an empty list would not
    // compile.
    if (group.pages.empty()) errors.report(group.line, "the group " + group.name + " has no page");
    code += "constexpr std::array " + group.name + "{\n";
    for (const Page& page : group.pages) code += pageCode(page, errors);
    code += "};\n";
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_help_pages INPUT OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  Errors errors(argv[1]);
  const std::string code = groupsCode(parse(in, errors), errors);
  // This comes before the output is opened, because opening empties the file: after a fault the
  // previous output is still there.
  if (errors.any()) return 1;
  // Binary mode keeps the line ends as \n on every platform.
  std::ofstream out(argv[2], std::ios::binary);
  out << code;
  // The flush brings out write errors such as a full disk while they can still set the exit code;
  // a file that could not be opened also ends here with 1.
  return out.flush() ? 0 : 1;
}
