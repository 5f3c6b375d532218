#include "shell/dos_shell.h"

namespace shell {

// Not built yet: both commands do nothing.
void dosShell() {}
void printScreen() {}

}  // namespace shell
