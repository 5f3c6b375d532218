#include "merge/merge.h"

namespace merge {

// Not built yet: nothing is merged.
void mergeFile() {}

}  // namespace merge
