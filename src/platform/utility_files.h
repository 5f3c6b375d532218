// Utility files: what a run writes for its own use beside a card file
// (NAME.$$$, the merge's and the sort's files, an output not yet complete).
//
// Each one is the run's own: it is created exclusively, under the name
// asked for when that name is free and under a temporary name of the same
// directory ("TMPn.$$$") when it is not, so that no run ever opens, writes
// or removes a file another run (or the user) has under that name.
//
// Beside them the run keeps a record of its own, a hidden file
// ".everdeck-run.XXXXXXXXXXXX" in the same directory, which names each
// utility file with what identifies it (device, inode and birth time)
// before the file has its name, and which is locked for as long as the run
// lives. A later run removes a utility file only when a record proves that
// a run which has ended made it: the record is no longer locked, and the
// file under the recorded name is still the file it recorded. The record
// goes with the run's last utility file of its directory.
#pragma once

#include <string>

#include "platform/dos/files.h"

namespace platform::dos {

// A utility file made for writing and reading, and the name it was made
// under. A handle of 0 means that no file could be made.
struct NewUtilityFile {
  Handle handle = 0;
  std::string name;
};
NewUtilityFile createUtilityFile(const std::string& wanted);
// (createTextUtilityFile in dos/text.h makes one as a text stream.)

// Deletes the utility file under `name` when it is one this run made and
// still has there; anything else under the name stays. False when nothing
// was deleted.
bool deleteUtilityFile(const std::string& name);
// Puts the utility file `from` in the place of the utility file `to`, both
// this run's own, in one step: the name `to` never stands free for another
// run to take. False, and nothing changed, otherwise.
bool replaceUtilityFile(const std::string& from, const std::string& to);

// Deletes every utility file this run still has, and its records: the way
// out of a run that a fatal error ends.
void removeUtilityFiles();

// Removes, from the directory of the DOS name `besideName`, every utility
// file that a record proves an ended run of this program made, and the
// records of ended runs; nothing else is ever touched.
void removeFilesOfEndedRuns(const std::string& besideName);

}  // namespace platform::dos
