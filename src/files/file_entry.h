// Making a card file the current one: by name, by prompt or by creating it.
#pragma once

#include <optional>
#include <string>

#include "platform/file_claim.h"

namespace files {

struct FileEntryState {
  // This session's claim on the loaded card file: a second session cannot
  // load the file while it is held.
  std::optional<platform::FileClaim> claim;
};

extern FileEntryState fileEntry;

enum class EntryMode { Prompt, Load };

// The full DOS name of a typed name: upper case, drive and directory
// filled in, extension ".EDK".
std::string fullCardFileName(const std::string& typed);

// Names the backup (".BAK") and the utility file (".$$$") of the card
// file cardFile.fileName names.
void nameCompanionFiles();

// Loads the named file (Load) or asks for a name (Prompt); a name that does
// not open leads to the question whether to create the file, and a file
// another session has loaded is refused with a notice. On Esc the file
// that was loaded before is current again.
void enterFileName(EntryMode mode, const std::string& name);

}  // namespace files
