#include "platform/utility_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

// A record is a text file: its title line, then one line for each change,
// "+ DEVICE INODE BORN NAME" when the file of that identity is about to
// have the name, "- DEVICE INODE BORN NAME" when it no longer has it as a
// utility file. Each line goes out in one write.
constexpr std::string_view RecordPrefix = ".everdeck-run.";
constexpr std::string_view RecordTitle = "everdeck utility files 1\n";
constexpr char Named = '+';
constexpr char Unnamed = '-';
// No record of this program comes near this size; a larger file is no
// record of its own.
constexpr off_t MaxRecordBytes = off_t{64} << 20;
// Names tried before a utility file is given up on: the one asked for,
// then temporary names.
constexpr int NameTries = 10000;
constexpr int RecordNameTries = 16;

// ---- Identities ----

// The regular file open as `fd`.
std::optional<FileIdentity> identityOf(int fd) {
  const auto facts = fileFactsAt(fd, "", AT_EMPTY_PATH, Links::NotFollowed);
  if (!facts || !facts->regular) return std::nullopt;
  return facts->identity;
}

// The regular file of this user under `name` of the directory `directory`
// (a descriptor, or AT_FDCWD for a full path); links are not followed.
std::optional<FileIdentity> ownFileAt(int directory, const char* name) {
  const auto facts = fileFactsAt(directory, name, 0, Links::NotFollowed);
  if (!facts || !facts->regular || facts->owner != geteuid()) return std::nullopt;
  return facts->identity;
}

std::optional<FileIdentity> ownFileAt(const fs::path& path) { return ownFileAt(AT_FDCWD, path.c_str()); }

// ---- Making a file that has its name only once it is known ----

// A new file in `directory` that has no name yet (see giveName); -1 where
// the file system cannot make one.
int unnamedFile(const fs::path& directory, mode_t mode) {
  return openRetrying(directory, O_TMPFILE | O_RDWR, mode);
}

// Links the unnamed file `fd` in under `path`; false, with errno EEXIST,
// when something has the name already.
bool giveName(int fd, const fs::path& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

int createExclusively(const fs::path& path, mode_t mode) {
  return openRetrying(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
}

// ---- The records ----

std::string randomHex() {
  // Without random bytes the process number still keeps two running
  // runs apart; a name taken is passed over either way.
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {
    const auto pid = static_cast<unsigned long>(getpid());
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(pid >> (8 * (i % 4)));
  }
  char text[2 * sizeof bytes + 1];
  for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  return text;
}

// A lock on the whole file for as long as the open file lives: it goes
// with the run, however the run ends.
bool lockWhileOpen(int fd) {
  struct flock lock{};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool startRecord(int fd) { return lockWhileOpen(fd) && writeAll(fd, RecordTitle.data(), RecordTitle.size()); }

// A new record in `directory`, locked and titled before any other run can
// find it under its name where the file system allows.
std::optional<RunRecord> makeRecord(const fs::path& directory) {
  for (int tries = 0; tries < RecordNameTries; ++tries) {
    const fs::path path = directory / (std::string(RecordPrefix) + randomHex());
    Descriptor unnamed(unnamedFile(directory, 0600));
    if (unnamed.get() >= 0) {
      if (!startRecord(unnamed.get())) return std::nullopt;
      if (giveName(unnamed.get(), path)) return RunRecord{directory, path, std::move(unnamed)};
      if (errno == EEXIST) continue;
    }
    Descriptor named(createExclusively(path, 0600));
    if (named.get() < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    if (startRecord(named.get())) return RunRecord{directory, path, std::move(named)};
    unlink(path.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

RunRecord* existingRecordIn(const fs::path& directory) {
  auto& records = dosState.runRecords;
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const RunRecord& record) { return record.directory == directory; });
  return found != records.end() ? &*found : nullptr;
}

// The run's record in `directory`, made when it has none there yet;
// nullptr when none can be made (the files then go unrecorded).
RunRecord* recordIn(const fs::path& directory) {
  if (RunRecord* record = existingRecordIn(directory)) return record;
  std::optional<RunRecord> made = makeRecord(directory);
  if (!made) return nullptr;
  dosState.runRecords.push_back(std::move(*made));
  return &dosState.runRecords.back();
}

void addLine(RunRecord* record, char change, const FileIdentity& identity, const fs::path& path) {
  if (record == nullptr || !record->writable) return;
  const std::string line = std::string(1, change) + ' ' + std::to_string(identity.device) + ' ' +
                           std::to_string(identity.inode) + ' ' + std::to_string(identity.bornNs) + ' ' +
                           path.filename().string() + '\n';
  if (!writeAll(record->file.get(), line.data(), line.size())) record->writable = false;
}

// A file about to have the name `path`, or no longer having it, in the
// record of the name's directory.
void recordNamed(const FileIdentity& identity, const fs::path& path) {
  addLine(recordIn(path.parent_path()), Named, identity, path);
}
void recordUnnamed(const FileIdentity& identity, const fs::path& path) {
  addLine(existingRecordIn(path.parent_path()), Unnamed, identity, path);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes the record's name when it still names the record.
void unlinkRecord(const RunRecord& record) {
  struct stat named;
  struct stat open;
  if (lstat(record.path.c_str(), &named) == 0 && fstat(record.file.get(), &open) == 0 && sameFile(named, open)) {
    unlink(record.path.c_str());
  }
}

// The record of a directory goes with the last utility file there.
void dropRecordIfUnused(const fs::path& directory) {
  const auto& notes = dosState.utilityFiles;
  if (std::any_of(notes.begin(), notes.end(),
                  [&](const UtilityNote& note) { return note.path.parent_path() == directory; })) {
    return;
  }
  auto& records = dosState.runRecords;
  std::erase_if(records, [&](const RunRecord& record) {
    if (record.directory != directory) return false;
    unlinkRecord(record);
    return true;
  });
}

// ---- The notes of this run ----

using NoteList = std::vector<UtilityNote>;

NoteList::iterator noteWithIdentity(const FileIdentity& identity) {
  auto& notes = dosState.utilityFiles;
  return std::find_if(notes.begin(), notes.end(), [&](const UtilityNote& note) { return note.identity == identity; });
}

// The note of the utility file under `path`, when it is still this run's.
NoteList::iterator noteAt(const fs::path& path) {
  const auto identity = ownFileAt(path);
  auto& notes = dosState.utilityFiles;
  if (!identity) return notes.end();
  const auto note = noteWithIdentity(*identity);
  return note != notes.end() && note->path == path ? note : notes.end();
}

void endNote(NoteList::iterator note) {
  const fs::path path = note->path;
  recordUnnamed(note->identity, path);
  dosState.utilityFiles.erase(note);
  dropRecordIfUnused(path.parent_path());
}

// Makes the new file `path` and notes it, recorded before it has the name
// (or, where the file system cannot make a file without a name, at once
// after). -1 with errno EEXIST when the name is taken.
int createNoted(const fs::path& path) {
  Descriptor unnamed(unnamedFile(path.parent_path(), 0666));
  if (const auto identity = unnamed.get() >= 0 ? identityOf(unnamed.get()) : std::nullopt) {
    recordNamed(*identity, path);
    if (giveName(unnamed.get(), path)) {
      dosState.utilityFiles.push_back({path, *identity});
      return unnamed.release();
    }
    const int error = errno;
    recordUnnamed(*identity, path);
    if (error == EEXIST) {
      errno = EEXIST;
      return -1;
    }
  }
  const int fd = createExclusively(path, 0666);
  if (fd < 0) return -1;
  const auto identity = identityOf(fd);
  if (!identity) {
    ::close(fd);
    unlink(path.c_str());
    errno = EIO;
    return -1;
  }
  recordNamed(*identity, path);
  dosState.utilityFiles.push_back({path, *identity});
  return fd;
}

// The next temporary name in the directory of `wanted`.
std::string alternativeTo(const std::string& wanted) {
  PathParts parts = splitPath(wanted);
  const PathParts temporary = splitPath(nextTemporaryName());
  parts.base = temporary.base;
  parts.extension = temporary.extension;
  return joinPath(parts);
}

// ---- Ended runs ----

using Entry = std::tuple<std::string, FileIdentity>;  // a name and the file under it

bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool readNumber(std::string_view text, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// One whole line of a record; false for anything that is not one.
bool parseLine(std::string_view line, char& change, Entry& entry) {
  std::string_view fields[5];
  for (int i = 0; i < 5; ++i) {
    const std::size_t space = i < 4 ? line.find(' ') : std::string_view::npos;
    if (i < 4 && space == std::string_view::npos) return false;
    fields[i] = line.substr(0, space);
    line.remove_prefix(i < 4 ? space + 1 : line.size());
  }
  std::uint64_t born = 0;
  FileIdentity& identity = std::get<1>(entry);
  if (fields[0].size() != 1 || (fields[0][0] != Named && fields[0][0] != Unnamed) ||
      !readNumber(fields[1], identity.device) || !readNumber(fields[2], identity.inode) ||
      !readNumber(fields[3], born) || !isPlainName(fields[4]) || fields[4].find(' ') != std::string_view::npos) {
    return false;
  }
  change = fields[0][0];
  identity.bornNs = static_cast<std::int64_t>(born);
  std::get<0>(entry) = std::string(fields[4]);
  return true;
}

// The files a record leaves named: each "+" line not undone by a "-" line.
// A line cut short (the last one, or one that a full disk stopped) is no
// line.
std::set<Entry> namedFiles(std::string_view text) {
  std::set<Entry> named;
  text.remove_prefix(RecordTitle.size());
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    char change = 0;
    Entry entry;
    if (!parseLine(text.substr(0, end), change, entry)) continue;
    if (change == Named) {
      named.insert(entry);
    } else {
      named.erase(entry);
    }
  }
  return named;
}

std::optional<std::string> readWhole(int fd, off_t size) {
  std::string text(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return std::nullopt;
    got += static_cast<std::size_t>(read);
  }
  return text;
}

// The record `name` of the directory `directory`, when it is a record of
// this user that no running run holds: its text, with the record locked
// (in `record`) so that no other run cleans up after it at the same time.
std::optional<std::string> endedRunsRecord(int directory, const char* name, Descriptor& record) {
  record = Descriptor(openat(directory, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat open;
  struct stat named;
  if (record.get() < 0 || fstat(record.get(), &open) != 0 || !S_ISREG(open.st_mode) || open.st_uid != geteuid() ||
      open.st_size > MaxRecordBytes || !lockWhileOpen(record.get())) {
    return std::nullopt;
  }
  // Locked, and still the file under the name (not removed meanwhile by
  // another run that cleaned up first).
  if (fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(open, named)) return std::nullopt;
  std::optional<std::string> text = readWhole(record.get(), open.st_size);
  if (!text || !text->starts_with(RecordTitle)) return std::nullopt;
  return text;
}

void removeAfterEndedRun(int directory, const char* recordName) {
  Descriptor record(-1);
  const std::optional<std::string> text = endedRunsRecord(directory, recordName, record);
  if (!text) return;
  for (const auto& [name, identity] : namedFiles(*text)) {
    if (ownFileAt(directory, name.c_str()) == identity) unlinkat(directory, name.c_str(), 0);
  }
  unlinkat(directory, recordName, 0);
}

std::vector<std::string> recordNamesIn(DIR* directory) {
  std::vector<std::string> names;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(RecordPrefix)) names.emplace_back(name);
  }
  return names;
}

}  // namespace

int createOwnUtilityFile(const std::string& wanted, std::string& chosen) {
  std::string name = wanted;
  std::optional<fs::path> path;
  for (int tries = 0; tries < NameTries && (path = hostPath(name)); ++tries, name = alternativeTo(wanted)) {
    const int fd = createNoted(*path);
    if (fd >= 0) {
      chosen = name;
      return fd;
    }
    if (errno != EEXIST) break;
  }
  if (path) dropRecordIfUnused(path->parent_path());
  return -1;
}

NewUtilityFile createUtilityFile(const std::string& wanted) {
  NewUtilityFile file;
  file.handle = addHandle(createOwnUtilityFile(wanted, file.name));
  return file;
}

void forgetUtilityFile(const fs::path& path) {
  const auto identity = ownFileAt(path);
  if (!identity) return;
  const auto note = noteWithIdentity(*identity);
  if (note != dosState.utilityFiles.end()) endNote(note);
}

bool deleteUtilityFile(const std::string& name) {
  const auto path = hostPath(name);
  if (!path) return false;
  const auto note = noteAt(*path);
  if (note == dosState.utilityFiles.end() || unlink(path->c_str()) != 0) return false;
  endNote(note);
  return true;
}

bool replaceUtilityFile(const std::string& from, const std::string& to) {
  const auto fromPath = hostPath(from);
  const auto toPath = hostPath(to);
  if (!fromPath || !toPath) return false;
  auto& notes = dosState.utilityFiles;
  const auto moved = noteAt(*fromPath);
  const auto replaced = noteAt(*toPath);
  if (moved == notes.end() || replaced == notes.end() || moved == replaced) return false;
  const FileIdentity movedIdentity = moved->identity;
  recordNamed(movedIdentity, *toPath);
  if (std::rename(fromPath->c_str(), toPath->c_str()) != 0) {
    recordUnnamed(movedIdentity, *toPath);
    return false;
  }
  recordUnnamed(movedIdentity, *fromPath);
  moved->path = *toPath;
  endNote(replaced);
  dropRecordIfUnused(fromPath->parent_path());
  return true;
}

void removeUtilityFiles() {
  for (const UtilityNote& note : dosState.utilityFiles) {
    if (ownFileAt(note.path) == note.identity) unlink(note.path.c_str());
  }
  dosState.utilityFiles.clear();
  for (const RunRecord& record : dosState.runRecords) unlinkRecord(record);
  dosState.runRecords.clear();
}

void removeFilesOfEndedRuns(const std::string& besideName) {
  const auto path = hostPath(besideName);
  DIR* directory = path ? opendir(path->parent_path().c_str()) : nullptr;
  if (directory == nullptr) return;
  for (const std::string& record : recordNamesIn(directory)) removeAfterEndedRun(dirfd(directory), record.c_str());
  closedir(directory);
}

}  // namespace platform::dos
