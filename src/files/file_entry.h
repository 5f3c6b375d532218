// Making a card file the current one: by name, by prompt or by creating it.
#pragma once

#include <string>

namespace files {

enum class EntryMode { Prompt, Load };

// The full DOS name of a typed name: upper case, drive and directory
// filled in, extension ".EDK".
std::string fullCardFileName(const std::string& typed);

// Loads the named file (Load) or asks for a name (Prompt); a name that does
// not open leads to the question whether to create the file. On Esc the
// file that was loaded before is current again.
void enterFileName(EntryMode mode, const std::string& name);

}  // namespace files
