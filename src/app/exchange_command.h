// everdeck export and everdeck import: card data out of a card file and
// into one, as CSV, JSON or vCard in UTF-8, without a terminal, so that
// they run in scripts and pipes.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/command_outcome.h"
#include "app/program.h"

namespace app {

struct ExchangeRequest {
  enum class Command { Export, Import };
  Command command = Command::Export;
  std::string name;                   // the card file, named as on Everdeck's command line
  std::string file;                   // import: the CSV, JSON or vCard file ("-": standard input)
  std::optional<std::string> output;  // export: the file to write ("-" or none: standard output)
  std::string format = "csv";         // csv, json, vcard or (export) text; by default as the
                                      // file's name ends (.csv, .json, .vcf, .vcard, .txt); else
                                      // export writes csv and import goes by the content (empty)
  std::optional<std::string> type;    // import: subject, modified, name or basic
  // import only:
  std::vector<std::string> maps;  // --map LINE=COLUMN[+COLUMN...], as given
  bool ignoreUnknown = false;     // --ignore-unknown
  bool transliterate = false;     // --transliterate
  bool dryRun = false;            // --dry-run
};

// The request of the arguments (the command word first), or what is wrong
// with them.
std::variant<ExchangeRequest, std::string> parseExchangeCommand(const std::vector<std::string>& arguments);

// Runs the command on the host installed, which must never wait for a
// user (platform::BatchHost). Export writes to standard output unless the
// request names a file.
CommandOutcome runExchangeCommand(const ExchangeRequest& request, const StartupEnvironment& environment);

// The two command words as the command table runs them: the arguments
// after the word.
CommandOutcome runExport(std::span<const std::string> arguments, const StartupEnvironment& environment);
CommandOutcome runImport(std::span<const std::string> arguments, const StartupEnvironment& environment);

}  // namespace app
