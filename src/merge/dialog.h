// F4's questions, before anything is written: the input (a card file or a
// .PRN text file), for a card file of another outline whether to merge it
// all the same, for a text file its lines per record, and whether and how
// to re-order the lines.
#pragma once

#include <memory>
#include <string>

#include "cardfile/line_map.h"
#include "platform/dos.h"

namespace merge {

// The opened input: a card file (binary, read-only) or a text file.
struct InputFile {
  std::string path;
  platform::dos::Handle cardInput = 0;
  std::unique_ptr<platform::dos::TextStream> textInput;
  long linesPerRecord = 0;
  cardfile::LineMap lineMap = cardfile::identityLineMap();

  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { close(); }

  bool isOpen() const { return cardInput != 0 || textInput != nullptr; }
  void close() {
    if (cardInput != 0) platform::dos::closeFile(cardInput);
    cardInput = 0;
    textInput.reset();
  }
};

// Every question of the merge before any file is written; false when the
// merge is abandoned. The input is open afterwards.
bool chooseInput(InputFile& input);

}  // namespace merge
