#include "cardfile/sort.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cardfile/card_walk.h"
#include "cardfile/collation.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "console/fatal_errors.h"
#include "platform/dos.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;
using console::KeyCode;
using Bytes = std::span<const std::uint8_t>;
using CardKey = std::optional<SortKey>;

// The runs one merge pass reads at once; more runs take further passes.
constexpr std::ptrdiff_t MergeWidth = 12;
// A run holds one block of cards when twelve such runs hold the whole
// input; a larger input takes runs of this many blocks, so that it makes
// fewer run files and passes.
constexpr int LargeRunBlocks = 16;

// The current file's layout, which the file being sorted shares.
struct Layout {
  std::int32_t header = cardFile.firstCardOffset;
  int recordSize = cardFile.outline.recordSize;
  int lineBytes = cardFile.outline.lineBytes;
  std::uint8_t fileType = cardFile.outline.fileType;
  int blockCards = dos::BlockSize / recordSize;  // R: what one block holds

  Bytes card(const std::uint8_t* records, int index) const {
    return {records + index * recordSize, static_cast<std::size_t>(recordSize)};
  }
  // A card's keys, built once for all the comparisons it takes part in.
  CardKey key(Bytes card) const { return cardSortKey(card, lineBytes, fileType); }
};

// Merges the sorted stretches [begin, middle) and [middle, end) of `from`
// (card indices) into the same places of `to`; of two equal cards the left
// one goes first.
void mergeStretches(const std::vector<CardKey>& keys, const std::vector<int>& from, std::vector<int>& to,
                    int begin, int middle, int end) {
  int left = begin;
  int right = middle;
  for (int slot = begin; slot < end; ++slot) {
    const bool takeLeft = right >= end || (left < middle && compareCardKeys(keys[from[left]], keys[from[right]]) <= 0);
    to[slot] = from[takeLeft ? left++ : right++];
  }
}

std::vector<CardKey> keysOf(const Layout& layout, const std::uint8_t* cards, int count) {
  std::vector<CardKey> keys(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) keys[i] = layout.key(layout.card(cards, i));
  return keys;
}

// Bottom-up merge sort of the cards with these keys; gives their indices
// in their order. The card order is not transitive for every byte mix
// (bytes above 127 wrap), so no sort that relies on a strict weak order may
// be used; a merge only ever asks about one pair at a time, and whatever
// the answers, the result holds every card once.
std::vector<int> sortedOrder(const std::vector<CardKey>& keys) {
  const int count = static_cast<int>(keys.size());
  std::vector<int> from(keys.size());
  std::iota(from.begin(), from.end(), 0);
  std::vector<int> to(from.size());
  for (int width = 1; width < count; width *= 2) {
    for (int begin = 0; begin < count; begin += 2 * width) {
      mergeStretches(keys, from, to, begin, std::min(begin + width, count), std::min(begin + 2 * width, count));
    }
    std::swap(from, to);
  }
  return from;
}

// The cards of `order` that stay, in that order: of each group of equal
// cards only the last. Stops when `stopped` says so before a card.
template <typename Stopped>
std::vector<int> lastOfEqualCards(const std::vector<CardKey>& keys, const std::vector<int>& order, Stopped stopped) {
  std::vector<int> kept;
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    if (stopped()) break;
    if (slot > 0 && compareCardKeys(keys[order[slot]], keys[order[slot - 1]]) == 0) kept.pop_back();
    kept.push_back(order[slot]);
  }
  return kept;
}

// `name` (no directory) in the drive and directory of `beside`.
std::string placedBeside(const dos::PathParts& beside, const std::string& name) {
  const dos::PathParts parts = dos::splitPath(name);
  return dos::joinPath({beside.drive, beside.directory, parts.base, parts.extension});
}

// A new run file beside the file being sorted, under a temporary name of
// the current directory's counter; a name taken there is passed over (the
// next one of the counter is tried), so that no run file touches a file
// another run or the user has.
dos::NewUtilityFile createRunFile(const dos::PathParts& beside) {
  return createUtilityOrFail(placedBeside(beside, dos::temporaryName()));
}

struct Run {
  std::string name;
  bool made = false;
  dos::Handle handle = 0;
  std::int32_t length = 0;
  std::int32_t position = 0;
  std::optional<RecordReader> cards;  // while a merge pass reads the run
  CardKey head;                       // the keys of the card at `position`

  bool exhausted() const { return position >= length; }
};

using RunList = std::list<Run>;  // in the order of the input they hold

class UtilitySort {
 public:
  explicit UtilitySort(const std::string& path) : path_(path), beside_(dos::splitPath(path)) {}

  int run() {
    input_ = openUtilityOrFail(path_);
    const std::int32_t length = dos::fileLength(input_);
    if (length < 0) console::fatalError(console::CannotReadDataFile);
    // A file shorter than its header holds no card; copying the header
    // then fails as a read of the file.
    const std::int32_t cardBytes = std::max<std::int32_t>(length - layout_.header, 0);
    const std::int32_t blockRunBytes = layout_.blockCards * layout_.recordSize;
    const int runBlocks = cardBytes <= MergeWidth * blockRunBytes ? 1 : LargeRunBlocks;
    runCards_ = layout_.blockCards * runBlocks;
    const std::int32_t runBytes = runCards_ * layout_.recordSize;
    runBlock_ = allocateTransferBlock(runBlocks);
    copyBlock_ = allocateTransferBlock(runBlocks);
    const std::int32_t fullRuns = cardBytes / runBytes;
    const int lastRunCards = cardBytes % runBytes / layout_.recordSize;
    const bool complete = writeRuns(fullRuns, lastRunCards) && mergeDownToOnePass() && mergeIntoOutput();
    finish(complete);
    return lastKey_;
  }

 private:
  // A new run, placed after `before` in the list; its file is made when
  // its cards are ready.
  Run& newRun(RunList::iterator before) { return *runs_.emplace(before); }

  void makeRunFile(Run& run) {
    const dos::NewUtilityFile file = createRunFile(beside_);
    run.name = file.name;
    run.handle = file.handle;
    run.made = true;
  }

  // Asks the keyboard once; true when the answer is Esc.
  bool escapePressed() {
    lastKey_ = console::pollKey();
    return lastKey_ == console::Key::Esc;
  }

  // The run pass: each memory-sized stretch of cards goes sorted into its
  // own run file. False after Esc.
  bool writeRuns(std::int32_t fullRuns, int lastRunCards) {
    if (!dos::seekTo(input_, layout_.header)) console::fatalError(console::CannotReadDataFile);
    for (std::int32_t i = 0; i < fullRuns; ++i) {
      if (!writeRun(newRun(runs_.end()), runCards_)) return false;
    }
    return lastRunCards == 0 || writeRun(newRun(runs_.end()), lastRunCards);
  }

  // Of each group of equal cards only the last in sorted order reaches the
  // run file. After Esc the cards copied so far are still written.
  bool writeRun(Run& run, int cards) {
    const std::uint8_t* read = runBlock_.get();
    readOrFail(input_, runBlock_.get(), cards * layout_.recordSize);
    const std::vector<CardKey> keys = keysOf(layout_, read, cards);
    makeRunFile(run);
    bool stopped = false;
    const std::vector<int> kept = lastOfEqualCards(keys, sortedOrder(keys), [&] {
      stopped = escapePressed();
      return stopped;
    });
    for (std::size_t slot = 0; slot < kept.size(); ++slot) {
      std::memcpy(copyBlock_.get() + slot * layout_.recordSize, layout_.card(read, kept[slot]).data(),
                  layout_.recordSize);
    }
    writeUtilityOrFail(run.handle, copyBlock_.get(), static_cast<int>(kept.size()) * layout_.recordSize);
    closeRun(run);
    return !stopped;
  }

  // Passes that merge each MergeWidth neighbouring runs into one, until
  // the last pass can take every run at once. Neighbours hold neighbouring
  // stretches of the input, so a later card still wins over an equal
  // earlier one. False after Esc.
  bool mergeDownToOnePass() {
    while (std::ssize(runs_) > MergeWidth) {
      for (auto first = runs_.begin(); first != runs_.end();) {
        const auto last = std::next(first, std::min(MergeWidth, std::distance(first, runs_.end())));
        if (!mergeNeighbours(first, last)) return false;
        first = last;
      }
    }
    return true;
  }

  // The runs [first, last) become one run in their place.
  bool mergeNeighbours(RunList::iterator first, RunList::iterator last) {
    if (std::next(first) == last) return true;
    Run& merged = newRun(first);
    makeRunFile(merged);
    const bool complete = mergeRuns(first, last, merged.handle);
    closeRun(merged);
    for (auto run = first; run != last;) {
      removeRun(*run);
      run = runs_.erase(run);
    }
    return complete;
  }

  // The last merge pass: the header, then every run merged card by card
  // into the output file. False after Esc.
  bool mergeIntoOutput() {
    const dos::NewUtilityFile output = createUtilityOrFail(placedBeside(beside_, SortOutputName));
    output_ = output.handle;
    outputName_ = output.name;
    copyHeaderOrFail(input_, output_);
    const bool complete = mergeRuns(runs_.begin(), runs_.end(), output_);
    dos::closeFile(output_);
    return complete;
  }

  // Merges the runs [first, last) card by card onto the end of `output`.
  // After Esc the cards still in the buffer are not written.
  bool mergeRuns(RunList::iterator first, RunList::iterator last, dos::Handle output) {
    merging_.clear();
    for (auto run = first; run != last; ++run) {
      openRun(*run);
      merging_.push_back(&*run);
    }
    bool complete = true;
    int buffered = 0;
    for (;;) {
      if (escapePressed()) {
        complete = false;
        break;
      }
      const int chosen = smallestHead();
      if (chosen < 0) break;
      takeSmallest(chosen, runBlock_.get() + buffered * layout_.recordSize);
      if (++buffered == runCards_) {
        writeUtilityOrFail(output, runBlock_.get(), buffered * layout_.recordSize);
        buffered = 0;
      }
    }
    if (complete) writeUtilityOrFail(output, runBlock_.get(), buffered * layout_.recordSize);
    for (Run* run : merging_) closeRun(*run);
    return complete;
  }

  void openRun(Run& run) {
    run.handle = openUtilityOrFail(run.name);
    run.length = dos::fileLength(run.handle);
    if (run.length < 0) console::fatalError(console::CannotReadDataFile);
    run.position = 0;
    run.cards.emplace(run.handle, RecordLayout{0, run.length, layout_.recordSize}, console::CannotReadDataFile);
    loadHead(run);
  }

  std::span<const std::uint8_t> cardAtPosition(Run& run) { return run.cards->recordAt(run.position); }

  void loadHead(Run& run) {
    if (!run.exhausted()) run.head = layout_.key(cardAtPosition(run));
  }

  // The first run taking part whose head is not greater than the head of
  // any later run taking part; -1 when every run is exhausted.
  int smallestHead() const {
    for (int i = 0; i < static_cast<int>(merging_.size()); ++i) {
      if (!merging_[i]->exhausted() && notGreaterThanLaterHeads(i)) return i;
    }
    return -1;
  }

  bool notGreaterThanLaterHeads(int index) const {
    for (int later = index + 1; later < static_cast<int>(merging_.size()); ++later) {
      if (!merging_[later]->exhausted() && compareCardKeys(merging_[index]->head, merging_[later]->head) > 0) {
        return false;
      }
    }
    return true;
  }

  // The chosen run and every later one whose head equals its head move on
  // by one card; the card of the latest of them goes into `slot`, so equal
  // cards of several runs become the one from the later part of the input.
  void takeSmallest(int chosen, std::uint8_t* slot) {
    const CardKey smallest = merging_[chosen]->head;
    for (int i = chosen; i < static_cast<int>(merging_.size()); ++i) {
      Run& run = *merging_[i];
      if (run.exhausted() || compareCardKeys(run.head, smallest) != 0) continue;
      std::memcpy(slot, cardAtPosition(run).data(), layout_.recordSize);
      run.position += layout_.recordSize;
      loadHead(run);
    }
  }

  void closeRun(Run& run) {
    run.cards.reset();
    if (run.handle != 0) dos::closeFile(run.handle);
    run.handle = 0;
  }

  void removeRun(Run& run) {
    closeRun(run);
    if (run.made) dos::deleteUtilityFile(run.name);
    run.made = false;
  }

  // Removes the run files and puts the output in the input's place, in one
  // step, so that the name never stands free for another run to take. When
  // a complete sort cannot take that place, the caller would go on with
  // the unsorted file, so the program ends as for a failed write instead.
  void finish(bool complete) {
    for (Run& run : runs_) removeRun(run);
    runBlock_.reset();
    copyBlock_.reset();
    dos::closeFile(input_);
    if (!outputName_.empty() && dos::replaceUtilityFile(outputName_, path_)) return;
    if (complete) console::fatalError(console::CannotWriteUtilityFile);
    if (!outputName_.empty()) dos::deleteUtilityFile(outputName_);
    dos::deleteUtilityFile(path_);
  }

  const std::string path_;
  const dos::PathParts beside_;  // where the run files go
  const Layout layout_;
  int runCards_ = 0;         // what a run and the output buffer hold
  TransferBlock runBlock_;   // a run's cards, then the output buffer of the merge passes
  TransferBlock copyBlock_;  // a run's cards sorted, without the dropped ones
  dos::Handle input_ = 0;
  dos::Handle output_ = 0;
  RunList runs_;
  std::vector<Run*> merging_;  // the runs of the merge going on
  std::string outputName_;  // once the output is made
  KeyCode lastKey_ = 0;
};

}  // namespace

int sortUtilityFile(const std::string& path) { return UtilitySort(path).run(); }

std::vector<int> sortedRecordOrder(std::span<const std::uint8_t> records) {
  const Layout layout;
  return sortedKeyOrder(keysOf(layout, records.data(), static_cast<int>(records.size() / layout.recordSize)));
}

std::vector<int> sortedKeyOrder(const std::vector<CardKey>& keys) {
  return lastOfEqualCards(keys, sortedOrder(keys), [] { return false; });
}

}  // namespace cardfile
