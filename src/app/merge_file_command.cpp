#include "app/merge_file_command.h"

#include <optional>
#include <vector>

#include "app/command_card_file.h"
#include "app/command_options.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "console/notices.h"
#include "exchange/code_page.h"
#include "merge/three_way.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

constexpr int Conflict = 1;  // git takes any other status than 0 for a conflict

// A whole card file in memory: its header and its cards.
struct CardFileCopy {
  std::vector<std::uint8_t> header;  // empty for an empty file
  merge::CardLayout layout{};
  std::vector<merge::Record> cards;
};

// Reads the current card file, open and its header loaded, whole.
CardFileCopy readLoadedFile() {
  CardFileCopy copy;
  copy.header.resize(static_cast<std::size_t>(cardFile.firstCardOffset));
  copy.layout = {cardFile.outline.lineBytes, cardFile.outline.fileType};
  if (!dos::seekTo(cardFile.handle, 0)) console::fatalError(console::CannotReadDataFile);
  cardfile::readOrFail(cardFile.handle, copy.header.data(), cardFile.firstCardOffset);
  for (std::int32_t left = cardfile::cardCount(); left > 0; --left) {
    merge::Record& card = copy.cards.emplace_back(static_cast<std::size_t>(cardFile.outline.recordSize));
    cardfile::readOrFail(cardFile.handle, card.data(), cardFile.outline.recordSize);
  }
  return copy;
}

// Opens the card file of `name` as the current file and reads it; an empty
// file (git's base when both sides added the file) has no cards.
std::optional<CommandOutcome> readCardFile(const std::string& name, const StartupEnvironment& environment,
                                           CardFileCopy& copy) {
  if (!nameCommandCardFile(name, environment)) return failure(platform::CannotRead, notDosNameMessage(name));
  if (!cardfile::reopenCardFile()) return failure(platform::CannotRead, "cannot open the card file " + cardFile.fileName);
  if (dos::fileLength(cardFile.handle) == 0) return std::nullopt;
  cardfile::loadHeader();
  copy = readLoadedFile();
  return std::nullopt;
}

// The merged cards take the card file's place in one step, without a
// backup: git keeps every version.
void writeIntoCurrentFile(const CardFileCopy& current, const std::vector<merge::Record>& cards) {
  const dos::NewUtilityFile utility = cardfile::createUtilityOrFail(cardFile.tempName);
  cardfile::writeUtilityOrFail(utility.handle, current.header.data(), static_cast<int>(current.header.size()));
  for (const merge::Record& card : cards) {
    cardfile::writeUtilityOrFail(utility.handle, card.data(), static_cast<int>(card.size()));
  }
  cardfile::commitNewVersion(utility.handle, utility.name, cardfile::OldVersion::Dropped);
}

std::string conflictMessage(const std::vector<std::string>& firstLines) {
  std::string message = std::to_string(firstLines.size()) +
                        (firstLines.size() == 1 ? " card was" : " cards were") +
                        " changed on both sides; both versions are kept:";
  for (std::size_t i = 0; i < firstLines.size(); ++i) {
    message += i == 0 ? " " : ", ";
    exchange::appendAsUtf8(message, firstLines[i]);
  }
  return message;
}

CommandOutcome mergeFiles(const std::string& currentName, const std::string& baseName, const std::string& otherName,
                          const StartupEnvironment& environment) {
  CardFileCopy base, other, current;
  if (auto refused = readCardFile(baseName, environment, base)) return *refused;
  if (auto refused = readCardFile(otherName, environment, other)) return *refused;
  if (auto refused = readCardFile(currentName, environment, current)) return *refused;
  // As import does: the claim on the name keeps out another command, the
  // claim on the file the sessions that have it loaded.
  const auto hostPath = dos::hostPath(cardFile.fileName);
  const std::optional<platform::FileClaim> nameClaim = hostPath ? platform::FileClaim::take(*hostPath) : std::nullopt;
  if (!nameClaim || cardfile::claimOpenCardFile() == cardfile::ClaimOutcome::Refused) {
    return failure(platform::CannotWrite, cardfile::heldElsewhereText(cardFile.fileName));
  }
  if (dos::isReadOnly(cardFile.fileName)) return failure(platform::CannotWrite, cardFile.fileName + " is read-only.");
  if (current.header.empty() || other.header != current.header || (!base.header.empty() && base.header != current.header)) {
    return failure(Conflict, "merge-file: the card files have different outlines; " + cardFile.fileName + " is left as it was");
  }
  const merge::ThreeWayResult merged = merge::mergeThreeWay(base.cards, current.cards, other.cards, current.layout);
  if (merged.cards != current.cards) writeIntoCurrentFile(current, merged.cards);
  if (merged.conflicts.empty()) return {};
  return failure(Conflict, "merge-file: " + conflictMessage(merged.conflicts));
}

}  // namespace

CommandOutcome runMergeFile(std::span<const std::string> arguments, const StartupEnvironment& environment) {
  const auto read = readCommandArguments(arguments, {});
  if (const auto* problem = std::get_if<std::string>(&read)) return failure(platform::WrongUsage, "merge-file: " + *problem);
  const CommandArguments& taken = std::get<CommandArguments>(read);
  if (taken.operands.size() != 3) {
    return failure(platform::WrongUsage, "merge-file: needs the current, the base and the other card file");
  }
  const CommandCardFileCloser closer;
  return mergeFiles(taken.operands[0], taken.operands[1], taken.operands[2], environment);
}

}  // namespace app
