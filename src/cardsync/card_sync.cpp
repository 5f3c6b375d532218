/*
 * Brings the open card file and a directory of vCard files into step. It loads what the last sync
 * recorded, scans the directory, has planSync compare both with the cards, and carries out the
 * plan. The directory is changed first, while the card numbers in the plan still hold, then the
 * card file. The identity file comes last, because it is built from the results of the directory
 * changes. A vCard that changed meanwhile is left alone with a note, and its identity keeps the
 * earlier state for the next sync.
 */
#include "cardsync/card_sync.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "cardfile/card_walk.h"
#include "cardfile/current_file.h"
#include "exchange/card_identity.h"
#include "exchange/identity_file.h"
#include "merge/merge.h"

namespace cardsync {

// When set, this is called after each vCard written, and once each after the directory, card file
// and identity file steps, even if a step had nothing to change. A refused sync does not call it.
std::function<void(SyncStep)> afterSyncStep;

namespace {

using cardfile::cardFile;
using exchange::KnownCard;
using platform::FileStamp;
using platform::HostDirectory;

constexpr std::string_view VCardExtension = ".vcf";

void reached(SyncStep step) {
  if (afterSyncStep) afterSyncStep(step);
}

// The records of the open card file, by their number.
class OpenFileRecords final : public CardRecords {
 public:
  OpenFileRecords() : reader_(cardfile::cardRecords()) {}
  std::span<const std::uint8_t> record(std::int32_t card) override {
    // The plan counts cards from 0 and cardOffset from 1, so card 0 here is the file's card 1.
    return reader_.recordAt(cardfile::cardOffset(card + 1));
  }

 private:
  cardfile::RecordReader reader_;
};

std::string inDirectory(const HostDirectory& directory, const std::string& file) {
  return (directory.path() / file).string();
}

// What the identity file knows of the last sync with this directory; a
// directory moved counts as the same one, another one does not.
std::vector<KnownCard> knownCards(const exchange::LoadedIdentities& loaded, const HostDirectory& directory,
                                  SyncOutcome& outcome) {
  const exchange::IdentityFile& identities = loaded.identities;
  const std::string name = exchange::identityFileName(cardFile.fileName);
  if (loaded.damaged) outcome.notes.push_back(name + " could not be read whole; what it lacks is matched afresh");
  // The directory is known by its device and inode, not by its path, so renaming it within its
  // file system keeps the identities.
  if (identities.directoryDevice == directory.device() && identities.directoryInode == directory.inode()) {
    return identities.cards;
  }
  if (!identities.cards.empty()) {
    outcome.notes.push_back(name + " is of a sync with " + identities.directory + "; this one starts afresh");
  }
  return {};
}

// The directory's vCard files, each read unless its stamp is the one the
// identity file knows.
std::vector<DirectoryCard> directoryCards(const HostDirectory& directory, const std::vector<KnownCard>& known,
                                          const VCardLayout& layout) {
  std::unordered_map<std::string, const KnownCard*> knownByFile;
  // The map points into known, which must stay unchanged while the map is in use. If a file name
  // occurs twice, emplace keeps the first card.
  for (const KnownCard& card : known) knownByFile.emplace(card.file, &card);
  std::vector<DirectoryCard> cards;
  for (const HostDirectory::Entry& entry : directory.files(VCardExtension)) {
    DirectoryCard& card = cards.emplace_back();
    card.file = entry.name;
    card.stamp = entry.stamp;
    const auto found = knownByFile.find(entry.name);
    const KnownCard* was = found == knownByFile.end() ? nullptr : found->second;
    // With an equal stamp the file is taken as unchanged without being opened, and the entry
    // carries only its name and stamp.
    if (was && was->stamp == entry.stamp) continue;
    card.read = true;
    // The read also fills in the stamp, so that it belongs to the text read and not to the earlier
    // listing.
    const std::optional<std::string> text = directory.read(entry.name, card.stamp);
    if (!text) {
      card.problem = std::string("cannot be read: ") + std::strerror(errno);
      continue;
    }
    card.content = exchange::fingerprintOf(*text);
    // A file with a new stamp but the same text is not parsed: the entry then has its fingerprint,
    // but no uid or record.
    if (was && was->vcard == card.content) continue;
    CardOfVCard read = cardOfVCard(*text, layout);
    card.uid = std::move(read.uid);
    card.record = std::move(read.record);
    card.problem = std::move(read.problem);
  }
  return cards;
}

// What became of one planned write. The fingerprint and stamp count only when done is true; they
// let the next sync recognise the file as unchanged.
struct WriteResult {
  bool done = false;
  exchange::Fingerprint print;
  FileStamp stamp;
};

// Carries out the planned writes and removals and turns what goes wrong into notes and failures of
// the outcome. It keeps references, so the directory, layout and outcome must outlive it. Flush
// comes after both kinds of change.
class DirectoryChanges {
 public:
  DirectoryChanges(const HostDirectory& directory, const VCardLayout& layout, SyncOutcome& outcome)
      : directory_(directory), layout_(layout), outcome_(outcome) {}

  std::vector<WriteResult> write(const std::vector<VCardWrite>& writes, CardRecords& records) {
    // There is one result for each planned write, at the same index, because the identities refer
    // to writes by index. If write 1 is skipped, the result of write 2 still stands at 2.
    std::vector<WriteResult> results(writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      const VCardWrite& write = writes[i];
      std::string base;
      if (!write.base.empty() && !readBase(write, base)) continue;
      // A card number of 0 or more names a record of the open card file; a negative one means that
      // the write brings its own record.
      const std::span<const std::uint8_t> record =
          write.card >= 0 ? records.record(write.card) : std::span<const std::uint8_t>(write.record);
      const std::string text = vcardOfCard(record, write.uid, base, layout_);
      WriteResult& result = results[i];
      // The write goes ahead only against the expected stamp. When it is refused or fails, the
      // result keeps done as false and the loop goes on with the next file.
      if (!made(directory_.replace(write.file, text, write.expected, result.stamp), write.file)) continue;
      result = {true, exchange::fingerprintOf(text), result.stamp};
      reached(SyncStep::VCardWritten);
    }
    return results;
  }

  std::vector<bool> remove(const std::vector<VCardRemoval>& removals) {
    std::vector<bool> removed(removals.size(), false);
    for (std::size_t i = 0; i < removals.size(); ++i) {
      removed[i] = made(directory_.remove(removals[i].file, removals[i].expected), removals[i].file);
    }
    return removed;
  }

  void flush() {
    // Without a completed write or removal there is nothing to flush.
    if (changed_ && !directory_.flush()) {
      outcome_.failures.push_back("cannot flush " + directory_.path().string() + ": " + std::strerror(errno));
    }
  }

 private:
  // The file whose properties the new one keeps, as it was when planned.
  bool readBase(const VCardWrite& write, std::string& base) {
    FileStamp stamp;
    std::optional<std::string> text = directory_.read(write.base, stamp);
    // A base that cannot be read is treated like one that has changed: made adds a note and
    // returns false, so the write is skipped and no properties are lost.
    if (!text || stamp != write.baseStamp) return made(HostDirectory::Change::ChangedMeanwhile, write.base);
    base = std::move(*text);
    return true;
  }

  bool made(HostDirectory::Change change, const std::string& file) {
    switch (change) {
      case HostDirectory::Change::Done:
        changed_ = true;
        return true;
      case HostDirectory::Change::ChangedMeanwhile:
        outcome_.notes.push_back(inDirectory(directory_, file) +
                                 " changed while the sync ran; the next sync takes the change");
        return false;
      case HostDirectory::Change::Failed:
        outcome_.failures.push_back("cannot write " + inDirectory(directory_, file) + ": " + std::strerror(errno));
        return false;
    }
    return false;
  }

  const HostDirectory& directory_;
  const VCardLayout& layout_;
  SyncOutcome& outcome_;
  bool changed_ = false;
};

// What the identity file knows after the sync: each card as the change it
// waited for left it.
exchange::IdentityFile identitiesAfter(const SyncPlan& plan, const std::vector<WriteResult>& written,
                                       const std::vector<bool>& removed, const HostDirectory& directory) {
  exchange::IdentityFile identities{directory.path().string(), directory.device(), directory.inode(), {}};
  for (const PlannedIdentity& planned : plan.identities) {
    // A negative index means that the card waits for no such change. With write 2 and removal -1,
    // only the result of write 2 decides.
    const bool done = (planned.write < 0 || written[planned.write].done) && (planned.removal < 0 || removed[planned.removal]);
    // If a change was not made, the earlier identity is kept, so the next sync meets the same
    // difference again. An empty one leaves the card out of the file.
    const std::optional<KnownCard>& known = done ? planned.after : planned.before;
    if (!known) continue;
    KnownCard& card = identities.cards.emplace_back(*known);
    if (done && planned.write >= 0) {
      // These come from the write itself, since the text and the stamp of the new file exist only
      // once it is written.
      card.vcard = written[planned.write].print;
      card.stamp = written[planned.write].stamp;
    }
  }
  // A fixed order by uid and then file makes equal identities give equal text, which the
  // comparison before storing relies on.
  std::sort(identities.cards.begin(), identities.cards.end(),
            [](const KnownCard& a, const KnownCard& b) { return std::tie(a.uid, a.file) < std::tie(b.uid, b.file); });
  return identities;
}

}  // namespace

SyncOutcome syncCardFile(const HostDirectory& directory, const VCardLayout& layout, bool forceDelete) {
  SyncOutcome outcome;
  directory.removeLeftFiles();
  const exchange::LoadedIdentities loaded = exchange::loadIdentityFile(cardFile.fileName);
  OpenFileRecords records;
  SyncInput input;
  input.outline = &layout.outline;
  input.cardFileBase = platform::dos::splitPath(cardFile.fileName).base;
  input.cards = exchange::currentFilePrints();
  input.records = &records;
  input.known = knownCards(loaded, directory, outcome);
  input.files = directoryCards(directory, input.known, layout);
  input.forceDelete = forceDelete;
  outcome.plan = planSync(input);
  const SyncPlan& plan = outcome.plan;
  for (const std::string& problem : plan.problems) outcome.notes.push_back(inDirectory(directory, problem));
  if (plan.refusal) {
    // The notes gathered so far go back with the refusal, and none of the planned changes is made.
    outcome.refusal = plan.refusal;
    return outcome;
  }

  DirectoryChanges changes(directory, layout, outcome);
  // This must run before mergeCards: the writes fetch records by card number from the open file,
  // and the merge may change that file.
  const std::vector<WriteResult> written = changes.write(plan.writes, records);
  const std::vector<bool> removed = changes.remove(plan.removals);
  changes.flush();
  reached(SyncStep::DirectoryWritten);

  if (plan.changesCardFile()) merge::mergeCards(plan.added, plan.edits);
  reached(SyncStep::CardFileWritten);

  const std::string text = exchange::identityText(identitiesAfter(plan, written, removed, directory));
  // When the text is the same as the loaded one, the identity file is not written again.
  if (text != loaded.text) exchange::storeIdentityFile(cardFile.fileName, text);
  reached(SyncStep::IdentityFileWritten);
  return outcome;
}

}  // namespace cardsync
