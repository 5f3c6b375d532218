#include "cardfile/sort.h"

namespace cardfile {

// Not built yet: every file counts as too large to sort.
int sortUtilityFile(const std::string&) { return SortTooManyCards; }

}  // namespace cardfile
