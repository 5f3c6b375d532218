/*
 * Streams the records of the loaded card file through a format's writer into a C stream.
 * exportCards takes the layout from the loaded outline, builds the writer and gathers the UIDs;
 * writeCards then reads blocks of whole records, turns each line into UTF-8 and lets the writer
 * append to one buffer, which goes out in pieces. It all works on the global cardFile, so the
 * header must be loaded first.
 */
#include "exchange/export.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "console/fatal_errors.h"
#include "exchange/code_page.h"
#include "exchange/card_identity.h"
#include "exchange/csv_format.h"
#include "exchange/identity_file.h"
#include "exchange/json_format.h"
#include "exchange/text_format.h"
#include "exchange/vcard_format.h"
#include "platform/dos.h"

namespace exchange {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;

constexpr std::size_t FlushBytes = 1 << 16;

}  // namespace

std::unique_ptr<CardWriter> makeWriter(ExportFormat format, const ExportLayout& layout) {
  switch (format) {
    case ExportFormat::Text:
      return std::make_unique<TextWriter>(layout, TextShape::Blocks);
    case ExportFormat::Json:
      return std::make_unique<JsonWriter>(layout);
    case ExportFormat::VCard:
      return std::make_unique<VCardWriter>(layout);
    case ExportFormat::Csv:
      break;
  }
  // Csv leaves the switch by its break, so that every path returns a writer.
  return std::make_unique<CsvWriter>(layout);
}

ExportLayout loadedLayout() {
  const cardfile::CardOutline& outline = cardFile.outline;
  return {outline.fileType, cardColumns(outline, cardfile::loadedLabels())};
}

namespace {

// The text goes out in pieces of about FlushBytes; after a failed write
// nothing more is written.
class Output {
 public:
  // Fullness is tested only between cards, so the buffer can pass FlushBytes by one card's text;
  // the second half makes room for that without reallocating.
  explicit Output(std::FILE* file) : file_(file) { text.reserve(2 * FlushBytes); }
  void flushIfFull() {
    if (text.size() >= FlushBytes) flush();
  }
  bool flush() {
    // A failure sticks: the || then skips fwrite, while the text is still cleared so that it
    // cannot pile up.
    failed_ = failed_ || std::fwrite(text.data(), 1, text.size(), file_) != text.size();
    text.clear();
    return !failed_;
  }
  bool failed() const { return failed_; }
  std::string text;

 private:
  std::FILE* file_;
  bool failed_ = false;
};

// A vCard's UID: what the identity file knows of the card, or one made of
// the card itself. Other formats carry none.
std::vector<std::string> exportedUids(ExportFormat format) {
  if (format != ExportFormat::VCard) return {};
  return uidsOfCards(cardFile.fileName, currentFilePrints(), loadIdentityFile(cardFile.fileName).identities);
}

}  // namespace

std::optional<std::int32_t> writeCards(CardWriter& writer, std::FILE* out, const CardFilter& filter,
                                       std::span<const std::string> uids) {
  const cardfile::CardOutline& outline = cardFile.outline;
  const std::int32_t count = cardfile::cardCount();
  Output output(out);
  writer.begin(output.text);
  std::int32_t written = 0;

  const int recordSize = outline.recordSize;
  // Rounded down, so no record straddles two reads. Needs a record size from 1 to BlockSize.
  const int perBlock = dos::BlockSize / recordSize;
  cardfile::TransferBlock block = cardfile::allocateTransferBlock();
  std::vector<std::string> values(outline.lineCount);
  if (!dos::seekTo(cardFile.handle, cardFile.firstCardOffset)) console::fatalError(console::CannotReadDataFile);
  for (std::int32_t left = count; left > 0 && !output.failed();) {
    const int cards = left < perBlock ? static_cast<int>(left) : perBlock;
    cardfile::readOrFail(cardFile.handle, block.get(), cards * recordSize);
    for (int card = 0; card < cards; ++card) {
      const std::uint8_t* record = block.get() + card * recordSize;
      if (filter && !filter(std::span(record, static_cast<std::size_t>(recordSize)))) continue;
      for (int line = 0; line < outline.lineCount; ++line) {
        values[line].clear();
        appendAsUtf8(values[line], lineText(record + line * outline.lineBytes, outline.lineBytes));
      }
      // The card's place in the file, not among those written, so uids stay aligned when the
      // filter drops cards: count 10, left 4, card 1 gives 7.
      const auto number = static_cast<std::size_t>(count - left + card);
      writer.card(output.text, {values, lineText(record, outline.lineBytes), uids.empty() ? "" : uids[number], {}});
      ++written;
      output.flushIfFull();
    }
    left -= cards;
  }
  writer.end(output.text);
  // stdio may still hold bytes that fwrite accepted; a full disk can show only at fflush.
  if (!output.flush() || std::fflush(out) != 0) return std::nullopt;
  return written;
}

bool exportCards(ExportFormat format, std::FILE* out) {
  // A named local, because the writer refers to it until writeCards returns.
  const ExportLayout layout = loadedLayout();
  return writeCards(*makeWriter(format, layout), out, {}, exportedUids(format)).has_value();
}

std::string_view lineText(const std::uint8_t* line, int lineBytes) {
  // Leaves out the line's last byte, its NUL. The view points into the record: with lineBytes 6,
  // "Ann" and two blanks give "Ann".
  std::string_view text(reinterpret_cast<const char*>(line), static_cast<std::size_t>(lineBytes - 1));
  text = text.substr(0, text.find('\0'));
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace exchange
