#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern char** environ;

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr Handle FirstHandle = 5;  // 0 to 4 are the standard devices on DOS
constexpr std::size_t MaxDirectoryText = 65;  // "C:\..." as the callers read it
constexpr std::size_t StreamBufferSize = 4096;
constexpr char EndOfText = 0x1A;  // Ctrl-Z ends a text file in DOS text mode

struct DosState {
  std::array<std::optional<fs::path>, DriveCount> hostRoot{};
  // Each drive's current directory as DOS components, upper case.
  std::array<std::vector<std::string>, DriveCount> directory{};
  int drive = 2;
  std::vector<int> descriptors;  // index handle - FirstHandle; -1 when free
  unsigned temporaryCounter = 0;
};

DosState dos;

// ---------------------------------------------------------------------------
// Characters and names

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }


bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// The characters a DOS file name may hold besides its one dot. Blanks,
// control characters, wildcards, separators and bytes above 127 are left
// out, so every name the program can reach is also one the listing shows.
bool dosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// Brings one path component to its 8.3 form. DOS silently cuts a longer
// base name to 8 characters and an extension to 3 ("LONGFILENAME.EDKX" is
// "LONGFILE.EDK"), and so do we, for directories as well as files; a name
// that DOS would refuse (no base name, a second dot, a character outside
// the DOS set) gives nothing.
std::optional<std::string> shortComponent(const std::string& component) {
  const std::size_t dot = component.find('.');
  std::string base = component.substr(0, dot);
  std::string extension = dot == std::string::npos ? std::string() : component.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string::npos) return std::nullopt;
  for (char c : base + extension)
    if (!dosNameCharacter(c)) return std::nullopt;
  base.resize(std::min<std::size_t>(base.size(), 8));
  extension.resize(std::min<std::size_t>(extension.size(), 3));
  return extension.empty() ? base : base + "." + extension;
}

// A host name that DOS could show: a valid 8.3 name as it stands.
bool validShortName(const std::string& name) {
  const auto shortened = shortComponent(name);
  return shortened && *shortened == name;
}

bool mapped(int drive) { return drive >= 0 && drive < DriveCount && dos.hostRoot[drive].has_value(); }

// A DOS name taken apart: its drive and the components of its full path,
// with ".", ".." and repeated separators already applied. ".." is worked out
// on the text alone and stops at the root, so the components can only ever
// name something inside the drive's host directory.
struct DosPath {
  int drive = 0;
  std::vector<std::string> components;
};

std::optional<DosPath> parseName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  DosPath result;
  result.drive = dos.drive;
  std::string rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    const char letter = upper(name[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    result.drive = letter - 'A';
    rest = name.substr(2);
  }
  if (!mapped(result.drive)) return std::nullopt;
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty() || rest[0] != '\\') result.components = dos.directory[result.drive];
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    const std::string piece = rest.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!result.components.empty()) result.components.pop_back();
      continue;
    }
    const auto shortened = shortComponent(piece);
    if (!shortened) return std::nullopt;
    result.components.push_back(*shortened);
  }
  return result;
}

// The entry of `directory` whose name equals `name` without regard to case:
// the exact spelling if there is one, else the first in byte order, so the
// choice never depends on the order of the directory.
std::optional<std::string> findEntry(const fs::path& directory, const std::string& name) {
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(stream)) {
    const std::string candidate = entry->d_name;
    if (!sameIgnoringCase(candidate, name)) continue;
    if (candidate == name) {
      found = candidate;
      break;
    }
    if (!found || candidate < *found) found = candidate;
  }
  closedir(stream);
  return found;
}

// True when `path`, with every symbolic link in it followed, still lies in
// `root`: a link inside a drive can never lead a name out of it.
bool liesWithin(const fs::path& path, const fs::path& root) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(path, error);
  const fs::path realRoot = fs::weakly_canonical(root, error);
  if (error) return false;
  auto r = realRoot.begin();
  for (auto p = real.begin(); r != realRoot.end(); ++p, ++r) {
    if (p == real.end() || *p != *r) return r == realRoot.end() || r->empty();
  }
  return true;
}

// The host path of a parsed name; empty when links would take it outside
// its drive's directory.
std::optional<fs::path> hostPathOf(const DosPath& path) {
  const fs::path& root = *dos.hostRoot[path.drive];
  fs::path result = root;
  for (const std::string& component : path.components)
    result /= findEntry(result, component).value_or(component);
  if (!liesWithin(result, root)) return std::nullopt;
  return result;
}

std::optional<fs::path> resolve(const std::string& dosName) {
  const auto path = parseName(dosName);
  if (!path) return std::nullopt;
  return hostPathOf(*path);
}

bool entryExists(const fs::path& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool isRegularFile(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const fs::path& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---------------------------------------------------------------------------
// Host files

int openHost(const fs::path& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // Only regular files: a directory, a device or a pipe under a card-file
  // name is no file to DOS (and a pipe could block the program forever).
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int openForReading(const std::string& name) {
  const auto path = resolve(name);
  return path ? openHost(*path, O_RDONLY) : -1;
}

// Create or truncate; the case-insensitive lookup in `resolve` makes an
// existing "phone.edk" the file truncated for "PHONE.EDK".
int openForWriting(const std::string& name) {
  const auto path = resolve(name);
  return path ? openHost(*path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666) : -1;
}

bool writeAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, data, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Renames without replacing: the kernel checks and renames in one step where
// the file system can; otherwise a hard link (which also refuses an existing
// name) and the removal of the old name; on file systems that have neither,
// a plain rename after the check made by the caller.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return true;
    unlink(to.c_str());  // keep one name, the old one
    return false;
  }
  if (errno == EEXIST) return false;
  if (entryExists(to)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

int descriptorOf(Handle handle) {
  const int index = handle - FirstHandle;
  if (index < 0 || index >= static_cast<int>(dos.descriptors.size())) return -1;
  return dos.descriptors[index];
}

Handle addHandle(int fd) {
  if (fd < 0) return 0;
  auto slot = std::find(dos.descriptors.begin(), dos.descriptors.end(), -1);
  if (slot == dos.descriptors.end()) slot = dos.descriptors.insert(slot, -1);
  *slot = fd;
  return FirstHandle + static_cast<Handle>(slot - dos.descriptors.begin());
}

// ---------------------------------------------------------------------------
// Text streams

// Writes to a pipe with SIGPIPE blocked, so a printer command that stops
// reading makes the write fail instead of killing the program; a SIGPIPE
// raised by our own write is taken back before the mask is restored. The
// disposition is not changed, so commands started later get the default.
bool writeToPipe(int fd, const char* data, std::size_t count) {
  sigset_t pipeSignal, previous, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  const bool ok = writeAll(fd, data, count);
  if (!ok && errno == EPIPE && !alreadyPending) {
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

class TextWriter final : public TextStream {
 public:
  TextWriter(int fd, pid_t child) : fd_(fd), child_(child) {}
  ~TextWriter() override { close(); }

  bool write(const std::string& text) override {
    if (fd_ < 0) return false;
    for (char c : text) {
      if (c == '\n') buffer_ += '\r';
      buffer_ += c;
    }
    if (buffer_.size() >= StreamBufferSize) flush();
    return ok_;
  }

  bool readLine(std::string&) override { return false; }

  bool close() override {
    if (fd_ < 0) return ok_;
    flush();
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    if (child_ > 0) {
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child_, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok_ = false;
      child_ = -1;
    }
    return ok_;
  }

 private:
  void flush() {
    if (!ok_ || buffer_.empty()) {
      buffer_.clear();
      return;
    }
    ok_ = child_ > 0 ? writeToPipe(fd_, buffer_.data(), buffer_.size())
                     : writeAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  int fd_;
  pid_t child_;  // the printer command, or -1 for a file
  bool ok_ = true;
  std::string buffer_;
};

class TextReader final : public TextStream {
 public:
  explicit TextReader(int fd) : fd_(fd) {}
  ~TextReader() override { close(); }

  bool write(const std::string&) override { return false; }

  bool readLine(std::string& line) override {
    line.clear();
    int c;
    while ((c = next()) >= 0) {
      if (c == '\r' && peek() == '\n') c = next();
      line += static_cast<char>(c);
      if (c == '\n') return true;
    }
    return !line.empty();
  }

  bool close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return true;
  }

 private:
  int peek() {
    if (position_ == buffer_.size() && !fill()) return -1;
    const char c = buffer_[position_];
    if (c == EndOfText) {
      ended_ = true;
      return -1;
    }
    return static_cast<unsigned char>(c);
  }

  int next() {
    const int c = peek();
    if (c >= 0) ++position_;
    return c;
  }

  bool fill() {
    if (ended_ || fd_ < 0) return false;
    buffer_.resize(StreamBufferSize);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      ended_ = true;
      buffer_.clear();
      position_ = 0;
      return false;
    }
    buffer_.resize(static_cast<std::size_t>(got));
    position_ = 0;
    return true;
  }

  int fd_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

// `lpr` on the search path, or nothing.
std::optional<std::string> findLpr() {
  const char* searchPath = std::getenv("PATH");
  const std::string directories = searchPath != nullptr ? searchPath : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string directory = directories.substr(start, end - start);
    start = end + 1;
    if (directory.empty()) directory = ".";
    const std::string candidate = directory + "/lpr";
    if (isRegularFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// The printer: EVERDECK_PRINTER through /bin/sh, else lpr. The command reads
// the text on its standard input; its own output goes to /dev/null, since
// the terminal belongs to the program's screen.
std::unique_ptr<TextStream> openPrinter() {
  std::vector<std::string> arguments;
  const char* command = std::getenv("EVERDECK_PRINTER");
  if (command != nullptr && *command != '\0') {
    arguments = {"/bin/sh", "-c", command};
  } else if (const auto lpr = findLpr()) {
    arguments = {*lpr};
  } else {
    return nullptr;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_init(&attributes);
  sigset_t defaults, noMask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&noMask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noMask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    return nullptr;
  }
  return std::make_unique<TextWriter>(ends[1], child);
}

// ---------------------------------------------------------------------------
// Wildcards

// The 11-character form DOS compares: base padded to 8, extension to 3,
// a "*" filling the rest of its part with "?".
std::string patternForm(const std::string& pattern) {
  const std::size_t dot = pattern.find('.');
  const std::string parts[2] = {pattern.substr(0, dot),
                                dot == std::string::npos ? std::string() : pattern.substr(dot + 1)};
  std::string form;
  for (int part = 0; part < 2; ++part) {
    const std::size_t width = part == 0 ? 8 : 3;
    std::string field;
    for (char c : parts[part]) {
      if (field.size() == width) break;
      if (c == '*') {
        field.resize(width, '?');
        break;
      }
      field += upper(c);
    }
    field.resize(width, ' ');
    form += field;
  }
  return form;
}

bool matchesPattern(const std::string& name, const std::string& form) {
  const std::string nameForm = patternForm(name);
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i] != '?' && form[i] != nameForm[i]) return false;
  return true;
}

std::string directoryText(int drive) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":";
  if (dos.directory[drive].empty()) return text + "\\";
  for (const std::string& component : dos.directory[drive]) text += "\\" + component;
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------

void initDrives(const fs::path& driveCHostDirectory, const std::string& driveSetting) {
  for (int fd : dos.descriptors)
    if (fd >= 0) ::close(fd);
  dos = DosState{};
  const auto hostDirectory = [](const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
  };
  // Entries are "letter=absolute host path", separated by colons; anything
  // else is passed over. C: is always the directory the program runs in.
  std::size_t start = 0;
  while (start <= driveSetting.size()) {
    std::size_t end = driveSetting.find(':', start);
    if (end == std::string::npos) end = driveSetting.size();
    const std::string entry = driveSetting.substr(start, end - start);
    start = end + 1;
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') continue;
    const char letter = upper(entry[0]);
    if (letter < 'A' || letter > 'Z' || letter == 'C') continue;
    dos.hostRoot[letter - 'A'] = hostDirectory(entry.substr(2));
  }
  dos.hostRoot[2] = hostDirectory(driveCHostDirectory);
}

std::optional<fs::path> hostPath(const std::string& dosName) { return resolve(dosName); }

std::string upperCaseName(std::string name) {
  for (char& c : name) c = upper(c);
  return name;
}

Handle openRead(const std::string& name) { return addHandle(openForReading(name)); }

Handle createFile(const std::string& name) { return addHandle(openForWriting(name)); }

int readBytes(Handle handle, void* buffer, int count) {
  const int fd = descriptorOf(handle);
  if (fd < 0 || count < 0) return -1;
  auto* bytes = static_cast<char*>(buffer);
  int total = 0;
  while (total < count) {
    const ssize_t got = ::read(fd, bytes + total, static_cast<std::size_t>(count - total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    total += static_cast<int>(got);
  }
  return total;
}

int writeBytes(Handle handle, const void* buffer, int count) {
  const int fd = descriptorOf(handle);
  if (fd < 0 || count < 0) return -1;
  return writeAll(fd, static_cast<const char*>(buffer), static_cast<std::size_t>(count)) ? count : -1;
}

bool seekTo(Handle handle, std::int32_t offset) {
  const int fd = descriptorOf(handle);
  return fd >= 0 && offset >= 0 && lseek(fd, offset, SEEK_SET) == offset;
}

std::int32_t fileLength(Handle handle) {
  const int fd = descriptorOf(handle);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size > INT32_MAX) return -1;
  return static_cast<std::int32_t>(info.st_size);
}

bool flushToDisk(Handle handle) {
  const int fd = descriptorOf(handle);
  return fd >= 0 && fsync(fd) == 0;
}

void closeFile(Handle handle) {
  const int fd = descriptorOf(handle);
  if (fd < 0) return;
  ::close(fd);
  dos.descriptors[handle - FirstHandle] = -1;
}

bool deleteFile(const std::string& name) {
  const auto path = resolve(name);
  return path && isRegularFile(*path) && unlink(path->c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
  const auto source = parseName(from);
  const auto target = parseName(to);
  // As on DOS, a rename stays on its drive.
  if (!source || !target || source->drive != target->drive) return false;
  const auto sourcePath = hostPathOf(*source);
  const auto targetPath = hostPathOf(*target);
  if (!sourcePath || !targetPath || !entryExists(*sourcePath) || entryExists(*targetPath)) return false;
  return renameNoReplace(*sourcePath, *targetPath);
}

std::unique_ptr<TextStream> openTextWrite(const std::string& name) {
  if (sameIgnoringCase(name, "PRN")) return openPrinter();
  const int fd = openForWriting(name);
  if (fd < 0) return nullptr;
  return std::make_unique<TextWriter>(fd, -1);
}

std::unique_ptr<TextStream> openTextRead(const std::string& name) {
  const int fd = openForReading(name);
  if (fd < 0) return nullptr;
  return std::make_unique<TextReader>(fd);
}

std::vector<std::string> findFiles(const std::string& pattern) {
  // A pattern may carry a drive and directory of its own; the current
  // directory of the current drive otherwise.
  const std::size_t split = pattern.find_last_of("\\/:");
  const std::string where = split == std::string::npos ? std::string() : pattern.substr(0, split + 1);
  const std::string form = patternForm(split == std::string::npos ? pattern : pattern.substr(split + 1));
  const auto directory = parseName(where.empty() ? std::string(".") : where);
  const auto hostDirectory = directory ? hostPathOf(*directory) : std::nullopt;
  if (!hostDirectory) return {};

  std::vector<std::string> names;
  DIR* stream = opendir(hostDirectory->c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (!validShortName(name)) continue;  // also passes over "." and hidden files
    const std::string dosName = upperCaseName(name);
    if (!matchesPattern(dosName, form) || !isRegularFile(*hostDirectory / name)) continue;
    if (std::find(names.begin(), names.end(), dosName) == names.end()) names.push_back(dosName);
  }
  closedir(stream);
  return names;
}

int currentDrive() { return dos.drive; }

bool selectDrive(int drive) {
  if (!mapped(drive)) return false;
  dos.drive = drive;
  return true;
}

std::optional<std::string> currentDirectory() {
  if (!mapped(dos.drive)) return std::nullopt;
  return directoryText(dos.drive);
}

bool changeDirectory(const std::string& path) {
  auto target = parseName(path);
  const auto hostDirectory = target ? hostPathOf(*target) : std::nullopt;
  if (!hostDirectory || !isDirectory(*hostDirectory)) return false;
  for (std::string& component : target->components) component = upperCaseName(component);
  const auto previous = std::move(dos.directory[target->drive]);
  dos.directory[target->drive] = std::move(target->components);
  if (directoryText(target->drive).size() > MaxDirectoryText) {
    dos.directory[target->drive] = previous;
    return false;
  }
  return true;
}

PathParts splitPath(const std::string& path) {
  PathParts parts;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  const std::size_t slash = rest.find_last_of("\\/");
  if (slash != std::string::npos) {
    parts.directory = rest.substr(0, slash + 1);
    rest = rest.substr(slash + 1);
  }
  if (rest == "." || rest == "..") {
    parts.base = rest;
    return parts;
  }
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string::npos) {
    parts.extension = rest.substr(dot, 4);
    rest = rest.substr(0, dot);
  }
  parts.base = rest.substr(0, 8);
  return parts;
}

std::string joinPath(const PathParts& parts) {
  std::string path = parts.drive + parts.directory;
  if (!parts.directory.empty() && parts.directory.back() != '\\' && parts.directory.back() != '/')
    path += '\\';
  path += parts.base;
  if (!parts.extension.empty() && parts.extension[0] != '.') path += '.';
  return path + parts.extension;
}

std::string temporaryName() {
  for (;;) {
    const std::string name = "TMP" + std::to_string(++dos.temporaryCounter) + ".$$$";
    const auto path = resolve(name);
    if (!path || !entryExists(*path)) return name;
  }
}

std::unique_ptr<std::uint8_t[]> allocateBlock() {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[BlockSize]);
}

}  // namespace platform::dos
