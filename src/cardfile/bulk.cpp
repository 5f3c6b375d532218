#include "cardfile/bulk.h"

namespace cardfile {

// Not built yet: the commands change nothing.
void deleteTaggedCards() {}
void goToCard() {}
bool deleteCurrentFile() { return false; }

}  // namespace cardfile
