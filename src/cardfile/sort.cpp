#include "cardfile/sort.h"

#include <algorithm>
#include <array>
#include <cstring>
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
#include "console/notices.h"
#include "platform/dos.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;
using console::KeyCode;
using Bytes = std::span<const std::uint8_t>;
using CardKey = std::optional<SortKey>;

constexpr int MaxRuns = 12;

// The current file's layout, which the file being sorted shares.
struct Layout {
  std::int32_t header = cardFile.firstCardOffset;
  int recordSize = cardFile.outline.recordSize;
  int lineBytes = cardFile.outline.lineBytes;
  std::uint8_t fileType = cardFile.outline.fileType;
  int runCards = dos::BlockSize / recordSize;  // R: what a run and the output buffer hold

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

// Bottom-up merge sort of `count` cards, using `scratch` (as large) to put
// them in their order; gives their keys in that order. The card order is
// not transitive for every byte mix (bytes above 127 wrap), so no sort that
// relies on a strict weak order may be used; a merge only ever asks about
// one pair at a time, and whatever the answers, the result holds every card
// once.
std::vector<CardKey> sortCards(const Layout& layout, std::uint8_t* cards, std::uint8_t* scratch, int count) {
  std::vector<CardKey> keys(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) keys[i] = layout.key(layout.card(cards, i));
  std::vector<int> from(static_cast<std::size_t>(count));
  std::iota(from.begin(), from.end(), 0);
  std::vector<int> to(from.size());
  for (int width = 1; width < count; width *= 2) {
    for (int begin = 0; begin < count; begin += 2 * width) {
      mergeStretches(keys, from, to, begin, std::min(begin + width, count), std::min(begin + 2 * width, count));
    }
    std::swap(from, to);
  }
  std::vector<CardKey> sortedKeys(keys.size());
  for (int slot = 0; slot < count; ++slot) {
    std::memcpy(scratch + slot * layout.recordSize, layout.card(cards, from[slot]).data(), layout.recordSize);
    sortedKeys[slot] = keys[from[slot]];
  }
  std::memcpy(cards, scratch, count * layout.recordSize);
  return sortedKeys;
}


bool fileExists(const std::string& name) {
  const dos::Handle handle = dos::openRead(name);
  if (handle != 0) dos::closeFile(handle);
  return handle != 0;
}

// `name` (no directory) in the drive and directory of `beside`.
std::string placedBeside(const dos::PathParts& beside, const std::string& name) {
  const dos::PathParts parts = dos::splitPath(name);
  return dos::joinPath({beside.drive, beside.directory, parts.base, parts.extension});
}

// A temporary name beside the file being sorted. The names come from the
// current directory's counter; one that is taken in the sorted file's
// directory is passed over too, so that no run file truncates a file there.
std::string runFileName(const dos::PathParts& beside) {
  for (;;) {
    std::string name = placedBeside(beside, dos::temporaryName());
    if (!fileExists(name)) return name;
  }
}

struct Run {
  std::string name;
  bool made = false;
  dos::Handle handle = 0;
  std::int32_t length = 0;
  std::int32_t position = 0;
  std::optional<RecordReader> cards;  // while the merge pass reads the run
  CardKey head;                       // the keys of the card at `position`

  bool exhausted() const { return position >= length; }
};

class UtilitySort {
 public:
  explicit UtilitySort(const std::string& path) : path_(path) {}

  int run() {
    runBlock_ = allocateTransferBlock();
    copyBlock_ = allocateTransferBlock();
    input_ = openUtilityOrFail(path_);
    makeRunNames();
    const std::int32_t length = dos::fileLength(input_);
    if (length < 0) console::fatalError(console::CannotReadDataFile);
    // A file shorter than its header holds no card; copying the header
    // then fails as a read of the file.
    const std::int32_t cardBytes = std::max<std::int32_t>(length - layout_.header, 0);
    const std::int32_t runBytes = layout_.runCards * layout_.recordSize;
    const std::int32_t fullRuns = cardBytes / runBytes;
    const std::int32_t remainder = cardBytes % runBytes;
    if (fullRuns > MaxRuns || (fullRuns == MaxRuns && remainder != 0)) {
      runBlock_.reset();
      copyBlock_.reset();
      dos::closeFile(input_);
      return SortTooManyCards;
    }
    const int lastRunCards = remainder / layout_.recordSize;
    const int runCount = fullRuns + (lastRunCards != 0 ? 1 : 0);
    const bool complete = writeRuns(fullRuns, lastRunCards) && mergeRuns(runCount);
    finish(complete);
    return lastKey_;
  }

 private:
  void makeRunNames() {
    const dos::PathParts beside = dos::splitPath(path_);
    for (Run& run : runs_) run.name = runFileName(beside);
    outputName_ = placedBeside(beside, SortOutputName);
  }

  // Asks the keyboard once; true when the answer is Esc.
  bool escapePressed() {
    lastKey_ = console::pollKey();
    return lastKey_ == console::Key::Esc;
  }

  // The run pass: each memory-sized stretch of cards goes sorted into its
  // own run file. False after Esc.
  bool writeRuns(int fullRuns, int lastRunCards) {
    if (!dos::seekTo(input_, layout_.header)) console::fatalError(console::CannotReadDataFile);
    for (int i = 0; i < fullRuns; ++i) {
      if (!writeRun(runs_[i], layout_.runCards)) return false;
    }
    return lastRunCards == 0 || writeRun(runs_[fullRuns], lastRunCards);
  }

  // Of each group of equal cards only the last in sorted order reaches the
  // run file. After Esc the cards copied so far are still written.
  bool writeRun(Run& run, int cards) {
    std::uint8_t* sorted = runBlock_.get();
    readOrFail(input_, sorted, cards * layout_.recordSize);
    const std::vector<CardKey> keys = sortCards(layout_, sorted, copyBlock_.get(), cards);
    run.handle = createUtilityOrFail(run.name);
    run.made = true;
    bool complete = true;
    int kept = 0;
    for (int i = 0; i < cards; ++i) {
      if (escapePressed()) {
        complete = false;
        break;
      }
      if (i > 0 && compareCardKeys(keys[i], keys[i - 1]) == 0) --kept;
      std::memcpy(copyBlock_.get() + kept * layout_.recordSize, layout_.card(sorted, i).data(),
                  layout_.recordSize);
      ++kept;
    }
    writeUtilityOrFail(run.handle, copyBlock_.get(), kept * layout_.recordSize);
    closeRun(run);
    return complete;
  }

  // The merge pass: the header, then the runs merged card by card into the
  // output file. False after Esc.
  bool mergeRuns(int runCount) {
    runCount_ = runCount;
    output_ = createUtilityOrFail(outputName_);
    copyHeaderOrFail(input_, output_);
    for (int i = 0; i < runCount_; ++i) openRun(runs_[i]);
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
      if (++buffered == layout_.runCards) {
        writeUtilityOrFail(output_, runBlock_.get(), buffered * layout_.recordSize);
        buffered = 0;
      }
    }
    if (complete) writeUtilityOrFail(output_, runBlock_.get(), buffered * layout_.recordSize);
    dos::closeFile(output_);
    return complete;
  }

  void openRun(Run& run) {
    run.handle = openUtilityOrFail(run.name);
    run.length = dos::fileLength(run.handle);
    if (run.length < 0) console::fatalError(console::CannotReadDataFile);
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
    for (int i = 0; i < runCount_; ++i) {
      if (!runs_[i].exhausted() && notGreaterThanLaterHeads(i)) return i;
    }
    return -1;
  }

  bool notGreaterThanLaterHeads(int index) const {
    for (int later = index + 1; later < runCount_; ++later) {
      if (!runs_[later].exhausted() && compareCardKeys(runs_[index].head, runs_[later].head) > 0) return false;
    }
    return true;
  }

  // The chosen run and every later one whose head equals its head move on
  // by one card; the card of the latest of them goes into `slot`, so equal
  // cards of several runs become the one from the later part of the input.
  void takeSmallest(int chosen, std::uint8_t* slot) {
    const CardKey smallest = runs_[chosen].head;
    for (int i = chosen; i < runCount_; ++i) {
      Run& run = runs_[i];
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

  // Removes the run files and puts the output in the input's place. When a
  // complete sort cannot take that place, the caller would go on with the
  // unsorted file, so the program ends as for a failed write instead.
  void finish(bool complete) {
    for (Run& run : runs_) {
      closeRun(run);
      if (run.made) dos::deleteFile(run.name);
    }
    runBlock_.reset();
    copyBlock_.reset();
    dos::closeFile(input_);
    dos::deleteFile(path_);
    if (!dos::renameFile(outputName_, path_) && complete) {
      console::fatalError(console::CannotWriteUtilityFile);
    }
  }

  const std::string path_;
  const Layout layout_;
  TransferBlock runBlock_;   // a run's cards, then the output buffer of the merge pass
  TransferBlock copyBlock_;  // a run's cards without the dropped ones; merge scratch
  dos::Handle input_ = 0;
  dos::Handle output_ = 0;
  std::array<Run, MaxRuns> runs_;
  int runCount_ = 0;
  std::string outputName_;
  KeyCode lastKey_ = 0;
};

}  // namespace

int sortUtilityFile(const std::string& path) { return UtilitySort(path).run(); }

}  // namespace cardfile
