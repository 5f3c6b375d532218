// What a sync between a card file and a directory of vCards changes on
// each side, worked out from what each side holds now and what the
// identity file knows of the last sync, before anything is changed.
//
// A card and a vCard are one card when the identity file says so; a card
// without one is paired with a vCard without one by UID, by content or by
// its first line's key. Per card, each side is unchanged, changed or gone
// since the last sync: a change or a deletion on one side is made on the
// other; a change on both sides to different contents is a conflict, and
// both are kept (the directory's version as an extra card of the file);
// a deletion on one side and a change on the other keeps the change. A
// card that must come into the file is first looked for among the cards
// no vCard holds yet (so that a sync that ended before its last step
// finds its work done), and gets a number after its first line (", 2")
// when its key is taken, so that no card of the file replaces another.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/card_identity.h"
#include "exchange/identity_file.h"
#include "merge/merge.h"
#include "platform/host_directory.h"

namespace cardsync {

// The records of the card file, by their number (from 0).
class CardRecords {
 public:
  virtual ~CardRecords() = default;
  // Valid until the next call.
  virtual std::span<const std::uint8_t> record(std::int32_t card) = 0;
};

// A vCard file of the directory.
struct DirectoryCard {
  std::string file;
  platform::FileStamp stamp;
  // What was read of it: nothing when its stamp is the one the identity
  // file knows for it.
  bool read = false;
  exchange::Fingerprint content;
  std::string uid;
  std::vector<std::uint8_t> record;  // the card it makes in the file's layout; empty when none
  std::string problem;               // why it makes none
};

struct SyncInput {
  const cardfile::CardOutline* outline = nullptr;
  std::string cardFileBase;  // for the UIDs made of cards
  std::vector<exchange::CardPrint> cards;
  CardRecords* records = nullptr;
  std::vector<exchange::KnownCard> known;  // from the identity file, when it is this directory's
  std::vector<DirectoryCard> files;
  bool forceDelete = false;  // let a side that became empty empty the other
};

// A vCard file written from a card.
struct VCardWrite {
  std::string file;
  std::optional<platform::FileStamp> expected;  // the file it replaces; none: a new file
  std::string uid;
  std::int32_t card = -1;            // the card of the file it is made of, or
  std::vector<std::uint8_t> record;  // the card the sync adds
  // The vCard whose properties no card line holds are kept in it, and
  // that file's stamp when it was read; empty when there is none.
  std::string base;
  platform::FileStamp baseStamp;
};

struct VCardRemoval {
  std::string file;
  platform::FileStamp expected;
};

// A card the identity file will know: `after`, once the change to the
// directory that it waits for (a write or a removal, if any) is made;
// otherwise `before`, as it was.
struct PlannedIdentity {
  std::optional<exchange::KnownCard> after;
  std::optional<exchange::KnownCard> before;
  int write = -1;    // the write whose file it names, its print and stamp taken from the write
  int removal = -1;
};

struct SideCounts {
  int added = 0;
  int changed = 0;
  int deleted = 0;
};

struct Conflict {
  std::string kept;   // the first line of the card file's version (code page 437)
  std::string extra;  // the first line of the extra card that holds the directory's version
};

struct SyncPlan {
  // Made in this order: new files first, so that an extra card's vCard is
  // there before the file its version was taken from is rewritten.
  std::vector<VCardWrite> writes;
  std::vector<VCardRemoval> removals;
  std::vector<std::uint8_t> added;     // records for the card file
  std::vector<merge::CardEdit> edits;  // ascending
  std::vector<PlannedIdentity> identities;
  SideCounts toDirectory;
  SideCounts toCardFile;
  std::vector<Conflict> conflicts;
  std::vector<std::string> problems;  // files left as they are, and why
  // Set when one side was emptied and the other would be emptied with it.
  std::optional<std::string> refusal;

  bool changesCardFile() const { return !added.empty() || !edits.empty(); }
};

SyncPlan planSync(const SyncInput& input);

// The file name of a new vCard: its UUID and ".vcf".
std::string vcardFileName(const std::string& uid);

}  // namespace cardsync
