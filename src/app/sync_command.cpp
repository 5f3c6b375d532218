#include "app/sync_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <variant>

#include "app/command_card_file.h"
#include "app/command_options.h"
#include "app/diagnostics.h"
#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "cardsync/card_sync.h"
#include "exchange/code_page.h"
#include "exchange/columns.h"
#include "exchange/new_file.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"
#include "platform/host_directory.h"

namespace app {

namespace {

using cardfile::cardFile;

constexpr std::string_view ForceDelete = "--force-delete";
const OptionSpec SyncOptions[] = {{ForceDelete, OptionSpec::Kind::Flag, {}}};

// The cards of a card file made for the sync: none yet.
class NoCards final : public exchange::NewCards {
 public:
  std::size_t count() const override { return 0; }
  void record(std::size_t, std::uint8_t*) const override {}
  void firstLine(std::size_t, std::uint8_t*) const override {}
};

CommandOutcome openElsewhere() { return failure(1, cardfile::heldElsewhereText(cardFile.fileName)); }

// The card file, opened and claimed as a session claims it, unless it is
// read-only; a name with nothing under it is left to makeCardFile. What
// stands in the way otherwise.
std::optional<CommandOutcome> openCardFile() {
  if (!cardfile::reopenCardFile()) return refusedAsNewCardFile();
  if (cardfile::claimOpenCardFile() == cardfile::ClaimOutcome::Refused) return openElsewhere();
  if (platform::dos::isReadOnly(cardFile.fileName)) return failure(1, cardFile.fileName + " is read-only.");
  return std::nullopt;
}

// A name with nothing under it becomes a new card file of the default
// outline (a Name file), which the sync then fills; then its header is
// loaded.
std::optional<CommandOutcome> makeCardFile() {
  if (cardFile.handle == 0) {
    exchange::createCardFile(cardFile.fileName, cardfile::defaultDesign(), NoCards());
    if (!cardfile::reopenCardFile()) return failure(platform::CannotRead, cardFile.fileName + " cannot be opened.");
    if (cardfile::claimOpenCardFile() == cardfile::ClaimOutcome::Refused) return openElsewhere();
  }
  cardfile::loadHeader();
  return std::nullopt;
}

std::string counted(const cardsync::SideCounts& counts) {
  return std::to_string(counts.added) + " added, " + std::to_string(counts.changed) + " changed, " +
         std::to_string(counts.deleted) + " deleted";
}

std::string utf8Of(std::string_view cardText) {
  std::string text;
  exchange::appendAsUtf8(text, cardText);
  return text;
}

// One line of counts, then a line that names each conflict.
void printSummary(const cardsync::SyncPlan& plan, const std::string& directory) {
  const std::size_t conflicts = plan.conflicts.size();
  printLine(stdout, cardFile.fileName + " to " + directory + ": " + counted(plan.toDirectory) + "; " + directory +
                        " to " + cardFile.fileName + ": " + counted(plan.toCardFile) + "; " +
                        std::to_string(conflicts) + (conflicts == 1 ? " conflict" : " conflicts"));
  for (const cardsync::Conflict& conflict : plan.conflicts) {
    printLine(stdout, "conflict: \"" + utf8Of(conflict.kept) + "\" changed on both sides; the version of " +
                          directory + " is the card \"" + utf8Of(conflict.extra) + "\"");
  }
}

CommandOutcome syncWith(const platform::HostDirectory& directory, const std::string& directoryName, bool forceDelete) {
  const cardfile::CardOutline& outline = cardFile.outline;
  const cardsync::VCardLayout layout{outline, {outline.fileType, exchange::cardColumns(outline, cardfile::loadedLabels())}};
  const cardsync::SyncOutcome outcome = cardsync::syncCardFile(directory, layout, forceDelete);
  for (const std::string& note : outcome.notes) printError(note);
  if (outcome.refusal) return failure(1, *outcome.refusal);
  printSummary(outcome.plan, directoryName);
  if (!outcome.failures.empty()) {
    for (std::size_t i = 0; i + 1 < outcome.failures.size(); ++i) printError(outcome.failures[i]);
    return failure(platform::CannotWrite, outcome.failures.back());
  }
  return {outcome.plan.conflicts.empty() ? 0 : 1, "", {}};
}

}  // namespace

CommandOutcome runSync(std::span<const std::string> arguments, const StartupEnvironment& environment) {
  const auto read = readCommandArguments(arguments, SyncOptions);
  if (const auto* problem = std::get_if<std::string>(&read)) return failure(platform::WrongUsage, "sync: " + *problem);
  const CommandArguments& taken = std::get<CommandArguments>(read);
  if (taken.operands.size() != 2) return failure(platform::WrongUsage, "sync: needs a card file and a directory");
  const CommandCardFileCloser closer;
  nameCommandCardFile(taken.operands[0], environment);
  const auto hostPath = platform::dos::hostPath(cardFile.fileName);
  if (!hostPath) return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
  // The claim on the name keeps a second sync from making the same new
  // file; the claim on the file keeps out the sessions that have it loaded.
  const std::optional<platform::FileClaim> nameClaim = platform::FileClaim::take(*hostPath);
  if (!nameClaim) return openElsewhere();
  if (std::optional<CommandOutcome> refused = openCardFile()) return *refused;
  const std::string& directoryName = taken.operands[1];
  std::filesystem::path path(directoryName);
  if (path.is_relative()) path = environment.workingDirectory / path;
  const std::optional<platform::HostDirectory> directory = platform::HostDirectory::open(path);
  if (!directory) return failure(platform::CannotRead, "cannot open " + directoryName + ": " + std::strerror(errno));
  const std::optional<platform::FileClaim> directoryClaim =
      platform::FileClaim::take(platform::FileIdentity{directory->device(), directory->inode()});
  if (!directoryClaim) return failure(1, directoryName + " is being synced by another Everdeck.");
  if (std::optional<CommandOutcome> refused = makeCardFile()) return *refused;
  return syncWith(*directory, directoryName, taken.given(ForceDelete));
}

}  // namespace app
