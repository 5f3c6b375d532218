// Alt-X: a command shell that comes back to the same screen.
#pragma once

namespace app {

void commandShell();

}  // namespace app
