// The current card file as the modules of cardfile/ change it. No other
// folder includes this: they read cardfile::cardFile and change it through
// the operations of cardfile/current_file.h.
#pragma once

#include "cardfile/current_file.h"

namespace cardfile {

extern CardFile ownedCardFile;

}  // namespace cardfile
