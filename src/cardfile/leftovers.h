// Utility files that an ended session (killed, or cut off by a power
// failure) left beside a card file. They are removed when the card file is
// next loaded, but only those known to be the card file's own.
#pragma once

#include <string>

namespace cardfile {

// The merge's utility files, beside the loaded card file: the copy of the
// input ($SRTTMP$.$$$) and the merged result ($MRGTMP$.$$$).
std::string mergeCopyName();
std::string mergeResultName();

// Removes what an ended session left of the loaded card file's utility
// files; called by a session that has just claimed the file. A file is removed only when no
// running session holds it and it is a regular file of this user that
// holds what this program writes there: NAME.$$$, SORT_TMP.$$$ and the
// merge's files begin with the card file's header (or are a beginning of
// it); a sort's run file TMPn.$$$ holds whole records of the card's layout
// and was written after a merge copy file that is removed with it.
void removeLeftUtilityFiles();

}  // namespace cardfile
