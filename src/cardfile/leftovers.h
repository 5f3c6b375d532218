// Utility files that an ended run (killed, or cut off by a power failure)
// left beside a card file.
#pragma once

namespace cardfile {

// Removes, from the loaded card file's directory, the utility files that
// ended runs of this program left there, and only those: each must be
// named by such a run's record as the file it made (see
// platform/utility_files.h). Called when a session takes up a card file
// and before export and import use one.
void removeLeftUtilityFiles();

}  // namespace cardfile
