#include "output/writers.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/card_walk.h"
#include "cardfile/current_file.h"
#include "console/fatal_errors.h"
#include "console/keyboard.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/dos/replace.h"
#include "search/search.h"

namespace output {

using cardfile::cardFile;
using console::screen;
namespace dos = platform::dos;

namespace {

constexpr int FixedFieldWidth = 50;
constexpr int PathColumn = 34;
constexpr char FormFeed = '\f';
constexpr std::size_t WriteBufferBytes = 64 * 1024;

using Record = std::span<const std::uint8_t>;

int lineWidth() { return cardFile.outline.lineBytes - 1; }

// A stored line as text of the full line width: up to its NUL, blank-padded.
void appendLineText(std::string& out, Record record, int line) {
  const std::string_view stored = cardfile::storedLine(record, line, cardFile.outline.lineBytes);
  out += stored;
  out.append(static_cast<std::size_t>(lineWidth()) - stored.size(), ' ');
}

// The record as the new card file gets it: unselected lines blanked, then
// the lines placed by the line map.
std::vector<std::uint8_t> cardFileRecord(const OutputRequest& request, Record record) {
  const int lineBytes = cardFile.outline.lineBytes;
  std::vector<std::uint8_t> lines(record.begin(), record.end());
  for (int i = 0; request.selectLines && i < cardFile.outline.lineCount; ++i) {
    if (request.lineSelected[i]) continue;
    std::fill_n(lines.begin() + i * lineBytes, lineWidth(), ' ');
    lines[i * lineBytes + lineWidth()] = '\0';
  }
  if (!request.reorder) return lines;
  std::vector<std::uint8_t> placed(lines.size());
  for (int i = 0; i < cardFile.outline.lineCount; ++i) {
    std::copy_n(lines.begin() + request.lineMap[i] * lineBytes, lineBytes, placed.begin() + i * lineBytes);
  }
  return placed;
}

void appendCardNumberLine(std::string& out, const OutputRequest& request, int number) {
  out += request.includeLabels ? "Card Number   : " : "Card Number ";
  out += std::to_string(number);
  out += '\n';
}

void appendOutputLine(std::string& out, const OutputRequest& request, Record record, int cardLine) {
  if (request.layout == TextLayout::FixedField) {
    appendLineText(out, record, cardLine);
    out.append(static_cast<std::size_t>(FixedFieldWidth - lineWidth()), ' ');
    return;
  }
  if (request.includeLabels) {
    out += request.lineLabels[cardLine];
    out += " : ";
  }
  appendLineText(out, record, cardLine);
  out += '\n';
}

bool isOutputPosition(const OutputRequest& request, int position) {
  return !request.selectLines || request.lineSelected[position];
}

// One card in the text layouts, added to `block`; line selection picks
// output positions, after the line map.
void appendTextBlock(std::string& block, const OutputRequest& request, Record record, int number) {
  if (request.includeNumbers) appendCardNumberLine(block, request, number);
  for (int position = 0; position < cardFile.outline.lineCount; ++position) {
    if (isOutputPosition(request, position)) appendOutputLine(block, request, record, request.lineMap[position]);
  }
  block.append(static_cast<std::size_t>(request.blankLines), '\n');
}

// Fills each printed page with whole card blocks: after the last block
// that fits, the rest of the page is fed as empty lines. A block longer
// than a page, or one of no lines, fills nothing.
class PageFiller {
 public:
  explicit PageFiller(const OutputRequest& request)
      : cardLines_(blockLines(request)),
        usableLines_(cardLines_ > 0 ? request.linesPerPage / cardLines_ * cardLines_ : 0),
        pageFill_(request.linesPerPage - usableLines_) {}

  // The empty lines to write after one more card.
  int afterCard() {
    if (usableLines_ == 0) return 0;
    linesOnPage_ += cardLines_;
    if (linesOnPage_ != usableLines_) return 0;
    linesOnPage_ = 0;
    return pageFill_;
  }

 private:
  static int blockLines(const OutputRequest& request) {
    int lines = request.blankLines + (request.includeNumbers ? 1 : 0);
    for (int position = 0; position < cardFile.outline.lineCount; ++position) {
      if (isOutputPosition(request, position)) ++lines;
    }
    return lines;
  }

  int cardLines_;
  int usableLines_;
  int pageFill_;
  int linesOnPage_ = 0;
};

[[noreturn]] void cannotWrite() { console::fatalError(console::CannotWriteOutputFile); }

std::vector<std::uint8_t> readHeader() {
  std::vector<std::uint8_t> header(static_cast<std::size_t>(cardFile.firstCardOffset));
  const int size = static_cast<int>(header.size());
  if (!dos::seekTo(cardFile.handle, 0) || dos::readBytes(cardFile.handle, header.data(), size) != size) {
    console::fatalError(console::CannotReadDataFile);
  }
  return header;
}

// A file is created over nothing or over a file that opens and may be
// written, never over a read-only file, a directory or a device.
bool mayBeCreatedAnew(const std::string& path) {
  switch (dos::nameStatus(path)) {
    case dos::NameStatus::Missing:
      return true;
    case dos::NameStatus::Opens:
      return !dos::isReadOnly(path);
    case dos::NameStatus::CannotOpen:
    case dos::NameStatus::CannotCreate:
      break;
  }
  return false;
}

// The open target: a binary card file or a text stream (a file or the
// printer). Every failed write ends the program.
class Target {
 public:
  Target(const OutputRequest& request, std::unique_ptr<dos::TextStream> printer)
      : request_(request), text_(std::move(printer)), pages_(request) {}
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() {
    if (cardFile_ != 0) dos::closeFile(cardFile_);
  }

  // False when the file cannot be created; the printer is open already.
  // A file is written beside its name, as a utility file, and takes the
  // name only when it is complete, so an existing file is never left
  // half-written and a failed output leaves nothing behind.
  bool open() {
    if (request_.target != OutputTarget::ToPrinter && !mayBeCreatedAnew(request_.outputPath)) return false;
    if (request_.target == OutputTarget::ToCardFile) {
      const dos::NewUtilityFile file = dos::createUtilityFile(unfinishedName());
      cardFile_ = file.handle;
      unfinished_ = file.name;
      return cardFile_ != 0;
    }
    if (request_.target == OutputTarget::ToTextFile) {
      unfinished_ = unfinishedName();
      text_ = dos::createTextUtilityFile(unfinished_);
    }
    return text_ != nullptr;
  }

  void writeHeader(Record header) {
    if (request_.target == OutputTarget::ToCardFile) writeBytes(header);
  }

  std::int32_t cardsWritten() const { return cardsWritten_; }

  // Card `number`, as stored.
  void writeCard(Record card, std::int32_t number) {
    ++cardsWritten_;
    if (request_.target == OutputTarget::ToCardFile) {
      writeBytes(cardFileRecord(request_, card));
      return;
    }
    block_.clear();
    appendTextBlock(block_, request_, card, number);
    if (request_.target == OutputTarget::ToPrinter) block_.append(static_cast<std::size_t>(pages_.afterCard()), '\n');
    writeText(block_);
  }

  // Finishes the output; false when what was written did not all reach
  // the target. A stopped file never takes its name.
  bool close(bool stopped) {
    if (request_.target == OutputTarget::ToPrinter) writeText(std::string(1, FormFeed));
    if (cardFile_ != 0) return finishCardFile(stopped);
    if (request_.target == OutputTarget::ToTextFile) return finishTextFile(stopped);
    return text_->close();
  }

 private:
  // NAME.$$$ beside the output, asked for when the file is made.
  std::string unfinishedName() const { return dos::withExtension(request_.outputPath, ".$$$"); }

  // The cards still in the buffer are written even when the output was
  // stopped: a failed write is a failed output either way.
  bool finishCardFile(bool stopped) {
    const bool written = writePending();
    const bool flushed = dos::flushToDisk(cardFile_);
    dos::closeFile(cardFile_);
    cardFile_ = 0;
    return putInPlace({.stopped = stopped, .written = written, .onDisk = flushed});
  }

  // A text file is not flushed to disk: it is made from the card file and
  // can be made again, and taking its name only when complete already
  // keeps a failed or stopped output from leaving a partial file.
  bool finishTextFile(bool stopped) {
    const bool written = text_->close();
    text_.reset();
    return putInPlace({.stopped = stopped, .written = written, .onDisk = true});
  }

  // How a closed file ended: stopped by the user or not, all of it
  // written, and on the disk.
  struct Closed {
    bool stopped;
    bool written;
    bool onDisk;
  };

  // The closed file takes its name, or is deleted when stopped.
  bool putInPlace(const Closed& closed) {
    if (closed.stopped) {
      dos::deleteUtilityFile(unfinished_);
      return closed.written;
    }
    return closed.written && closed.onDisk && dos::replaceAtomically(unfinished_, request_.outputPath);
  }

  // Card-file bytes go out a buffer at a time.
  void writeBytes(Record bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() >= WriteBufferBytes && !writePending()) cannotWrite();
  }

  bool writePending() {
    const int size = static_cast<int>(pending_.size());
    const bool written = dos::writeBytes(cardFile_, pending_.data(), size) == size;
    pending_.clear();
    return written;
  }

  void writeText(const std::string& text) {
    if (!text.empty() && !text_->write(text)) cannotWrite();
  }

  const OutputRequest& request_;
  std::string unfinished_;  // the name the output is written under until complete
  dos::Handle cardFile_ = 0;
  std::vector<std::uint8_t> pending_;  // card-file bytes not written yet
  std::unique_ptr<dos::TextStream> text_;
  std::string block_;  // the text of one card
  PageFiller pages_;
  std::int32_t cardsWritten_ = 0;
};

// Every card in file order; true when Esc stopped the walk.
bool writeAllCards(Target& target) {
  cardfile::CardWalk walk;
  for (walk.toDirectionStart(); walk.atCard(); walk.step()) {
    if (console::pollKey() == console::Key::Esc) return true;
    target.writeCard(walk.card(), walk.cardNumber());
  }
  return false;
}

// Shown when the search finds no card at all; true when it was dismissed
// with Esc.
bool reportNothingFound() {
  const search::SearchSettings& settings = search::searchSettings;
  if (settings.matchWidth == 0) return false;
  console::writeMessage(screen.promptRow, console::Colour::Text,
                        settings.taggedOnly
                            ? "   Tagged card not found!                       Press any key.    "
                            : search::StringNotFoundNotice);
  console::blankMessageRow(screen.messageRow);
  return console::waitKey() == console::Key::Esc;
}

// The cards the search finds, in the order of the search; true when Esc
// stopped the walk.
bool writeFoundCards(Target& target) {
  cardfile::CardWalk walk = search::searchWalk();
  for (bool written = false;; written = true) {
    const search::Match match = search::findMatch(walk, written);
    if (match.lastKey == console::Key::Esc) return true;
    if (console::pollKey() == console::Key::Esc) return true;
    if (match.column < 0) return !written && reportNothingFound();
    target.writeCard(walk.card(), walk.cardNumber());
  }
}

void showWritingToFile(const std::string& path) {
  console::writeMessage(screen.promptRow, console::Colour::Status, "");
  console::putText(console::MessageColumn, screen.promptRow, console::Colour::Status, "Writing output to file: ");
  console::putText(PathColumn, screen.promptRow, console::Colour::Status, path);
}

}  // namespace

OutputResult writeOutput(const OutputRequest& request, std::unique_ptr<dos::TextStream> printer) {
  const bool toFile = request.target != OutputTarget::ToPrinter;
  Target target(request, std::move(printer));
  if (!target.open()) {
    console::showNotice(screen.promptRow, console::Colour::Text,
                        "   Cannot create output file!                    Press any key.   ");
    return {OutputOutcome::NotCreated};
  }
  if (toFile) showWritingToFile(request.outputPath);
  target.writeHeader(readHeader());
  const bool stopped = request.selectCards ? writeFoundCards(target) : writeAllCards(target);
  const bool written = target.close(stopped);
  if (stopped && toFile) dos::deleteFile(request.outputPath);
  if (!written) cannotWrite();
  return {stopped ? OutputOutcome::Stopped : OutputOutcome::Written, target.cardsWritten()};
}

}  // namespace output
