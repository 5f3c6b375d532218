/*
 * Gives the merge's stages their utility files and the buffer that fills them. A stage makes a
 * file in the current file's directory, copies the current file's header into it, then adds cards
 * through a MergeBuffer, which writes them a block at a time. Record size and file type are read
 * from the current file's outline, so it must be loaded first.
 */
#include "merge/stages.h"

#include <algorithm>

#include "cardfile/current_file.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace merge {

namespace dos = platform::dos;
using cardfile::cardFile;

namespace {

std::string besideCurrentFile(const char* name) {
  dos::PathParts parts = dos::splitPath(cardFile.fileName);
  const dos::PathParts named = dos::splitPath(name);
  parts.base = named.base;
  parts.extension = named.extension;
  return dos::joinPath(parts);
}

}  // namespace

dos::Handle createBesideCurrentFile(const char* wanted, std::string& name) {
  const dos::NewUtilityFile file = cardfile::createUtilityOrFail(besideCurrentFile(wanted));
  name = file.name;
  return file.handle;
}

void copyHeader(dos::Handle from, dos::Handle to) {
  cardfile::copyHeaderOrFail(from, to, console::CannotReadInputFile);
}

void MergeBuffer::add(std::span<const std::uint8_t> card) {
  // Copies recordSize() bytes whatever the span's length, so `card` must hold a whole record.
  // Flushing a full block at once leaves room for the next card.
  std::copy_n(card.data(), recordSize(), block.get() + static_cast<std::size_t>(held) * recordSize());
  ++added;
  if (++held == capacity) flush();
}

// A stage calls this after its last card too, since add() writes full blocks alone; `added` keeps
// its total.
void MergeBuffer::flush() {
  cardfile::writeUtilityOrFail(file, block.get(), held * recordSize());
  held = 0;
}

MergeBuffer startMergeBuffer(dos::Handle file, cardfile::TransferBlock block) {
  return {file, std::move(block), dos::BlockSize / recordSize()};
}

void showText(int row, std::string_view text) { console::writeMessage(row, console::Colour::Text, text); }

void showProgress(int row, std::string_view text) { console::writeMessage(row, console::Colour::Status, text); }

bool isBasicFile() {
  return cardFile.outline.fileType == static_cast<std::uint8_t>(cardfile::FileType::Basic);
}

int recordSize() { return cardFile.outline.recordSize; }

bool escPressed() { return console::pollKey() == console::Key::Esc; }

}  // namespace merge
