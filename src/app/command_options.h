// The options and operands of a command word (export, import, ...): each
// command names its options in a table, and one parser reads them all the
// same way ("--format json" or "--format=json"; "--" ends the options;
// "-" alone is an operand, standard input or output).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct OptionSpec {
  enum class Kind { Value, Flag, Repeated };
  std::string_view name;                 // "--format"
  Kind kind = Kind::Value;
  std::vector<std::string_view> values;  // the values it takes; empty: any
};

struct CommandArguments {
  std::vector<std::string> operands;

  bool given(std::string_view option) const { return options_.contains(option); }
  // The value of a Value option given (the last one, when given twice).
  std::optional<std::string> value(std::string_view option) const;
  // Every value of a Repeated option, in order.
  std::vector<std::string> values(std::string_view option) const;

  void add(std::string_view option, std::string value) { options_[std::string(option)].push_back(std::move(value)); }

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> options_;
};

// The arguments after the command word, or what is wrong with them
// ("unknown option '--x'", "--format needs a value", "--format takes csv,
// json, not 'x'").
std::variant<CommandArguments, std::string> readCommandArguments(std::span<const std::string> arguments,
                                                                 std::span<const OptionSpec> options);

}  // namespace app
