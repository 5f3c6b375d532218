/*
 * Turns the words after export or import into an ExchangeRequest and runs it. The option table of
 * the command decides what readCommandArguments takes; requestOf then checks the number of
 * operands, copies the options over and settles the format from --format or, failing that, from a
 * file name. A problem travels as a string in place of the request and becomes a usage failure
 * before any card file is touched. A request that parses goes to runExchangeCommand, which also
 * lets go of the card file afterwards.
 */
#include "app/exchange_command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "app/command_card_file.h"
#include "app/command_options.h"
#include "app/export_command.h"
#include "app/import_command.h"
#include "platform/host.h"

namespace app {

namespace {

using Command = ExchangeRequest::Command;
using Kind = OptionSpec::Kind;

// --format must stay the first entry of both tables, since takesFormat reads the formats from
// front().
const OptionSpec ExportOptions[] = {
    {"--format", Kind::Value, {"csv", "json", "vcard", "text"}},
    {"--output", Kind::Value, {}},
};
const OptionSpec ImportOptions[] = {
    {"--format", Kind::Value, {"csv", "json", "vcard"}},
    {"--type", Kind::Value, {"subject", "modified", "name", "basic"}},
    {"--map", Kind::Repeated, {}},
    {"--ignore-unknown", Kind::Flag, {}},
    {"--transliterate", Kind::Flag, {}},
    {"--dry-run", Kind::Flag, {}},
};

std::span<const OptionSpec> optionsOf(Command command) {
  if (command == Command::Export) return ExportOptions;
  return ImportOptions;
}

bool takesFormat(Command command, std::string_view format) {
  const std::vector<std::string_view>& formats = optionsOf(command).front().values;
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

struct FormatOfExtension {
  std::string_view extension;
  std::string_view format;
};

constexpr FormatOfExtension FormatsOfExtensions[] = {
    {".csv", "csv"}, {".json", "json"}, {".vcf", "vcard"}, {".vcard", "vcard"}, {".txt", "text"}};

// The format a file's name says, or none.
std::string formatOfFileName(const std::string& file) {
  // The dot is part of the extension, and a name such as ".csv" alone has none, so it gives no
  // format.
  std::string extension = std::filesystem::path(file).extension().string();
  // The table is in lower case, so the extension is brought to it: "PHONE.VCF" gives ".vcf" and so
  // "vcard".
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const FormatOfExtension& entry : FormatsOfExtensions) {
    if (entry.extension == extension) return std::string(entry.format);
  }
  return {};
}

std::variant<ExchangeRequest, std::string> requestOf(Command command, std::string_view word,
                                                     std::span<const std::string> arguments) {
  const auto read = readCommandArguments(arguments, optionsOf(command));
  if (const auto* problem = std::get_if<std::string>(&read)) return std::string(word) + ": " + *problem;
  const CommandArguments& taken = std::get<CommandArguments>(read);
  ExchangeRequest request;
  request.command = command;
  const std::size_t wanted = command == Command::Import ? 2 : 1;
  if (taken.operands.size() != wanted) {
    return std::string(word) + (command == Command::Import ? ": needs a card file and the file to import"
                                                           : ": needs one card file");
  }
  request.name = taken.operands[0];
  if (command == Command::Import) request.file = taken.operands[1];
  // An option missing from the command's table was refused before this point, so its field stays
  // empty or false, as --type does for export.
  request.output = taken.value("--output");
  request.type = taken.value("--type");
  request.maps = taken.values("--map");
  request.ignoreUnknown = taken.given("--ignore-unknown");
  request.transliterate = taken.given("--transliterate");
  request.dryRun = taken.given("--dry-run");
  if (const std::optional<std::string> format = taken.value("--format")) {
    request.format = *format;
  } else if (command == Command::Import) {
    const std::string named = formatOfFileName(request.file);
    // A .txt file names "text", which import does not take, so the format stays empty as for an
    // unknown extension.
    request.format = takesFormat(command, named) ? named : std::string();  // none: the content says
  } else {
    const std::string named = formatOfFileName(request.output.value_or(""));
    // Without a known extension on --output the format keeps the default of ExchangeRequest.
    if (takesFormat(command, named)) request.format = named;
  }
  return request;
}

CommandOutcome runRequest(const std::variant<ExchangeRequest, std::string>& parsed,
                          const StartupEnvironment& environment) {
  if (const auto* problem = std::get_if<std::string>(&parsed)) return failure(platform::WrongUsage, *problem);
  return runExchangeCommand(std::get<ExchangeRequest>(parsed), environment);
}

}  // namespace

// Needs the command word in arguments[0]; every word but "import" is read as export.
std::variant<ExchangeRequest, std::string> parseExchangeCommand(const std::vector<std::string>& arguments) {
  const Command command = arguments[0] == "import" ? Command::Import : Command::Export;
  return requestOf(command, arguments[0], std::span(arguments).subspan(1));
}

CommandOutcome runExchangeCommand(const ExchangeRequest& request, const StartupEnvironment& environment) {
  // Declared outside the try block, so the card file is let go of after a ProgramExit has been
  // turned into an outcome too.
  const CommandCardFileCloser closer;
  try {
    return request.command == Command::Export ? exportCardFile(request, environment) : importFile(request, environment);
  } catch (const platform::ProgramExit& exit) {
    return failure(exit.code, exit.message);
  }
}

CommandOutcome runExport(std::span<const std::string> arguments, const StartupEnvironment& environment) {
  return runRequest(requestOf(Command::Export, "export", arguments), environment);
}

CommandOutcome runImport(std::span<const std::string> arguments, const StartupEnvironment& environment) {
  return runRequest(requestOf(Command::Import, "import", arguments), environment);
}

}  // namespace app
