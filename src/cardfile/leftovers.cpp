/*
 * Clears away ended runs' utility files, found from the current file's name.
 */
#include "cardfile/leftovers.h"

#include "cardfile/current_file.h"
#include "platform/dos.h"

namespace cardfile {

void removeLeftUtilityFiles() { platform::dos::removeFilesOfEndedRuns(cardFile.fileName); }

}  // namespace cardfile
