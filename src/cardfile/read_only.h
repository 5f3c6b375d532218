// A card file that may not be changed (made read-only by its owner, or in
// a directory that takes no new files) is loaded for reading only: every
// command that would change it asks here first.
#pragma once

namespace cardfile {

// True when the loaded card file may not be changed, after the notice
// "<NAME> is read-only." on the prompt row has waited for a key; the
// cursor is where it was afterwards.
bool refusedAsReadOnly();
// The notice alone, for a change the system refused all the same.
void showReadOnlyNotice();

}  // namespace cardfile
