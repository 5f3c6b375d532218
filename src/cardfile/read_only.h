// A card file its owner has made read-only is loaded for reading only:
// every command that would change it asks here first.
#pragma once

namespace cardfile {

// True when the loaded card file may not be changed, after the notice
// "<NAME> is read-only." on the prompt row has waited for a key; the
// cursor is where it was afterwards.
bool refusedAsReadOnly();

}  // namespace cardfile
