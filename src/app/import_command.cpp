#include "app/import_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/command_card_file.h"
#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "exchange/import.h"
#include "exchange/new_file.h"
#include "exchange/table.h"
#include "merge/merge.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"
#include "platform/host_files.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

constexpr std::string_view StandardInput = "-";

std::string inputName(const std::string& file) { return file == StandardInput ? "standard input" : file; }

std::filesystem::path inputPath(const std::string& file, const StartupEnvironment& environment) {
  const std::filesystem::path path(file);
  if (file == StandardInput || !path.is_relative()) return path;
  return environment.workingDirectory / path;
}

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
// adds them. With no row to add the file stays as it is, its backup too.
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
  const std::vector<std::uint8_t> cards = exchange::cardRecords(table, layout);
  if (!cards.empty()) merge::mergeCards(cards);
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

}  // namespace

CommandOutcome importFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  const std::optional<std::string> input = platform::readHostFile(inputPath(request.file, environment));
  if (!input) {
    return failure(platform::CannotRead, "cannot read " + inputName(request.file) + ": " + std::strerror(errno));
  }
  nameCommandCardFile(request.name, environment);
  const auto hostPath = dos::hostPath(cardFile.fileName);
  if (!hostPath) return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
  // The claim on the name keeps a second import from making the same new
  // file; the claim on the file keeps out the sessions that have it loaded.
  const std::optional<platform::FileClaim> nameClaim = platform::FileClaim::take(*hostPath);
  const bool exists = cardfile::reopenCardFile();
  if (!nameClaim || (exists && cardfile::claimOpenCardFile() == cardfile::ClaimOutcome::Refused)) {
    return failure(1, cardFile.fileName + " is open in another Everdeck.");
  }
  const exchange::InputFormat format =
      request.format == "json" ? exchange::InputFormat::Json : exchange::InputFormat::Csv;
  try {
    exchange::Table table = exchange::readTable(format, *input);
    if (exists) return importIntoExistingFile(request, table);
    if (const std::optional<CommandOutcome> refused = refusedAsNewFile()) return *refused;
    return importIntoNewFile(request, table);
  } catch (const exchange::InputError& error) {
    const exchange::TextPosition at = exchange::positionOf(*input, error.offset);
    return failure(1, inputName(request.file) + ", line " + std::to_string(at.line) + ", column " +
                          std::to_string(at.column) + ": " + error.message);
  }
}

}  // namespace app
