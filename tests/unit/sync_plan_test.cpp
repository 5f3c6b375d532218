// The sync's plan, run again and again on a card file and a directory held
// in memory: changes cross in both directions, conflicts keep both
// versions, and a sync cut off after any of its steps is finished by the
// next one without a card lost or doubled.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cardfile/collation.h"
#include "cardfile/outline.h"
#include "cardsync/sync_plan.h"
#include "exchange/card_identity.h"

namespace {

using cardsync::SyncPlan;
using Record = std::vector<std::uint8_t>;

// The 21st byte is the NUL that ends each line.
constexpr int LineBytes = 21;  // 20 characters
constexpr int Lines = 2;

// Sets the fields that describe a record's layout and leaves the rest at their defaults. A record
// is 2 * 21 = 42 bytes.
cardfile::CardOutline outlineOf(cardfile::FileType type) {
  cardfile::CardOutline outline;
  outline.fileType = static_cast<std::uint8_t>(type);
  outline.lineCount = Lines;
  outline.lineBytes = LineBytes;
  outline.recordSize = Lines * LineBytes;
  return outline;
}

Record card(const std::string& name, const std::string& phone = "") {
  return cardfile::buildRecord(Lines, LineBytes, {name, phone});
}

// Records pad their lines with blanks, so these are cut off to compare with plain names. A line of
// blanks alone gives an empty string, because npos + 1 wraps to 0.
std::string firstLineOf(const Record& record) {
  std::string line(cardfile::firstLine(record, LineBytes));
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// A vCard file of the simulated directory: its UID and the card it makes.
struct File {
  std::string uid;
  Record record;
  // Takes a new value from the clock whenever the file is written or edited. An equal stamp is
  // what lets a sync pass over the file without reading it.
  platform::FileStamp stamp;
  // What a file's fingerprint is taken from: the UID counts as well as the record, so a change to
  // either shows.
  std::string text() const { return uid + "\n" + std::string(record.begin(), record.end()); }
};

// The steps of a sync that are carried out: the first `filesWritten`
// writes (all when negative), then the removals, the card file and the
// identity file as asked.
struct Steps {
  int filesWritten = -1;
  bool removals = true;
  bool cardFile = true;
  bool identityFile = true;
};

// One machine: a card file, its identity file and a directory.
class World : public cardsync::CardRecords {
 public:
  explicit World(cardfile::FileType type = cardfile::FileType::Subject) : outline(outlineOf(type)) {}

  // Hands the planner a view into cards, which holds only while cards is left alone. The sync
  // changes cards after planning and not before.
  std::span<const std::uint8_t> record(std::int32_t number) override { return cards[number]; }

  // Plans from the present state, then carries out the chosen steps in a fixed order: file writes,
  // removals, card file, identity file. Leaving steps out acts like a sync cut off at that point.
  // The plan is returned for its counts and conflicts.
  SyncPlan sync(Steps steps = {}) {
    cardsync::SyncInput input;
    input.outline = &outline;
    input.cardFileBase = "CARDS";
    // One print per card in card order, so an index in the plan is also an index into cards and a
    // number for record().
    for (const Record& record : cards) input.cards.push_back(exchange::cardPrint(record, outline));
    input.records = this;
    input.known = known;
    for (const auto& [name, file] : files) {
      cardsync::DirectoryCard& entry = input.files.emplace_back();
      entry.file = name;
      entry.stamp = file.stamp;
      // A file whose name and stamp match the identity file is listed but not read, so the planner
      // has to rely on what is known of it. Any other file is passed with its fingerprint, UID and
      // record.
      const auto was = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.file == name; });
      if (was != known.end() && was->stamp == file.stamp) continue;
      entry.read = true;
      entry.content = exchange::fingerprintOf(file.text());
      entry.uid = file.uid;
      entry.record = file.record;
    }
    SyncPlan plan = cardsync::planSync(input);
    // A refused plan is returned before any step, so the world stays as it was.
    if (plan.refusal) return plan;
    std::vector<bool> written(plan.writes.size(), false);
    for (std::size_t i = 0; i < plan.writes.size(); ++i) {
      if (steps.filesWritten >= 0 && static_cast<int>(i) >= steps.filesWritten) break;
      const cardsync::VCardWrite& write = plan.writes[i];
      // Where the plan expects an existing file, that file must still carry the stamp the plan was
      // made from.
      if (write.expected) {
        EXPECT_EQ(files.at(write.file).stamp, *write.expected);
      }
      File& file = files[write.file];
      // A write names a card by its old index or brings its own record. This has to come before
      // applyToCards, which removes and sorts cards and so makes the old indices point elsewhere.
      file = {write.uid, write.card >= 0 ? cards[write.card] : write.record, {++clock, 0, 0, 0}};
      writtenPrints[i] = exchange::fingerprintOf(file.text());
      written[i] = true;
    }
    if (steps.removals) {
      for (const cardsync::VCardRemoval& removal : plan.removals) files.erase(removal.file);
    }
    if (steps.cardFile) applyToCards(plan);
    if (steps.identityFile) {
      // The identity file is replaced as a whole, so an entry that the plan doesn't list is
      // forgotten.
      known.clear();
      for (const cardsync::PlannedIdentity& planned : plan.identities) {
        // The new identity counts only when the write and the removal it depends on were carried
        // out; an index below 0 means it depends on none. Otherwise the earlier identity stays,
        // and the next sync still sees the work as open.
        const bool done = (planned.write < 0 || written[planned.write]) && (planned.removal < 0 || steps.removals);
        const auto& chosen = done ? planned.after : planned.before;
        // No identity on the chosen side means that there is nothing to remember, so no entry is
        // kept.
        if (!chosen) continue;
        exchange::KnownCard entry = *chosen;
        // The fingerprint and stamp of a written file exist only after the write, so the plan
        // can't supply them and they are filled in here.
        if (done && planned.write >= 0) {
          entry.vcard = writtenPrints[planned.write];
          entry.stamp = files.at(entry.file).stamp;
        }
        known.push_back(entry);
      }
    }
    // The keys are indices into this plan's writes and mean nothing for the next plan.
    writtenPrints.clear();
    return plan;
  }

  // Someone changes the directory: a file's card, by its first line.
  void editFile(const std::string& first, const Record& record) {
    for (auto& [name, file] : files) {
      if (firstLineOf(file.record) == first) {
        file.record = record;
        // Without a new stamp the next sync would take the file for unchanged and never read it.
        // The UID stays, as it does when a device edits a card.
        file.stamp = {++clock, 0, 0, 0};
        return;
      }
    }
    ADD_FAILURE() << "no file of " << first;
  }
  // The file arrives with a name and UID of the caller's choice and has no entry in known, so the
  // sync meets it as new.
  void addFile(const std::string& name, const std::string& uid, const Record& record) {
    files[name] = {uid, record, {++clock, 0, 0, 0}};
  }
  void removeFile(const std::string& first) {
    std::erase_if(files, [&](const auto& entry) { return firstLineOf(entry.second.record) == first; });
  }
  // The editor: a save replaces the card of equal key or adds one in order.
  void editCard(const std::string& first, const Record& record) {
    // The old record goes and a new one comes without any mark that links them, so the planner has
    // to recognise the card from its contents.
    removeCard(first);
    addCard(record);
  }
  void addCard(const Record& record) {
    cards.push_back(record);
    sortCards();
  }
  void removeCard(const std::string& first) {
    std::erase_if(cards, [&](const Record& record) { return firstLineOf(record) == first; });
  }

  // A multiset, so a doubled card shows up as a difference where a set would hide it.
  std::multiset<std::string> cardNames() const {
    std::multiset<std::string> names;
    for (const Record& record : cards) names.insert(firstLineOf(record));
    return names;
  }
  std::multiset<std::string> fileNames() const {
    std::multiset<std::string> names;
    for (const auto& [name, file] : files) names.insert(firstLineOf(file.record));
    return names;
  }

  cardfile::CardOutline outline;
  std::vector<Record> cards;
  std::map<std::string, File> files;
  // The identity file's contents: what the last completed sync knew of each card and its file.
  std::vector<exchange::KnownCard> known;

 private:
  void applyToCards(const SyncPlan& plan) {
    std::vector<Record> kept;
    std::size_t edit = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // One pass over cards and edits together, which relies on the edits being in ascending card
      // order; an edit out of order would never be reached. An empty record deletes the card.
      if (edit < plan.edits.size() && plan.edits[edit].card == static_cast<std::int32_t>(i)) {
        if (!plan.edits[edit].record.empty()) kept.push_back(plan.edits[edit].record);
        ++edit;
        continue;
      }
      kept.push_back(cards[i]);
    }
    cards = kept;
    // The added records lie end to end in one run of bytes, recordSize bytes each.
    for (std::size_t at = 0; at < plan.added.size(); at += outline.recordSize) {
      cards.emplace_back(plan.added.begin() + at, plan.added.begin() + at + outline.recordSize);
    }
    sortCards();
  }
  void sortCards() {
    // Basic files keep the order in which cards were added; the other types are sorted by key, and
    // cards with equal keys stay in their order.
    if (outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic)) return;
    std::stable_sort(cards.begin(), cards.end(), [&](const Record& a, const Record& b) {
      return cardfile::compareCards(a, b, LineBytes, outline.fileType) < 0;
    });
  }

  std::map<std::size_t, exchange::Fingerprint> writtenPrints;
  // Only goes up, so no two writes or edits in one world share a stamp.
  std::int64_t clock = 0;
};

bool nothingToDo(const SyncPlan& plan) {
  return plan.writes.empty() && plan.removals.empty() && !plan.changesCardFile() && plan.conflicts.empty();
}

// One file per card (a card that took a number keeps its file's first
// line there), and nothing left to do.
void expectInStep(World& world) {
  EXPECT_EQ(world.cards.size(), world.files.size());
  EXPECT_EQ(world.known.size(), world.files.size());
  // The sync is carried out as well as planned, so the world has been synced once more when this
  // returns.
  EXPECT_TRUE(nothingToDo(world.sync())) << "a second sync still has work";
}

TEST(SyncPlan, FirstSyncWritesEveryCardAndASecondChangesNothing) {
  World world;
  for (const char* name : {"Ann", "Bob", "Cy"}) world.addCard(card(name));
  const SyncPlan first = world.sync();
  EXPECT_EQ(first.toDirectory.added, 3);
  EXPECT_EQ(world.files.size(), 3u);
  // Files the sync creates are named after their UID.
  for (const auto& [name, file] : world.files) EXPECT_EQ(name, cardsync::vcardFileName(file.uid));
  expectInStep(world);
}

TEST(SyncPlan, ChangesCrossInBothDirections) {
  World world;
  for (const char* name : {"Ann", "Bob", "Cy", "Dee"}) world.addCard(card(name));
  world.sync();
  const std::map<std::string, std::string> uidOfFile = [&] {
    std::map<std::string, std::string> uids;
    for (const auto& [name, file] : world.files) uids[name] = file.uid;
    return uids;
  }();
  // One change of each kind on each side: Ann is edited, Bob removed and Eve added among the
  // cards, while Cy is edited, Dee removed and Fay added in the directory. That is why each of the
  // six counts below is 1.
  world.editCard("Ann", card("Ann", "555"));
  world.removeCard("Bob");
  world.addCard(card("Eve"));
  world.editFile("Cy", card("Cy", "777"));
  world.removeFile("Dee");
  world.addFile("phone-made.vcf", "phone-1", card("Fay"));
  const SyncPlan plan = world.sync();
  EXPECT_EQ(plan.toDirectory.added, 1);
  EXPECT_EQ(plan.toDirectory.changed, 1);
  EXPECT_EQ(plan.toDirectory.deleted, 1);
  EXPECT_EQ(plan.toCardFile.added, 1);
  EXPECT_EQ(plan.toCardFile.changed, 1);
  EXPECT_EQ(plan.toCardFile.deleted, 1);
  EXPECT_EQ(world.cardNames(), (std::multiset<std::string>{"Ann", "Cy", "Eve", "Fay"}));
  expectInStep(world);
  // An edit keeps the card's file and UID.
  for (const auto& [name, file] : world.files) {
    if (firstLineOf(file.record) == "Ann") {
      EXPECT_EQ(uidOfFile.count(name), 1u);
      EXPECT_EQ(file.record, card("Ann", "555"));
    }
  }
  // A file made elsewhere keeps its name and isn't renamed after its UID.
  EXPECT_TRUE(world.files.contains("phone-made.vcf"));
}

TEST(SyncPlan, ACardRenamedWithItsOtherLinesKeepsItsFile) {
  World world;
  world.addCard(card("Jon Smith", "555"));
  world.sync();
  const std::string file = world.files.begin()->first;
  // Only the second line, "555", still links the new card to the old one. One change in the counts
  // shows that it was not taken for a deletion and an addition.
  world.editCard("Jon Smith", card("John Smith", "555"));
  const SyncPlan plan = world.sync();
  EXPECT_EQ(plan.toDirectory.changed, 1);
  ASSERT_EQ(world.files.size(), 1u);
  EXPECT_EQ(world.files.begin()->first, file);
  expectInStep(world);
}

TEST(SyncPlan, AConflictKeepsBothVersions) {
  World world;
  world.addCard(card("Ann", "111"));
  world.sync();
  world.editCard("Ann", card("Ann", "222"));
  world.editFile("Ann", card("Ann", "333"));
  const SyncPlan plan = world.sync();
  ASSERT_EQ(plan.conflicts.size(), 1u);
  EXPECT_EQ(plan.conflicts[0].kept, "Ann");
  EXPECT_EQ(plan.conflicts[0].extra, "Ann, 2");
  // The card file's version keeps the key, and the directory's version becomes a card of its own
  // with a number.
  EXPECT_EQ(world.cards, (std::vector<Record>{card("Ann", "222"), card("Ann, 2", "333")}));
  expectInStep(world);
}

TEST(SyncPlan, AChangeOutlivesADeletionOnTheOtherSide) {
  World world;
  world.addCard(card("Ann"));
  world.addCard(card("Bob"));
  world.sync();
  // Ann is deleted as a card and edited as a file, Bob the other way round. In both cases the
  // edited version comes back on the side that deleted it.
  world.removeCard("Ann");
  world.editFile("Ann", card("Ann", "phone"));
  world.editCard("Bob", card("Bob", "desk"));
  world.removeFile("Bob");
  world.sync();
  EXPECT_EQ(world.cards, (std::vector<Record>{card("Ann", "phone"), card("Bob", "desk")}));
  expectInStep(world);
}

TEST(SyncPlan, ACardThatTakesAKeyInUseGetsANumber) {
  World world;
  world.addCard(card("Ann", "desk"));
  world.sync();
  // Keys are compared without regard to case, so "ann" collides with "Ann", but the numbered card
  // keeps its own spelling.
  world.addFile("other.vcf", "other-ann", card("ann", "phone"));
  const SyncPlan plan = world.sync();
  EXPECT_EQ(plan.toCardFile.added, 1);
  EXPECT_EQ(world.cards, (std::vector<Record>{card("Ann", "desk"), card("ann, 2", "phone")}));
  expectInStep(world);
}

TEST(SyncPlan, AFullFirstLineIsCutForItsNumber) {
  World world;
  // The name fills all 20 characters. The suffix ", 2" needs three, so the name is cut to 17.
  world.addCard(card("Abcdefghijklmnopqrst"));
  world.sync();
  world.addFile("a.vcf", "a", card("Abcdefghijklmnopqrst", "other"));
  world.addFile("b.vcf", "b", card("Abcdefghijklmnopqrst", "third"));
  world.sync();
  EXPECT_EQ(world.cardNames(),
            (std::multiset<std::string>{"Abcdefghijklmnopqrst", "Abcdefghijklmnopq, 2", "Abcdefghijklmnopq, 3"}));
  expectInStep(world);
}

TEST(SyncPlan, BasicFilesKeepCardsOfOneFirstLine) {
  World world(cardfile::FileType::Basic);
  world.addCard(card("Ann", "1"));
  world.addCard(card("Ann", "2"));
  world.sync();
  EXPECT_EQ(world.files.size(), 2u);
  // In a basic file a first line may occur more than once, so the new card goes in without a
  // number.
  world.addFile("x.vcf", "x", card("Ann", "3"));
  world.sync();
  EXPECT_EQ(world.cardNames(), (std::multiset<std::string>{"Ann", "Ann", "Ann"}));
  expectInStep(world);
}

TEST(SyncPlan, AnEmptiedSideDoesNotEmptyTheOther) {
  World world;
  world.addCard(card("Ann"));
  world.sync();
  world.files.clear();
  // An empty directory beside known cards would otherwise read as a deletion of every card, so the
  // sync refuses and leaves the cards alone. The second half checks the same for an emptied card
  // file.
  EXPECT_TRUE(world.sync().refusal.has_value());
  EXPECT_EQ(world.cards.size(), 1u);
  World other;
  other.addCard(card("Ann"));
  other.sync();
  other.cards.clear();
  EXPECT_TRUE(other.sync().refusal.has_value());
  EXPECT_EQ(other.files.size(), 1u);
}

// Every kind of change at once, the sync cut off after each of its steps
// in turn; the next sync must end in step with nothing lost or doubled.
TEST(SyncPlan, ASyncCutOffAnywhereIsFinishedByTheNext) {
  // Builds the same starting point anew for each cut, so no cut sees the results of another.
  const auto prepared = [] {
    World world;
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Gus"}) world.addCard(card(name, "0"));
    world.sync();
    world.editCard("Ann", card("Ann", "e"));
    world.removeCard("Bob");
    world.addCard(card("Eve"));
    world.editFile("Cy", card("Cyrus", "v"));      // renamed and changed on the phone
    world.editFile("Dee", card("Dee", "v"));
    world.addFile("phone.vcf", "p-1", card("Gus", "phone"));  // a key in use
    world.editCard("Gus", card("Gus", "e"));
    world.editFile("Gus", card("Gus", "v"));                   // a conflict
    return world;
  };
  World whole = prepared();
  // The uncut run supplies the names that each cut must arrive at and the number of writes to cut
  // between.
  const SyncPlan plan = whole.sync();
  ASSERT_EQ(plan.conflicts.size(), 1u);
  const std::multiset<std::string> expected = whole.cardNames();
  // Three versions of Gus meet: the edited card, the edited file and the new file from the phone.
  // Each survives, two of them with a number.
  EXPECT_EQ(expected, (std::multiset<std::string>{"Ann", "Cyrus", "Dee", "Eve", "Gus", "Gus, 2", "Gus, 3"}));
  expectInStep(whole);

  std::vector<Steps> cuts;
  // Runs from no file written to all of them written, with none of the later steps done.
  for (int written = 0; written <= static_cast<int>(plan.writes.size()); ++written) {
    cuts.push_back({written, false, false, false});
  }
  // These two cuts fall after the removals and after the card file. No cut writes the identity
  // file, so the next sync finds changes already made that its identities know nothing of and must
  // not make them twice.
  cuts.push_back({-1, true, false, false});
  cuts.push_back({-1, true, true, false});
  for (const Steps& cut : cuts) {
    World world = prepared();
    world.sync(cut);
    // The sync that recovers, carried out in full.
    world.sync();
    EXPECT_EQ(world.cardNames(), expected) << "cut after " << cut.filesWritten << " files, card file "
                                           << cut.cardFile;
    expectInStep(world);
  }
}

}  // namespace
