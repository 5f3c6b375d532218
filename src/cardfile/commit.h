// Putting a rewritten card file in place. Every change to a card file is
// written as a complete new file into the utility file (tempName), which
// then takes the card file's place; the old version becomes the backup.
#pragma once

#include "platform/dos.h"

namespace cardfile {

// Exchanges the utility file, open for writing as `utility`, for the card
// file: closes both, keeps the old card file as backupName and the new one
// as fileName, reopens fileName read-only and takes endOffset from its
// length. The utility file reaches the disk before anything is exchanged,
// so the card file always names a complete version.
void commitUtilityFile(platform::dos::Handle utility);

}  // namespace cardfile
