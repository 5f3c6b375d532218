// Making a card file the current one: by name, by prompt or by creating it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

enum class EntryMode { Prompt, Load };

// The full DOS name of the file a user names (typed, picked, or given on
// the command line). A DOS name is completed as always: upper case, the
// current drive and directory filled in, and `extension` in place of any
// typed one (KeepExtension keeps it). A name that is not a DOS name must
// name a host file, in the directory the rest of the name gives: exactly,
// or with `extension` added, or without regard to case; that file is
// reached under its alias, which keeps the file's own extension. A host
// name typed exactly as a file reached under an alias has (the second of
// two names that differ only in case) stands for that file. A name that
// names no host file is cut to 8.3 as DOS does, when nothing is under the
// cut name; nothing when something is: a new file always gets a DOS name,
// and a cut name never stands for a file that is there.
constexpr std::string_view KeepExtension = "";
std::optional<std::string> fullFileName(const std::string& given, std::string_view extension);
std::optional<std::string> fullCardFileName(const std::string& given);

// What a name entry says of a name fullFileName refused.
std::string notDosNameNotice(const std::string& given);

// Loads the named file (Load) or asks for a name (Prompt); a name with
// nothing under it leads to the question whether to create the file. A
// name that is there but does not open, one that cannot be created and a
// file another session has loaded are refused with a notice, and the name
// is asked for again. On Esc the file that was loaded before is current
// again. Loading a file this session did not hold removes the utility
// files an ended session left beside it.
void enterFileName(EntryMode mode, const std::string& name);

}  // namespace files
