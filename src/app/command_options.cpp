/*
 * Reads a command's arguments in one pass from left to right, checking them against the table of
 * options the command gives. Words that are no options become operands in their order; each option
 * goes through takeOption, which appends its value to a list kept under its name. The parser
 * treats single and repeated options alike, so the caller chooses between the last value and the
 * whole list. The first problem found ends the pass, and its text is returned in place of the
 * arguments.
 */
#include "app/command_options.h"

#include <algorithm>

namespace app {

namespace {

std::string joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::string_view word : words) text += (text.empty() ? "" : ", ") + std::string(word);
  return text;
}

const OptionSpec* findOption(std::span<const OptionSpec> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
  return found == options.end() ? nullptr : &*found;
}

// Takes the option at arguments[i], moving i past its value; gives what
// is wrong, or nothing.
std::optional<std::string> takeOption(CommandArguments& taken, std::span<const std::string> arguments, std::size_t& i,
                                      std::span<const OptionSpec> options) {
  const std::string& argument = arguments[i];
  const std::size_t equals = argument.find('=');
  // With no '=' find gives npos, and substr then takes the whole argument as the name.
  const std::string name = argument.substr(0, equals);
  const OptionSpec* known = findOption(options, name);
  if (known == nullptr) return "unknown option '" + argument + "'";
  if (known->kind == OptionSpec::Kind::Flag) {
    if (equals != std::string::npos) return name + " takes no value";
    // The empty value is there only to make given() true.
    taken.add(name, {});
    return std::nullopt;
  }
  std::string value;
  if (equals != std::string::npos) {
    value = argument.substr(equals + 1);
  } else if (i + 1 < arguments.size()) {
    // The next argument is the value whatever it looks like: "--output --format" gives --output
    // the value "--format".
    value = arguments[++i];
  } else {
    return name + " needs a value";
  }
  if (!known->values.empty() && std::find(known->values.begin(), known->values.end(), value) == known->values.end()) {
    return name + " takes " + joined(known->values) + ", not '" + value + "'";
  }
  taken.add(name, std::move(value));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CommandArguments::value(std::string_view option) const {
  const auto found = options_.find(option);
  if (found == options_.end()) return std::nullopt;
  // add() makes each list by pushing a value, so back() has one to take.
  return found->second.back();
}

std::vector<std::string> CommandArguments::values(std::string_view option) const {
  const auto found = options_.find(option);
  return found == options_.end() ? std::vector<std::string>{} : found->second;
}

std::variant<CommandArguments, std::string> readCommandArguments(std::span<const std::string> arguments,
                                                                 std::span<const OptionSpec> options) {
  CommandArguments taken;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !argument.starts_with('-') || argument == "-") {
      taken.operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (std::optional<std::string> wrong = takeOption(taken, arguments, i, options)) {
      return *wrong;
    }
  }
  return taken;
}

}  // namespace app
