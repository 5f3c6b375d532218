/*
 * Tells files apart by the identity the system gives them and keeps the session's claim in
 * cardFile.claim. claimOpenCardFile changes that field itself, claimNewVersion hands its claim to
 * the caller, and isHeldByAnotherSession only makes a trial claim.
 */
#include "cardfile/session_claim.h"

#include <optional>
#include <utility>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "console/fatal_errors.h"

namespace cardfile {

namespace dos = platform::dos;
using platform::FileClaim;
using platform::FileIdentity;

namespace {

bool isHeldHere(FileIdentity file) { return cardFile.claim && cardFile.claim->isFor(file); }

}  // namespace

ClaimOutcome claimOpenCardFile() {
  const std::optional<FileIdentity> file = dos::fileIdentity(cardFile.handle);
  if (!file || isHeldHere(*file)) return ClaimOutcome::Kept;
  // Held in a local first, so that a refusal leaves the earlier claim untouched.
  std::optional<FileClaim> claim = FileClaim::take(*file);
  if (!claim) return ClaimOutcome::Refused;
  ownedCardFile.claim = std::move(claim);
  return ClaimOutcome::Taken;
}

FileClaim claimNewVersion(dos::Handle newVersion) {
  const std::optional<FileIdentity> file = dos::fileIdentity(newVersion);
  std::optional<FileClaim> claim = file ? FileClaim::take(*file) : std::nullopt;
  if (!claim) console::fatalError(console::CannotOpenUtilityFile);
  return std::move(*claim);
}

std::string heldElsewhereText(const std::string& name) { return name + " is open in another Everdeck."; }

bool isHeldByAnotherSession(const std::string& name) {
  const auto hostPath = dos::hostPath(name);
  const std::optional<FileIdentity> file = hostPath ? platform::identityOfPath(*hostPath) : std::nullopt;
  // The trial claim is a temporary that ends with this statement; a file without an identity
  // counts as not held.
  return file && !isHeldHere(*file) && !FileClaim::take(*file);
}

}  // namespace cardfile
