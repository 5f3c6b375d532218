// What the stages of a merge share (merge/dialog, merge/copy,
// merge/combine): the utility files beside the current file and the buffer
// their cards go through on the way, how a stage ended, and its words on
// the prompt rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "cardfile/commit.h"
#include "platform/dos.h"

namespace merge {

// How a stage of the merge ended.
enum class Outcome { Done, Stopped, AlignmentError };

// The two utility files beside the current file, named as they are made:
// "$SRTTMP$.$$$" and "$MRGTMP$.$$$", or other free names when another run
// or the user has those.
struct UtilityNames {
  std::string copy;   // the input's cards in the current layout, sorted in place
  std::string merge;  // the merged result
};

// Makes the utility file `wanted` beside the current file; its name goes
// to `name`.
platform::dos::Handle createBesideCurrentFile(const char* wanted, std::string& name);

// Every utility file of the merge starts with the current file's header.
void copyHeader(platform::dos::Handle from, platform::dos::Handle to);

// The cards written to a utility file of the merge collect in a buffer and
// go to the file a buffer at a time.
struct MergeBuffer {
  platform::dos::Handle file;
  std::unique_ptr<std::uint8_t[]> block;
  int capacity;  // cards
  int held = 0;
  std::int32_t added = 0;  // in all

  void add(std::span<const std::uint8_t> card);
  void flush();
};

MergeBuffer startMergeBuffer(platform::dos::Handle file, cardfile::TransferBlock block);

// The merge's words on the prompt rows: a question or notice, or progress.
void showText(int row, std::string_view text);
void showProgress(int row, std::string_view text);

bool isBasicFile();
int recordSize();
// Polls the keyboard: Esc stops a stage.
bool escPressed();

}  // namespace merge
