#include "merge/three_way.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "cardfile/collation.h"
#include "cardfile/outline.h"
#include "platform/dos/names.h"

namespace merge {

namespace {

// What identifies a card between the versions: its sort keys as the file's
// comparison sees them (letters in either case alike), or, in a Basic file,
// its first line; all cards with a blank first line are alike.
std::string identityOf(const Record& record, const CardLayout& layout) {
  const std::string_view line = cardfile::firstLine(record, layout.lineBytes);
  if (layout.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic)) {
    return "l" + std::string(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  const std::optional<cardfile::SortKey> key = cardfile::buildSortKey(line, layout.fileType);
  if (!key) return "b";
  return "k" + platform::dos::upperCaseName(std::string(key->primary.view())) + '\0' +
         platform::dos::upperCaseName(std::string(key->secondary.view()));
}

// A card's place among the versions: its identity and which of the cards
// so identified it is.
using Slot = std::pair<std::string, int>;

struct Version {
  std::vector<Slot> slots;              // in file order
  std::map<Slot, const Record*> cards;  // by slot
};

Version versionOf(std::span<const Record> records, const CardLayout& layout) {
  Version version;
  std::map<std::string, int> seen;
  for (const Record& record : records) {
    std::string identity = identityOf(record, layout);
    const int occurrence = seen[identity]++;
    Slot slot{std::move(identity), occurrence};
    version.cards[slot] = &record;
    version.slots.push_back(std::move(slot));
  }
  return version;
}

const Record* cardAt(const Version& version, const Slot& slot) {
  const auto found = version.cards.find(slot);
  return found == version.cards.end() ? nullptr : found->second;
}

bool same(const Record* first, const Record* second) {
  if (first == nullptr || second == nullptr) return first == second;
  return *first == *second;
}

class Merger {
 public:
  Merger(const Version& base, const Version& current, const Version& other, const CardLayout& layout)
      : base_(base), current_(current), other_(other), layout_(layout) {}

  void mergeSlot(const Slot& slot) {
    const Record* b = cardAt(base_, slot);
    const Record* c = cardAt(current_, slot);
    const Record* o = cardAt(other_, slot);
    if (same(c, o) || same(b, o)) return keep(c);
    if (same(b, c)) return keep(o);
    keep(c);
    keep(o);
    const Record& named = c != nullptr ? *c : *o;
    const std::string_view line = cardfile::firstLine(named, layout_.lineBytes);
    result_.conflicts.emplace_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }

  ThreeWayResult result() && { return std::move(result_); }

 private:
  void keep(const Record* card) {
    if (card != nullptr) result_.cards.push_back(*card);
  }

  const Version& base_;
  const Version& current_;
  const Version& other_;
  const CardLayout& layout_;
  ThreeWayResult result_;
};

}  // namespace

ThreeWayResult mergeThreeWay(std::span<const Record> base, std::span<const Record> current,
                             std::span<const Record> other, const CardLayout& layout) {
  const Version baseVersion = versionOf(base, layout);
  const Version currentVersion = versionOf(current, layout);
  const Version otherVersion = versionOf(other, layout);
  Merger merger(baseVersion, currentVersion, otherVersion, layout);
  for (const Slot& slot : currentVersion.slots) merger.mergeSlot(slot);
  for (const Slot& slot : otherVersion.slots) {
    if (!cardAt(currentVersion, slot)) merger.mergeSlot(slot);
  }
  ThreeWayResult result = std::move(merger).result();
  // A merge sort: the file's comparison is not transitive for every mix of
  // bytes. Equal cards keep their order, the current version's first.
  if (layout.fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic)) {
    std::stable_sort(result.cards.begin(), result.cards.end(), [&](const Record& a, const Record& b) {
      return cardfile::compareCards(a, b, layout.lineBytes, layout.fileType) < 0;
    });
  }
  return result;
}

}  // namespace merge
