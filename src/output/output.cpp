#include "output/output.h"

namespace output {

// Not built yet: nothing is written.
void outputCommand() {}

}  // namespace output
