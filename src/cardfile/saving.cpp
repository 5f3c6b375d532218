#include "cardfile/saving.h"

namespace cardfile {

// Saving and deleting arrive with the collation; until then they change nothing.
int saveCard() { return 0; }
int deleteCard() { return 0; }

}  // namespace cardfile
