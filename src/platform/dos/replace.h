// Replacing a file with a new version so that its name never stands for a
// missing or half-written file, even when the program is killed or the
// machine loses power, while the old version stays under a backup name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform::dos {

// The points between the steps of replaceKeepingBackup, in their order.
enum class ReplaceStep { OldBackupDeleted, BackupKept, NewFileInPlace, DirectoryFlushed };

// For tests only: called after each step, so that a test can stop the
// program between any two of them. Empty in the program.
extern std::function<void(ReplaceStep)> afterReplaceStep;

// Puts `newFile`, already flushed to disk, in the place of `target` (DOS
// names on one drive): the old `backup` is deleted, `target` is kept under
// `backup` (a hard link; a flushed copy where the file system has no
// links), `newFile` is renamed over `target` in one atomic step, and the
// directory is flushed. Ends as "delete backup, rename target to backup,
// rename newFile to target" would. A backup that cannot be made is left
// out; an empty `backup` asks for none (the two backup steps are skipped,
// and the old version goes with the rename). False when `newFile` could
// not take `target`'s place; `target` then still holds its old version.
bool replaceKeepingBackup(const std::string& newFile, const std::string& target, const std::string& backup);

// Puts `newFile`, already flushed to disk, in the place of `target` in one
// atomic step and flushes the directory; no backup is kept. False when it
// could not; `target` then still holds its old version.
bool replaceAtomically(const std::string& newFile, const std::string& target);

// Copies `from` to the new file `to` (never over an existing one) and
// flushes it to disk; on failure `to` is removed again.
bool copyFlushed(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform::dos
