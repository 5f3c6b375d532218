/*
 * Writes the cards of a card file to standard output or to a host file. The card file is opened
 * first, and a refusal there ends the command before the output is touched. A named output is
 * checked against card files, written through a ReplacingHostFile and committed last, so a failed
 * export returns before the commit.
 */
#include "app/export_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "app/command_card_file.h"
#include "cardfile/current_file.h"
#include "cardfile/outline.h"
#include "exchange/export.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"
#include "platform/host_files.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

// Words other than json, vcard and text give CSV; a wrong word is not reported here.
exchange::ExportFormat exportFormat(const std::string& format) {
  if (format == "json") return exchange::ExportFormat::Json;
  if (format == "vcard") return exchange::ExportFormat::VCard;
  if (format == "text") return exchange::ExportFormat::Text;
  return exchange::ExportFormat::Csv;
}

bool isStandardOutput(const std::optional<std::string>& output) { return !output || *output == "-"; }

// With the working directory /home/u, out.csv becomes /home/u/out.csv; an absolute path is kept.
std::filesystem::path hostFile(const std::string& file, const StartupEnvironment& environment) {
  const std::filesystem::path path(file);
  return path.is_relative() ? environment.workingDirectory / path : path;
}

// Goes by the content, not the name: the first MaxRecordSize bytes at most are read and tested for
// a card file header.
bool holdsCardFile(const std::filesystem::path& output) {
  const std::string start = platform::readHostFileStart(output, cardfile::MaxRecordSize);
  return cardfile::startsWithCardFileHeader(std::span(reinterpret_cast<const std::uint8_t*>(start.data()), start.size()));
}

// Why the output may not be written, or nothing: an export never takes the
// place of a card file, least of all one another session has loaded.
std::optional<std::string> refusalOf(const std::filesystem::path& output) {
  // Writing it would end the card file the command reads.
  if (cardfile::isCurrentHostFile(output)) return "it is the card file " + cardFile.fileName;
  // With an error code exists() does not throw. A path that cannot be examined counts as absent,
  // and opening it decides.
  std::error_code ignored;
  if (!std::filesystem::exists(output, ignored)) return std::nullopt;
  if (platform::isClaimed(output)) return "it is a card file open in another Everdeck";
  if (holdsCardFile(output)) return "it is a card file";
  return std::nullopt;
}

// Reads errno, so call it directly after the failed step, before another call can change the
// value.
CommandOutcome cannotWrite(const std::string& output) {
  return failure(platform::CannotWrite, "cannot write " + output + ": " + std::strerror(errno));
}

CommandOutcome exportToFile(exchange::ExportFormat format, const std::string& name, const StartupEnvironment& environment) {
  const std::filesystem::path output = hostFile(name, environment);
  if (const std::optional<std::string> refusal = refusalOf(output)) {
    return failure(1, "cannot write " + name + ": " + *refusal);
  }
  platform::ReplacingHostFile file;
  if (!file.open(output)) return cannotWrite(name);
  // The order matters: commit() is reached only when exportCards has succeeded.
  if (!exchange::exportCards(format, file.stream()) || !file.commit()) return cannotWrite(name);
  return {};
}

}  // namespace

CommandOutcome exportCardFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  if (std::optional<CommandOutcome> refused = openCommandCardFile(request.name, environment)) return *refused;
  const exchange::ExportFormat format = exportFormat(request.format);
  if (!isStandardOutput(request.output)) return exportToFile(format, *request.output, environment);
  if (!exchange::exportCards(format, stdout)) return cannotWrite("standard output");
  return {};
}

}  // namespace app
