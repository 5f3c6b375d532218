// The file picker and the default directory.
#pragma once

#include <string>

#include "console/keyboard.h"

namespace files {

// Which files the picker lists.
enum class PickedFiles { CardFiles, CardAndTextFiles };

// Lists the card files (and, when asked, the text files) of the current
// directory on the message row, seven at a time, and lets the user choose
// one with the arrow keys. Enter puts the chosen name ("APPLE.EDK") into
// `name`; Esc leaves it unchanged. The selection starts on the first
// name, or on the first that `notPreselected` (given a name as Enter
// would give it) passes over, when there is one.
using NameTest = bool (*)(const std::string& name);
console::KeyCode pickFile(std::string& name, PickedFiles files, NameTest notPreselected = nullptr);

// F2 on the main screen: shows the current directory and changes it.
void changeDirectory();

}  // namespace files
