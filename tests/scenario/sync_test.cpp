// everdeck sync on a card file and a directory of vCards of the scenario's
// drive: a sync killed between any two of its steps leaves every file
// whole, and the next sync ends with each card once on each side; a sync
// with nothing to do changes no file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/subcommands.h"
#include "cardsync/card_sync.h"
#include "platform/dos/replace.h"
#include "platform/file_claim.h"
#include "support/card_files.h"
#include "support/child_process.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using support::CardLines;

// Runs the subcommand in this process and hands back its status and message. The names are fixed:
// "cards" stands for CARDS.EDK and "vdir" is a directory beside it; options such as --force-delete
// follow them.
app::CommandOutcome sync(const support::Scenario& s, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"sync", "cards", "vdir"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return app::runSubcommand(*app::findSubcommand(arguments), arguments, {s.directory(), ""});
}

// Binary mode keeps each \r\n as it stands, which the searches for whole vCard lines rely on. A
// file that cannot be opened reads as empty text.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is flushed and closed at the end of the statement, so the bytes are in the
// file before a sync reads it.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every file of the scenario with its bytes and its time of change.
std::map<std::string, std::string> snapshot(const support::Scenario& s) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(s.directory())) {
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    // The time in front of the bytes shows up a file rewritten with the same content. A directory
    // has its time alone, which changes when an entry in it is made, renamed or removed.
    files[entry.path().lexically_relative(s.directory()).string()] =
        std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
        (entry.is_regular_file() ? readText(entry.path()) : "");
  }
  return files;
}

// Reads the first line of each record straight from the card file, without the program. A
// multiset, so a card that a broken-off sync doubled is counted twice instead of vanishing into
// its twin.
std::multiset<std::string> cardNames(const support::Scenario& s) {
  const std::vector<std::uint8_t> bytes = s.readFile("CARDS.EDK");
  const cardfile::CardOutline outline = cardfile::defaultOutline();
  std::multiset<std::string> names;
  // Starts behind the header and takes whole records only; a shorter rest at the end is passed
  // over.
  for (std::size_t at = cardfile::headerSize(outline.recordSize); at + outline.recordSize <= bytes.size();
       at += outline.recordSize) {
    std::string line(bytes.begin() + at, bytes.begin() + at + outline.lineBytes - 1);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the name comes
    // out empty.
    names.insert(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return names;
}

std::vector<fs::path> vcards(const support::Scenario& s) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(s.directory() / "vdir")) {
    if (entry.path().extension() == ".vcf") files.push_back(entry.path());
  }
  return files;
}

fs::path vcardOf(const support::Scenario& s, const std::string& name) {
  for (const fs::path& file : vcards(s)) {
    // The \r\n ends the match at the full name: "Gus Gum" must not find the vCard of "Gus Gum, 2".
    if (readText(file).find("FN:" + name + "\r\n") != std::string::npos) return file;
  }
  ADD_FAILURE() << "no vCard of " << name;
  return {};
}

// Changes the first occurrence only. The text must be there: with npos as the position, replace
// throws std::out_of_range.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = readText(file);
  text.replace(text.find(from), from.size(), to);
  writeText(file, text);
}

// Every card gets the same second line, so the callers change a street through index 1 of a card,
// or by replacing "1 Main Street" in its vCard.
std::vector<CardLines> cardsWith(std::vector<std::string> names) {
  std::vector<CardLines> cards;
  for (const std::string& name : names) cards.push_back({name, "1 Main Street"});
  return cards;
}

// A card file synced once, then changed on both sides: a card changed,
// added and deleted in each, and one changed in both.
void prepare(const support::Scenario& s) {
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(),
                                                  cardsWith({"Ann Ash", "Bob Birch", "Cy Cedar", "Dee Dogwood",
                                                             "Gus Gum"})));
  // This sync sets the common state that the changes below are measured against. A failed ASSERT
  // leaves only this function; the calling test runs on.
  ASSERT_EQ(sync(s).status, 0);
  // The card file is written anew as a whole, so a deletion is a name left out. Dee is still
  // listed because she is deleted on the vCard side, further down.
  std::vector<CardLines> cards = cardsWith({"Ann Ash", "Cy Cedar", "Dee Dogwood", "Eve Elm", "Gus Gum"});
  cards[0][1] = "2 Main Street";                  // Ann changed, Bob deleted, Eve added
  cards[4][1] = "Gus's own street";              // Gus changed here
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cards));
  replaceIn(vcardOf(s, "Cy Cedar"), "1 Main Street", "3 Main Street");
  // The card file already has another street for Gus, so neither side can simply win: this is the
  // conflict that makes the next sync return 1.
  replaceIn(vcardOf(s, "Gus Gum"), "1 Main Street", "Gus's street from the phone");
  fs::remove(vcardOf(s, "Dee Dogwood"));
  writeText(s.directory() / "vdir" / "phone-1.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Fay Fir\r\nN:Fir;Fay;;;\r\n"
            "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\nBDAY:19800101\r\nEND:VCARD\r\n");
}

TEST(Sync, ASecondSyncChangesNoFile) {
  support::Scenario s;
  prepare(s);
  EXPECT_EQ(sync(s).status, 1);  // the conflict
  // Taken after the conflict was settled by keeping both versions as two cards, so the second sync
  // has nothing left to report and returns 0.
  const auto before = snapshot(s);
  EXPECT_EQ(sync(s).status, 0);
  EXPECT_EQ(snapshot(s), before);
}

TEST(Sync, AKilledSyncIsFinishedByTheNext) {
  std::multiset<std::string> expected;
  {
    support::Scenario s;
    // An undisturbed run gives the result that each killed run must reach in the end. Bob and Dee
    // are gone, Eve and Fay are added, and Gus is there twice because of the conflict.
    prepare(s);
    sync(s);
    expected = cardNames(s);
    EXPECT_EQ(expected, (std::multiset<std::string>{"Ann Ash", "Cy Cedar", "Eve Elm", "Fay Fir", "Gus Gum",
                                                    "Gus Gum, 2"}));
  }
  // Every step of the sync and of the card file's commit, in the order met;
  // a kill at step 0 never comes and counts them.
  const auto syncKilledAt = [](const support::Scenario& s, int killAt) {
    // The child takes the kill and the hooks set in it with it, so the sync that follows in the
    // test's own process runs without them. The report comes back only from a child that reached
    // its end.
    return support::inChild([&] {
      int reached = 0;
      const auto step = [&] {
        // Both hooks share this counter, which numbers the steps from 1 across the sync and the
        // commit. SIGKILL cannot be caught, so no destructor or handler tidies up after it.
        if (++reached == killAt) ::kill(::getpid(), SIGKILL);
      };
      cardsync::afterSyncStep = [&](cardsync::SyncStep) { step(); };
      platform::dos::afterReplaceStep = [&](platform::dos::ReplaceStep) { step(); };
      sync(s);
      return std::to_string(reached);
    });
  };
  int steps = 0;
  {
    support::Scenario s;
    prepare(s);
    steps = std::stoi(syncKilledAt(s, 0).report);
  }
  // Pins the count, so that a hook no longer called cannot quietly shorten the loop below. A step
  // added to the sync or to the commit has to be added here as well.
  ASSERT_EQ(steps, 11);  // 4 vCards, the directory, 4 steps of the commit, the card file, the identity file
  for (int killAt = 1; killAt <= steps; ++killAt) {
    support::Scenario s;
    prepare(s);
    // Makes sure the kill came; a sync that ran through would leave the next one nothing to
    // finish.
    ASSERT_TRUE(WIFSIGNALED(syncKilledAt(s, killAt).status)) << killAt;
    sync(s);
    EXPECT_EQ(cardNames(s), expected) << "killed at step " << killAt;
    EXPECT_EQ(vcards(s).size(), expected.size()) << "killed at step " << killAt;
    // Reaching the right cards is not enough: one more sync must find nothing to do, or the
    // identity file and the two sides would still disagree.
    const auto settled = snapshot(s);
    EXPECT_EQ(sync(s).status, 0) << "killed at step " << killAt;
    EXPECT_EQ(snapshot(s), settled) << "killed at step " << killAt;
  }
}

TEST(Sync, APhotoAndABirthdayFromThePhoneSurviveAnEdit) {
  support::Scenario s;
  prepare(s);
  sync(s);
  // All six cards the sync left must be listed, since one missing from the file would count as
  // deleted there.
  std::vector<CardLines> cards = cardsWith({"Ann Ash", "Cy Cedar", "Eve Elm", "Fay Fir", "Gus Gum", "Gus Gum, 2"});
  // Index 3 is Fay, whose vCard came from the phone; the checks below look at this edit alone.
  cards[3][1] = "4 Fir Lane";
  cards[2][1] = "3 Main Street";
  cards[4][1] = "Gus's own street";
  cards[5][1] = "Gus's street from the phone";
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cards));
  EXPECT_EQ(sync(s).status, 0);
  const std::string fay = readText(s.directory() / "vdir" / "phone-1.vcf");
  // The card file is where the edit was made, yet these lines must still stand in the vCard as the
  // phone wrote them, beside the new street.
  EXPECT_NE(fay.find("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRg==\r\n"), std::string::npos) << fay;
  EXPECT_NE(fay.find("BDAY:19800101\r\n"), std::string::npos) << fay;
  EXPECT_NE(fay.find("4 Fir Lane"), std::string::npos) << fay;
  EXPECT_NE(fay.find("UID:phone-1\r\n"), std::string::npos) << fay;
}

// What the sync wrote reads back as the card it was written from: an
// identity file lost is made again the same from the vCards.
TEST(Sync, ALostIdentityFileIsMadeAgainFromTheVCards) {
  support::Scenario s;
  std::vector<CardLines> cards = cardsWith({"Dr. Amelia Hartwell", "Jacobs & Partners Inc.", "Zo\x82 Young"});
  // The semicolon, the comma and the backslash have to be escaped in vCard text, and the empty
  // lines in the middle must keep their places, or the card would read back different from what
  // was written.
  cards[0] = {"Dr. Amelia Hartwell", "14 Larkspur Lane", "Bristol BS8 1QU", "", "", "", "0117 496 0021",
              "0117 496 0188", "Cardiologist; prefers calls after 4", "Lives by the zoo, near the park\\gate"};
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cards));
  ASSERT_EQ(sync(s).status, 0);
  const std::vector<std::uint8_t> identities = s.readFile("CARDS.UID");
  fs::remove(s.directory() / "CARDS.UID");
  // Taken once the identity file is gone, so it holds the card file and the vCards only; the new
  // identity file is taken out of the later snapshot before the two are compared.
  const auto vcardFiles = snapshot(s);
  EXPECT_EQ(sync(s).status, 0);
  EXPECT_EQ(s.readFile("CARDS.UID"), identities);
  std::map<std::string, std::string> after = snapshot(s);
  after.erase("CARDS.UID");
  std::map<std::string, std::string> before = vcardFiles;
  EXPECT_EQ(after, before);
}

TEST(Sync, RefusesACardFileInUseOrReadOnlyAndADirectoryThatEmptied) {
  support::Scenario s;
  // The helper always names "vdir", so this call is spelled out. It must fail without making a
  // card file, which does not exist yet.
  const std::vector<std::string> nowhere = {"sync", "cards", "no/such/vdir"};
  const app::CommandOutcome missing = app::runSubcommand(*app::findSubcommand(nowhere), nowhere, {s.directory(), ""});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.message, "cannot open no/such/vdir: No such file or directory");
  EXPECT_FALSE(s.fileExists("CARDS.EDK"));
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cardsWith({"Ann Ash"})));
  {
    // The claim lasts to the end of this block; the sync after it needs the file free again.
    const auto claim = s.claimFile("CARDS.EDK");
    const app::CommandOutcome outcome = sync(s);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.message, "C:\\CARDS.EDK is open in another Everdeck.");
  }
  ASSERT_EQ(sync(s).status, 0);
  // The list is complete before the first removal, so no directory is walked while its entries go.
  for (const fs::path& file : vcards(s)) fs::remove(file);
  const auto before = snapshot(s);
  const app::CommandOutcome emptied = sync(s);
  EXPECT_EQ(emptied.status, 1);
  // rfind from position 0 can match only at the start, so this checks how the message begins.
  EXPECT_EQ(emptied.message.rfind("the directory holds no vCard any more", 0), 0u) << emptied.message;
  EXPECT_EQ(snapshot(s), before);
  // With the option the empty directory is taken at its word, and the card is deleted from the
  // card file too.
  EXPECT_EQ(sync(s, {"--force-delete"}).status, 0);
  EXPECT_TRUE(cardNames(s).empty());
  fs::permissions(s.directory() / "CARDS.EDK", fs::perms::owner_write, fs::perm_options::remove);
  const app::CommandOutcome readOnly = sync(s);
  EXPECT_EQ(readOnly.status, 1);
  EXPECT_EQ(readOnly.message, "C:\\CARDS.EDK is read-only.");
}

}  // namespace
