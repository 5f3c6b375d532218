#include "cardsync/sync_plan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "cardfile/collation.h"

namespace cardsync {

namespace {

using exchange::CardPrint;
using exchange::Fingerprint;
using exchange::FingerprintHash;
using exchange::KnownCard;
using Record = std::vector<std::uint8_t>;
using RecordView = std::span<const std::uint8_t>;

enum class Side { Same, Changed, Gone, Unknown };

constexpr std::string_view UuidScheme = "urn:uuid:";
constexpr int NotFound = -1;
constexpr int MaxNumber = 9999;  // the numbers after a first line, ", 2" on

std::string_view trimmedEnd(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// The number of a first line that ends in ", N", or 0.
int markerOf(std::string_view line) {
  line = trimmedEnd(line);
  std::size_t digits = line.size();
  while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') --digits;
  if (digits == line.size() || line.size() - digits > 4 || digits < 2 || line.substr(digits - 2, 2) != ", ") return 0;
  return std::stoi(std::string(line.substr(digits)));
}

// The first line with ", N" at its end, cut short where the line is too
// narrow to hold both.
std::string markedLine(std::string_view line, int number, int width) {
  const std::string marker = ", " + std::to_string(number);
  std::string text(trimmedEnd(line));
  const std::size_t room = static_cast<std::size_t>(width) > marker.size() ? width - marker.size() : 0;
  if (text.size() > room) text.resize(room);
  text += marker;
  if (text.size() > static_cast<std::size_t>(width)) text.erase(0, text.size() - width);
  return text;
}

Record withFirstLine(RecordView record, std::string_view line, int lineBytes) {
  Record changed(record.begin(), record.end());
  std::fill_n(changed.begin(), lineBytes - 1, ' ');
  std::copy(line.begin(), line.end(), changed.begin());
  changed[lineBytes - 1] = 0;
  return changed;
}

bool sameBytes(RecordView a, RecordView b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

std::string uuidOf(const std::string& uid) {
  return uid.starts_with(UuidScheme) ? uid.substr(UuidScheme.size()) : uid;
}

// How often each key is among the cards the file will hold.
class KeyBook {
 public:
  void add(const Fingerprint& key) { ++counts_[key]; }
  void release(const Fingerprint& key) { --counts_[key]; }
  bool taken(const Fingerprint& key) const {
    const auto found = counts_.find(key);
    return found != counts_.end() && found->second > 0;
  }

 private:
  std::unordered_map<Fingerprint, int, FingerprintHash> counts_;
};

// A record from the directory that the card file must hold: a card added,
// brought back or changed there, or the directory's version of a conflict.
struct Incoming {
  enum class Kind { Added, Restored, Replacing, Extra } kind;
  int file;                    // the directory card it comes from
  std::optional<KnownCard> known;  // what the identity file knew of it
  // Extra: the card file's version, which keeps the identity; Replacing:
  // the card it replaces.
  std::int32_t keptCard = -1;
  std::string keptUid;
};

class Planner {
 public:
  explicit Planner(const SyncInput& input)
      : in_(input),
        outline_(*input.outline),
        lineBytes_(outline_.lineBytes),
        knownOfCard_(input.cards.size(), NotFound),
        cardOfKnown_(input.known.size(), NotFound),
        fileOfKnown_(input.known.size(), NotFound),
        knownOfFile_(input.files.size(), NotFound),
        cardTaken_(input.cards.size(), false),
        fileTaken_(input.files.size(), false) {}

  SyncPlan run() {
    matchCardsToKnown();
    matchFilesToKnown();
    for (const CardPrint& card : in_.cards) keys_.add(card.key);
    for (const DirectoryCard& file : in_.files) fileNames_.insert(file.file);
    for (std::size_t known = 0; known < in_.known.size(); ++known) planKnown(static_cast<int>(known));
    // The cards the identity file knew come in first, so that a card left
    // by a sync that ended early goes back to them, not to a stranger.
    placeAllIncoming();
    pairUnknown();
    placeAllIncoming();
    for (std::size_t card = 0; card < in_.cards.size(); ++card) {
      if (!cardTaken_[card]) writeNewCard(static_cast<std::int32_t>(card));
    }
    finish();
    return std::move(plan_);
  }

 private:
  // ---- Who is who ----

  void matchCardsToKnown() {
    std::vector<CardPrint> knownPrints;
    std::vector<std::string> knownUids;
    for (const KnownCard& known : in_.known) {
      knownPrints.push_back(known.card);
      knownUids.push_back(known.uid);
      usedUids_.insert(known.uid);
    }
    knownOfCard_ = exchange::matchCards(in_.cards, knownPrints);
    for (std::size_t card = 0; card < knownOfCard_.size(); ++card) {
      if (knownOfCard_[card] != NotFound) cardOfKnown_[knownOfCard_[card]] = static_cast<int>(card);
    }
    uids_ = exchange::cardUids(in_.cardFileBase, in_.cards, knownOfCard_, knownUids);
    usedUids_.insert(uids_.begin(), uids_.end());
  }

  // By the file's name, else (a file renamed) by its UID.
  void matchFilesToKnown() {
    std::unordered_map<std::string, int> byName;
    for (std::size_t file = 0; file < in_.files.size(); ++file) byName.emplace(in_.files[file].file, file);
    for (std::size_t known = 0; known < in_.known.size(); ++known) {
      const auto found = byName.find(in_.known[known].file);
      if (found != byName.end() && knownOfFile_[found->second] == NotFound) link(known, found->second);
    }
    std::unordered_map<std::string, int> byUid;
    for (std::size_t file = 0; file < in_.files.size(); ++file) {
      const DirectoryCard& card = in_.files[file];
      if (knownOfFile_[file] == NotFound && card.read && !card.uid.empty()) byUid.emplace(card.uid, file);
    }
    for (std::size_t known = 0; known < in_.known.size(); ++known) {
      if (fileOfKnown_[known] != NotFound) continue;
      const auto found = byUid.find(in_.known[known].uid);
      if (found != byUid.end() && knownOfFile_[found->second] == NotFound) link(known, found->second);
    }
  }

  void link(std::size_t known, int file) {
    fileOfKnown_[known] = file;
    knownOfFile_[file] = static_cast<int>(known);
  }

  RecordView cardRecord(std::int32_t card) { return in_.records->record(card); }
  RecordView fileRecord(int file) const { return in_.files[file].record; }
  CardPrint printOf(RecordView record) const { return exchange::cardPrint(record, outline_); }
  bool isBasicFile() const { return outline_.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic); }

  // Whether `card` is the directory's `record` as a sync puts it into the
  // file: the same, or with a number after its first line.
  bool isCardOf(RecordView card, RecordView record) const {
    if (sameBytes(card, record)) return true;
    const std::size_t restStart = static_cast<std::size_t>(lineBytes_);
    if (!sameBytes(card.subspan(restStart), record.subspan(restStart))) return false;
    const std::string_view line = cardfile::firstLine(card, lineBytes_);
    const int number = markerOf(line);
    return number > 0 &&
           markedLine(cardfile::firstLine(record, lineBytes_), number, lineBytes_ - 1) == trimmedEnd(line);
  }

  Side cardSide(int known) const {
    const int card = cardOfKnown_[known];
    if (card == NotFound) return Side::Gone;
    return in_.cards[card].record == in_.known[known].card.record ? Side::Same : Side::Changed;
  }

  Side fileSide(int known) const {
    const int file = fileOfKnown_[known];
    if (file == NotFound) return Side::Gone;
    const DirectoryCard& card = in_.files[file];
    if (!card.read || card.content == in_.known[known].vcard) return Side::Same;
    return card.record.empty() ? Side::Unknown : Side::Changed;
  }

  // ---- The cards the identity file knew ----

  // What the identity file knows of a card and its file as they are now.
  KnownCard current(const std::string& uid, const CardPrint& card, int file) const {
    const DirectoryCard& directoryCard = in_.files[file];
    Fingerprint content = directoryCard.content;
    if (!directoryCard.read && knownOfFile_[file] != NotFound) content = in_.known[knownOfFile_[file]].vcard;
    return {uid, card, directoryCard.file, content, directoryCard.stamp};
  }

  void planKnown(int known) {
    const KnownCard& was = in_.known[known];
    const int card = cardOfKnown_[known];
    const int file = fileOfKnown_[known];
    if (card != NotFound) cardTaken_[card] = true;
    if (file != NotFound) fileTaken_[file] = true;
    const Side cards = cardSide(known);
    const Side files = fileSide(known);
    if (files == Side::Unknown) {
      leaveAlone(file);
      plan_.identities.push_back({was, {}, NotFound, NotFound});
      return;
    }
    if (cards == Side::Gone && files == Side::Gone) return;
    if (cards == Side::Gone && files == Side::Same) {
      plan_.removals.push_back({in_.files[file].file, in_.files[file].stamp});
      plan_.identities.push_back({{}, was, NotFound, static_cast<int>(plan_.removals.size()) - 1});
      ++plan_.toDirectory.deleted;
    } else if (cards == Side::Same && files == Side::Gone) {
      removeCard(card);
      ++plan_.toCardFile.deleted;
    } else if (cards == Side::Gone) {
      incoming_.push_back({Incoming::Kind::Restored, file, was, NotFound, {}});
    } else if (files == Side::Gone) {
      const int write = addWrite({was.file, {}, was.uid, card, {}, {}, {}});
      plan_.identities.push_back({KnownCard{was.uid, in_.cards[card], was.file, {}, {}}, was, write, NotFound});
      ++plan_.toDirectory.added;
    } else if (files == Side::Same && cards == Side::Same) {
      plan_.identities.push_back({current(was.uid, in_.cards[card], file), {}, NotFound, NotFound});
    } else if (files == Side::Same) {
      rewriteFromCard(was.uid, card, file, was);
      ++plan_.toDirectory.changed;
    } else if (cards == Side::Same) {
      takeDirectoryChange(known, card, file);
    } else if (isCardOf(cardRecord(card), fileRecord(file))) {
      plan_.identities.push_back({current(was.uid, in_.cards[card], file), {}, NotFound, NotFound});
    } else {
      incoming_.push_back({Incoming::Kind::Extra, file, was, card, was.uid});
    }
  }

  void leaveAlone(int file) {
    const DirectoryCard& card = in_.files[file];
    plan_.problems.push_back(card.file + ": " + card.problem + "; left as it is");
  }

  void removeCard(std::int32_t card) {
    plan_.edits.push_back({card, {}});
    keys_.release(in_.cards[card].key);
  }

  int addWrite(VCardWrite write) {
    fileNames_.insert(write.file);
    plan_.writes.push_back(std::move(write));
    return static_cast<int>(plan_.writes.size()) - 1;
  }

  // The card's file written anew from the card, keeping what the card
  // cannot hold of the file as it is.
  void rewriteFromCard(const std::string& uid, std::int32_t card, int file, const std::optional<KnownCard>& before) {
    const DirectoryCard& directoryCard = in_.files[file];
    const int write = addWrite({directoryCard.file, directoryCard.stamp, uid, card, {}, directoryCard.file,
                                directoryCard.stamp});
    plan_.identities.push_back({KnownCard{uid, in_.cards[card], directoryCard.file, {}, {}}, before, write, NotFound});
  }

  // The directory's version replaces the card: in its place when it sorts
  // there, else taken out and the new version placed as a card coming in.
  void takeDirectoryChange(int known, std::int32_t card, int file) {
    const KnownCard& was = in_.known[known];
    const RecordView record = fileRecord(file);
    if (sameBytes(cardRecord(card), record)) {
      plan_.identities.push_back({current(was.uid, in_.cards[card], file), {}, NotFound, NotFound});
      return;
    }
    ++plan_.toCardFile.changed;
    const CardPrint print = printOf(record);
    if (isBasicFile() || print.key == in_.cards[card].key) {
      plan_.edits.push_back({card, Record(record.begin(), record.end())});
      plan_.identities.push_back({current(was.uid, print, file), {}, NotFound, NotFound});
      return;
    }
    removeCard(card);
    incoming_.push_back({Incoming::Kind::Replacing, file, was, card, {}});
  }

  // ---- Cards and files the identity file did not know ----

  void pairUnknown() {
    std::vector<int> files;
    for (std::size_t file = 0; file < in_.files.size(); ++file) {
      if (fileTaken_[file]) continue;
      if (!in_.files[file].read || in_.files[file].record.empty()) {
        fileTaken_[file] = true;
        if (in_.files[file].read) leaveAlone(static_cast<int>(file));
        continue;
      }
      files.push_back(static_cast<int>(file));
    }
    std::sort(files.begin(), files.end(), [&](int a, int b) { return in_.files[a].file < in_.files[b].file; });
    pairBy([&](int file) { return in_.files[file].uid; }, [&](std::int32_t card) { return uids_[card]; }, files);
    pairBy([&](int file) { return hexText(printOf(fileRecord(file)).record); },
           [&](std::int32_t card) { return hexText(in_.cards[card].record); }, files);
    pairMarkedCards(files);
    pairBy([&](int file) { return hexText(printOf(fileRecord(file)).key); },
           [&](std::int32_t card) { return hexText(in_.cards[card].key); }, files);
    for (const int file : files) {
      if (!fileTaken_[file]) incoming_.push_back({Incoming::Kind::Added, file, {}, NotFound, {}});
    }
  }

  // Pairs cards left and files left that give the same text.
  template <typename FileText, typename CardText>
  void pairBy(FileText fileText, CardText cardText, const std::vector<int>& files) {
    std::unordered_map<std::string, std::vector<int>> byText;
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
      if (!fileTaken_[*file]) byText[fileText(*file)].push_back(*file);
    }
    for (std::size_t card = 0; card < in_.cards.size(); ++card) {
      if (cardTaken_[card]) continue;
      const auto found = byText.find(cardText(static_cast<std::int32_t>(card)));
      if (found == byText.end()) continue;
      std::vector<int>& list = found->second;
      while (!list.empty() && fileTaken_[list.back()]) list.pop_back();
      if (list.empty()) continue;
      pair(static_cast<std::int32_t>(card), list.back());
      list.pop_back();
    }
  }

  // Cards that carry a number after their first line, paired with the
  // file whose card they are.
  void pairMarkedCards(const std::vector<int>& files) {
    for (const int file : files) {
      if (fileTaken_[file]) continue;
      const std::int32_t card = markedCardOf(fileRecord(file));
      if (card != NotFound) pair(card, file);
    }
  }

  // A card left that is `record` with a number after its first line.
  std::int32_t markedCardOf(RecordView record) {
    if (markedCards_.empty()) indexMarkedCards();
    const auto found = markedCards_.find(printOf(record).rest);
    if (found == markedCards_.end()) return NotFound;
    for (const std::int32_t card : found->second) {
      if (!cardTaken_[card] && isCardOf(cardRecord(card), record)) return card;
    }
    return NotFound;
  }

  void indexMarkedCards() {
    markedCards_[Fingerprint{~0ull, ~0ull}];  // indexed, even when no card is marked
    for (std::size_t card = 0; card < in_.cards.size(); ++card) {
      if (cardTaken_[card] || markerOf(cardfile::firstLine(cardRecord(card), lineBytes_)) == 0) continue;
      markedCards_[in_.cards[card].rest].push_back(static_cast<std::int32_t>(card));
    }
  }

  void pair(std::int32_t card, int file) {
    cardTaken_[card] = true;
    fileTaken_[file] = true;
    const std::string& fileUid = in_.files[file].uid;
    const std::string uid = fileUid.empty() ? uids_[card] : fileUid;
    if (isCardOf(cardRecord(card), fileRecord(file))) {
      plan_.identities.push_back({current(uid, in_.cards[card], file), {}, NotFound, NotFound});
    } else {
      incoming_.push_back({Incoming::Kind::Extra, file, {}, card, uid});
    }
  }

  // ---- Cards coming into the file ----

  // A card left that is `record` as the file would hold it, or NotFound.
  std::int32_t cardLeftFor(RecordView record) {
    if (cardsByRecord_.empty()) {
      for (std::size_t card = 0; card < in_.cards.size(); ++card) {
        cardsByRecord_[in_.cards[card].record].push_back(static_cast<std::int32_t>(card));
      }
    }
    const auto found = cardsByRecord_.find(printOf(record).record);
    if (found != cardsByRecord_.end()) {
      for (const std::int32_t card : found->second) {
        if (!cardTaken_[card]) return card;
      }
    }
    return markedCardOf(record);
  }

  // A file left whose card is the directory's `record` with a number
  // after its first line: the vCard of an extra card made before.
  int fileLeftFor(RecordView record) const {
    for (std::size_t file = 0; file < in_.files.size(); ++file) {
      if (!fileTaken_[file] && !in_.files[file].record.empty() && isCardOf(in_.files[file].record, record)) {
        return static_cast<int>(file);
      }
    }
    return NotFound;
  }

  // The record as the file takes it, added to the file: with a number
  // after its first line when its key is taken (in a Basic file only when
  // `alwaysNumber`, and then always). Nothing when no number up to
  // MaxNumber gives a key of its own (a line too narrow for them).
  std::optional<Record> placed(RecordView record, bool alwaysNumber) {
    Record result(record.begin(), record.end());
    if (alwaysNumber || (!isBasicFile() && keys_.taken(printOf(record).key))) {
      int number = 2;
      for (; number <= MaxNumber; ++number) {
        result = withFirstLine(record, markedLine(cardfile::firstLine(record, lineBytes_), number, lineBytes_ - 1),
                               lineBytes_);
        if (!keys_.taken(printOf(result).key)) break;
      }
      if (number > MaxNumber) return std::nullopt;
    }
    keys_.add(printOf(result).key);
    plan_.added.insert(plan_.added.end(), result.begin(), result.end());
    return result;
  }

  // A card from the directory that the file cannot take is left where it
  // is: the next sync meets it again.
  void leaveOut(const Incoming& incoming) {
    const DirectoryCard& file = in_.files[incoming.file];
    plan_.problems.push_back(file.file + ": its card's first line takes no number that gives it a key of its own");
    if (incoming.known) plan_.identities.push_back({incoming.known, {}, NotFound, NotFound});
    if (incoming.kind != Incoming::Kind::Replacing) return;
    // The card it was to replace stays.
    std::erase_if(plan_.edits, [&](const merge::CardEdit& edit) { return edit.card == incoming.keptCard; });
    keys_.add(in_.cards[incoming.keptCard].key);
    --plan_.toCardFile.changed;
  }

  void placeAllIncoming() {
    std::vector<Incoming> waiting;
    waiting.swap(incoming_);
    for (const Incoming& incoming : waiting) placeIncoming(incoming);
  }

  void placeIncoming(const Incoming& incoming) {
    if (incoming.kind == Incoming::Kind::Extra) {
      placeExtra(incoming);
      return;
    }
    const DirectoryCard& file = in_.files[incoming.file];
    const std::int32_t adopted = cardLeftFor(file.record);
    CardPrint print;
    if (adopted != NotFound) {
      cardTaken_[adopted] = true;
      print = in_.cards[adopted];
    } else {
      const std::optional<Record> record = placed(file.record, false);
      if (!record) return leaveOut(incoming);
      print = printOf(*record);
      if (incoming.kind != Incoming::Kind::Replacing) ++plan_.toCardFile.added;
    }
    std::string uid = incoming.known ? incoming.known->uid : file.uid;
    if (uid.empty()) uid = freeUid(print);
    plan_.identities.push_back({current(uid, print, incoming.file), {}, NotFound, NotFound});
  }

  // A conflict: the card file's version keeps the identity and is written
  // over the directory's, which becomes an extra card with a vCard of its
  // own (both vCards keep what no card line holds of the directory's).
  void placeExtra(const Incoming& incoming) {
    const DirectoryCard& source = in_.files[incoming.file];
    const int madeBefore = fileLeftFor(source.record);
    if (madeBefore != NotFound) fileTaken_[madeBefore] = true;
    const RecordView wanted = madeBefore != NotFound ? RecordView(in_.files[madeBefore].record) : RecordView(source.record);
    const std::int32_t adopted = cardLeftFor(wanted);
    Record extra;
    if (adopted != NotFound) {
      cardTaken_[adopted] = true;
      const RecordView record = cardRecord(adopted);
      extra.assign(record.begin(), record.end());
    } else {
      std::optional<Record> record = placed(wanted, madeBefore == NotFound);
      if (!record) return leaveOut(incoming);
      extra = std::move(*record);
    }
    const CardPrint print = printOf(extra);
    if (madeBefore != NotFound) {
      plan_.identities.push_back({current(in_.files[madeBefore].uid, print, madeBefore), {}, NotFound, NotFound});
    } else {
      const std::string uid = freeUid(print);
      const int write = addWrite({freeFileName(uid), {}, uid, NotFound, extra, source.file, source.stamp});
      plan_.identities.push_back({KnownCard{uid, print, plan_.writes[write].file, {}, {}}, {}, write, NotFound});
    }
    rewriteFromCard(incoming.keptUid, incoming.keptCard, incoming.file, incoming.known);
    plan_.conflicts.push_back({std::string(trimmedEnd(cardfile::firstLine(cardRecord(incoming.keptCard), lineBytes_))),
                               std::string(trimmedEnd(cardfile::firstLine(extra, lineBytes_)))});
  }

  // ---- Cards new in the file ----

  void writeNewCard(std::int32_t card) {
    const std::string& uid = uids_[card];
    const int write = addWrite({freeFileName(uid), {}, uid, card, {}, {}, {}});
    plan_.identities.push_back({KnownCard{uid, in_.cards[card], plan_.writes[write].file, {}, {}}, {}, write, NotFound});
    ++plan_.toDirectory.added;
  }

  std::string freeUid(const CardPrint& print) {
    std::string uid;
    for (int occurrence = 0; !usedUids_.insert(uid = exchange::derivedUid(in_.cardFileBase, print.key, occurrence)).second;
         ++occurrence) {
    }
    return uid;
  }

  std::string freeFileName(const std::string& uid) const {
    std::string name = vcardFileName(uid);
    for (int number = 2; fileNames_.contains(name); ++number) name = uuidOf(uid) + "-" + std::to_string(number) + ".vcf";
    return name;
  }

  // ---- The end ----

  void finish() {
    std::sort(plan_.edits.begin(), plan_.edits.end(),
              [](const merge::CardEdit& a, const merge::CardEdit& b) { return a.card < b.card; });
    // New files first (see SyncPlan::writes), the identities following
    // their writes.
    std::vector<int> order(plan_.writes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_partition(order.begin(), order.end(), [&](int write) { return !plan_.writes[write].expected; });
    std::vector<int> placeOf(order.size());
    std::vector<VCardWrite> writes;
    for (std::size_t i = 0; i < order.size(); ++i) {
      placeOf[order[i]] = static_cast<int>(i);
      writes.push_back(std::move(plan_.writes[order[i]]));
    }
    plan_.writes = std::move(writes);
    for (PlannedIdentity& identity : plan_.identities) {
      if (identity.write != NotFound) identity.write = placeOf[identity.write];
    }
    refuseEmptying();
  }

  // As vdirsyncer does: a side that holds nothing any more does not empty
  // the other unless asked to.
  void refuseEmptying() {
    if (in_.forceDelete) return;
    if (in_.files.empty() && plan_.toCardFile.deleted > 0) {
      plan_.refusal = "the directory holds no vCard any more; sync --force-delete deletes the " +
                      std::to_string(plan_.toCardFile.deleted) + " cards it held from the card file";
    } else if (in_.cards.empty() && plan_.toDirectory.deleted > 0) {
      plan_.refusal = "the card file holds no card any more; sync --force-delete deletes its " +
                      std::to_string(plan_.toDirectory.deleted) + " vCards from the directory";
    }
  }

  const SyncInput& in_;
  const cardfile::CardOutline& outline_;
  const int lineBytes_;
  SyncPlan plan_;
  std::vector<int> knownOfCard_;
  std::vector<int> cardOfKnown_;
  std::vector<int> fileOfKnown_;
  std::vector<int> knownOfFile_;
  std::vector<bool> cardTaken_;
  std::vector<bool> fileTaken_;
  std::vector<std::string> uids_;
  std::unordered_set<std::string> usedUids_;
  std::unordered_set<std::string> fileNames_;
  KeyBook keys_;
  std::vector<Incoming> incoming_;
  std::unordered_map<Fingerprint, std::vector<std::int32_t>, FingerprintHash> markedCards_;
  std::unordered_map<Fingerprint, std::vector<std::int32_t>, FingerprintHash> cardsByRecord_;
};

}  // namespace

SyncPlan planSync(const SyncInput& input) { return Planner(input).run(); }

std::string vcardFileName(const std::string& uid) { return uuidOf(uid) + ".vcf"; }

}  // namespace cardsync
