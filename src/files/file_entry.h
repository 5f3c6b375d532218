// Making a card file the current one: by name, by prompt or by creating it.
#pragma once

#include <string>

namespace files {

enum class EntryMode { Prompt, Load };

// The full DOS name of a typed name: upper case, drive and directory
// filled in, extension ".EDK".
std::string fullCardFileName(const std::string& typed);

// Names the backup (".BAK") and the utility file (".$$$") of the card
// file cardFile.fileName names.
void nameCompanionFiles();

// Loads the named file (Load) or asks for a name (Prompt); a name with
// nothing under it leads to the question whether to create the file. A
// name that is there but does not open, one that cannot be created and a
// file another session has loaded are refused with a notice, and the name
// is asked for again. On Esc the file that was loaded before is current
// again. Loading a file this session did not hold removes the utility
// files an ended session left beside it.
void enterFileName(EntryMode mode, const std::string& name);

}  // namespace files
