#include "exchange/new_file.h"

#include <algorithm>
#include <numeric>

#include "cardfile/collation.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "cardfile/sort.h"
#include "console/fatal_errors.h"
#include "platform/dos.h"

namespace exchange {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

// The cards go out a megabyte at a time: the system takes a few large
// writes for a fraction of the cost of many of a DOS block each, and
// flushes their pages faster too.
constexpr std::size_t WriteSize = std::size_t{1} << 20;

void writeInBlocks(dos::Handle handle, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += WriteSize) {
    const std::size_t count = std::min(WriteSize, bytes.size() - at);
    cardfile::writeUtilityOrFail(handle, bytes.data() + at, static_cast<int>(count));
  }
}

bool isSorted(std::uint8_t fileType) { return fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic); }

// The cards the file keeps, in its order.
std::vector<int> cardOrder(const NewCards& cards, std::uint8_t fileType) {
  if (isSorted(fileType)) {
    const int lineBytes = cardFile.outline.lineBytes;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(lineBytes));
    std::vector<std::optional<cardfile::SortKey>> keys;
    keys.reserve(cards.count());
    for (std::size_t card = 0; card < cards.count(); ++card) {
      cards.firstLine(card, line.data());
      keys.push_back(cardfile::cardSortKey(line, lineBytes, fileType));
    }
    return cardfile::sortedKeyOrder(keys);
  }
  std::vector<int> order(cards.count());
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// The cards `order` names, in that order, made a write at a time.
void writeInOrder(dos::Handle handle, const NewCards& cards, const std::vector<int>& order) {
  const std::size_t size = cardFile.outline.recordSize;
  std::vector<std::uint8_t> block(WriteSize / size * size);
  std::size_t filled = 0;
  const auto writeBlock = [&] {
    cardfile::writeUtilityOrFail(handle, block.data(), static_cast<int>(filled));
    filled = 0;
  };
  for (const int card : order) {
    cards.record(static_cast<std::size_t>(card), block.data() + filled);
    filled += size;
    if (filled == block.size()) writeBlock();
  }
  if (filled > 0) writeBlock();
}

}  // namespace

std::int32_t createCardFile(const std::string& name, const cardfile::HeaderDesign& design, const NewCards& cards) {
  const std::vector<std::uint8_t> header = cardfile::buildHeader(design);
  cardfile::nameNewCardFile(name, header);
  const std::vector<int> order = cardOrder(cards, design.fileType);

  // A fatal error on the way removes the utility file with the others.
  const dos::NewUtilityFile utility = cardfile::createUtilityOrFail(cardFile.tempName);
  writeInBlocks(utility.handle, header);
  writeInOrder(utility.handle, cards, order);
  const bool flushed = dos::flushToDisk(utility.handle);
  platform::FileClaim claim = cardfile::claimNewVersion(utility.handle);
  dos::closeFile(utility.handle);
  if (!flushed) console::fatalError(console::CannotWriteUtilityFile);
  if (!dos::renameFile(utility.name, name)) console::fatalError(console::CannotWriteNewFile);
  cardfile::holdClaim(std::move(claim));
  return static_cast<std::int32_t>(order.size());
}

}  // namespace exchange
