#include "app/exchange_command.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

#include "cardfile/current_file.h"
#include "exchange/columns.h"
#include "exchange/export.h"
#include "exchange/import.h"
#include "exchange/new_file.h"
#include "exchange/table.h"
#include "files/file_entry.h"
#include "merge/merge.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;
using Command = ExchangeRequest::Command;

constexpr std::string_view StandardStream = "-";

// ---- The command line ----

struct KnownOption {
  std::string_view option;
  std::vector<std::string_view> values;  // empty: any value
};

// --format comes first.
const std::vector<KnownOption>& optionsOf(Command command) {
  static const std::vector<KnownOption> exportOptions = {{"--format", {"csv", "json", "vcard"}}, {"--output", {}}};
  static const std::vector<KnownOption> importOptions = {{"--format", {"csv", "json"}},
                                                        {"--type", {"subject", "modified", "name", "basic"}}};
  return command == Command::Export ? exportOptions : importOptions;
}

bool takesFormat(Command command, std::string_view format) {
  const std::vector<std::string_view>& formats = optionsOf(command).front().values;
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

std::string joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (std::string_view word : words) text += (text.empty() ? "" : ", ") + std::string(word);
  return text;
}

void setOption(ExchangeRequest& request, std::string_view option, std::string value) {
  if (option == "--format") {
    request.format = std::move(value);
  } else if (option == "--output") {
    request.output = std::move(value);
  } else {
    request.type = std::move(value);
  }
}

// Takes the option at arguments[i] ("--format json" or "--format=json");
// gives what is wrong, or nothing.
std::optional<std::string> takeOption(ExchangeRequest& request, const std::vector<std::string>& arguments,
                                      std::size_t& i) {
  const std::string& argument = arguments[i];
  const std::size_t equals = argument.find('=');
  const std::string option = argument.substr(0, equals);
  for (const KnownOption& known : optionsOf(request.command)) {
    if (known.option != option) continue;
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return option + " needs a value";
    }
    if (!known.values.empty() && std::find(known.values.begin(), known.values.end(), value) == known.values.end()) {
      return option + " takes " + joined(known.values) + ", not '" + value + "'";
    }
    setOption(request, option, std::move(value));
    return std::nullopt;
  }
  return "unknown option '" + argument + "'";
}

// The format a file's name suggests: ".json" JSON, ".vcf" vCard, any
// other CSV.
std::string formatOfFileName(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".json") return "json";
  if (extension == ".vcf") return "vcard";
  return "csv";
}

// ---- Files of the host ----

std::filesystem::path hostFile(const std::string& file, const StartupEnvironment& environment) {
  const std::filesystem::path path(file);
  return path.is_relative() ? environment.workingDirectory / path : path;
}

std::optional<std::string> readAll(std::FILE* in) {
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
  if (std::ferror(in)) return std::nullopt;
  return text;
}

std::optional<std::string> readInput(const std::string& file, const StartupEnvironment& environment) {
  if (file == StandardStream) return readAll(stdin);
  std::FILE* in = std::fopen(hostFile(file, environment).c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::optional<std::string> text = readAll(in);
  std::fclose(in);
  return text;
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

CommandOutcome failure(int status, std::string message) { return {status, std::move(message)}; }

// ---- The card file ----

// Closes what the command left open, however it ends.
struct CardFileCloser {
  ~CardFileCloser() {
    if (cardFile.handle != 0) dos::closeFile(cardFile.handle);
    cardFile.handle = 0;
  }
};

// The card file of the request, made current but not opened.
void nameCardFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  cardFile = {};
  cardFile.fileName = files::fullCardFileName(setUpDrives(request.name, environment));
  files::nameCompanionFiles();
}

// ---- Export ----

exchange::ExportFormat exportFormat(const std::string& format) {
  if (format == "json") return exchange::ExportFormat::Json;
  if (format == "vcard") return exchange::ExportFormat::VCard;
  return exchange::ExportFormat::Csv;
}

// Opening such an output would empty the card file before its cards are read.
bool isTheCardFile(const std::filesystem::path& output) {
  const auto cardFilePath = dos::hostPath(cardFile.fileName);
  std::error_code ignored;
  return cardFilePath && std::filesystem::equivalent(output, *cardFilePath, ignored);
}

CommandOutcome exportCardFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  nameCardFile(request, environment);
  if (!cardfile::reopenCardFile()) return failure(platform::CannotRead, "cannot open the card file " + cardFile.fileName);
  cardfile::loadHeader();
  if (!request.output || *request.output == StandardStream) {
    exchange::exportCards(exportFormat(request.format), stdout);
    if (std::fflush(stdout) != 0) return failure(platform::CannotWrite, systemError("cannot write the output"));
    return {};
  }
  const std::string cannotWrite = "cannot write " + *request.output;
  const std::filesystem::path output = hostFile(*request.output, environment);
  if (isTheCardFile(output)) return failure(1, cannotWrite + ": it is the card file " + cardFile.fileName);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(output.c_str(), "wb"), std::fclose);
  if (!out) return failure(platform::CannotWrite, systemError(cannotWrite));
  exchange::exportCards(exportFormat(request.format), out.get());
  if (std::fclose(out.release()) != 0) return failure(platform::CannotWrite, systemError(cannotWrite));
  return {};
}

// ---- Import ----

std::string inputName(const std::string& file) { return file == StandardStream ? "standard input" : file; }

std::uint8_t newFileType(const ExchangeRequest& request, const exchange::Table& table) {
  if (request.type) return *exchange::fileTypeNamed(*request.type);
  if (!table.fileType) return static_cast<std::uint8_t>(cardfile::FileType::Subject);
  const std::optional<std::uint8_t> named = exchange::fileTypeNamed(table.fileType->text);
  if (!named) {
    throw exchange::InputError{table.fileType->offset, "unknown file type \"" + std::string(table.fileType->text) +
                                                           "\" (subject, modified, name or basic)"};
  }
  return *named;
}

CommandOutcome importIntoNewFile(const ExchangeRequest& request, exchange::Table& table) {
  const std::uint8_t fileType = newFileType(request, table);
  exchange::convertValues(table);
  const cardfile::HeaderDesign design = exchange::newFileDesign(table, fileType);
  const exchange::CardLayout layout = exchange::newFileLayout(design);
  const std::int32_t written =
      exchange::createCardFile(cardFile.fileName, design, exchange::TableCards(table, layout));
  const auto replaced = static_cast<std::int32_t>(table.rows.size()) - written;
  if (replaced == 0) return {};
  return {0, std::to_string(replaced) + " of the cards had the sort key of a later card, which replaced them"};
}

// The cards are made in the file's layout, so that every fault of the
// input is found before the file is touched, and then added as a merge
// adds them.
CommandOutcome importIntoExistingFile(const ExchangeRequest& request, exchange::Table& table) {
  if (dos::isReadOnly(cardFile.fileName)) return failure(1, cardFile.fileName + " is read-only.");
  cardfile::loadHeader();
  const cardfile::CardOutline& outline = cardFile.outline;
  if (request.type && exchange::fileTypeNamed(*request.type) != outline.fileType) {
    return failure(1, cardFile.fileName + " is a " + std::string(exchange::fileTypeName(outline.fileType)) +
                          " file: --type applies to a new card file only");
  }
  const exchange::CardLayout layout =
      exchange::existingFileLayout(table, outline, exchange::cardColumns(outline, cardfile::loadedLabels()));
  exchange::convertValues(table);
  merge::mergeCards(exchange::cardRecords(table, layout));
  return {};
}

// A name that did not open as a card file: something is there that is not
// one, or nothing can be made under it.
std::optional<CommandOutcome> refusedAsNewFile() {
  switch (dos::nameStatus(cardFile.fileName)) {
    case dos::NameStatus::CannotOpen:
      return failure(platform::CannotRead, cardFile.fileName + " cannot be opened.");
    case dos::NameStatus::CannotCreate:
      return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
    case dos::NameStatus::Opens:
    case dos::NameStatus::Missing:
      break;
  }
  return std::nullopt;
}

CommandOutcome importFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  const std::optional<std::string> input = readInput(request.file, environment);
  if (!input) return failure(platform::CannotRead, systemError("cannot read " + inputName(request.file)));
  nameCardFile(request, environment);
  const auto hostPath = dos::hostPath(cardFile.fileName);
  if (!hostPath) return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
  const std::optional<platform::FileClaim> claim = platform::FileClaim::take(*hostPath);
  if (!claim) return failure(1, cardFile.fileName + " is open in another Everdeck.");
  const exchange::InputFormat format =
      request.format == "json" ? exchange::InputFormat::Json : exchange::InputFormat::Csv;
  try {
    exchange::Table table = exchange::readTable(format, *input);
    if (cardfile::reopenCardFile()) return importIntoExistingFile(request, table);
    if (const std::optional<CommandOutcome> refused = refusedAsNewFile()) return *refused;
    return importIntoNewFile(request, table);
  } catch (const exchange::InputError& error) {
    const exchange::TextPosition at = exchange::positionOf(*input, error.offset);
    return failure(1, inputName(request.file) + ", line " + std::to_string(at.line) + ", column " +
                          std::to_string(at.column) + ": " + error.message);
  }
}

}  // namespace

bool isExchangeCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && (arguments[0] == "export" || arguments[0] == "import");
}

std::variant<ExchangeRequest, std::string> parseExchangeCommand(const std::vector<std::string>& arguments) {
  ExchangeRequest request;
  request.command = arguments[0] == "import" ? Command::Import : Command::Export;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  bool formatGiven = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || !argument.starts_with('-') || argument == StandardStream) {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (const auto wrong = takeOption(request, arguments, i)) {
      return arguments[0] + ": " + *wrong;
    } else {
      formatGiven = formatGiven || argument.starts_with("--format");
    }
  }
  const std::size_t wanted = request.command == Command::Import ? 2 : 1;
  if (operands.size() != wanted) {
    return arguments[0] + (request.command == Command::Import ? ": needs a card file and the file to import"
                                                              : ": needs one card file");
  }
  request.name = operands[0];
  if (request.command == Command::Import) request.file = operands[1];
  const std::string named = formatOfFileName(request.command == Command::Import ? request.file
                                                                              : request.output.value_or(""));
  if (!formatGiven && takesFormat(request.command, named)) request.format = named;
  return request;
}

CommandOutcome runExchangeCommand(const ExchangeRequest& request, const StartupEnvironment& environment) {
  const CardFileCloser closer;
  try {
    return request.command == Command::Export ? exportCardFile(request, environment) : importFile(request, environment);
  } catch (const platform::ProgramExit& exit) {
    return failure(exit.code, exit.message);
  }
}

}  // namespace app
