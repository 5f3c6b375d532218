// The file picker over a directory of hostile entries: names that are long,
// hold odd bytes or are no 8.3 names, hundreds of them, directories and
// links named *.EDK, links that lead out of the drive. The picker is opened
// where a user opens it (an empty name at the start, F3, F4) and driven by
// random keys. Nothing crashes, nothing outside the drive changes, and
// every card file the run wrote holds whole records.
//
// Input: byte 0: how the picker is reached (bits 0-1, see Openings). Byte 1: the number of key
// bytes that follow (up to 48); each key byte names a key (low 4 bits).
// The rest: entries, each [kind][name length][name]: kind bits 0-2 choose
// an empty file, a card file, a directory, a link to a card file, a link to
// a directory, a dangling link, a link out of the drive, a file of the
// name's own bytes; kind bits 3-7 give 16 copies per step (each name with
// its number in front).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxKeys = 48;
constexpr std::size_t MaxEntries = 600;

const char* const KeyNames[16] = {"{Left}", "{Right}", "{Right}", "{Left}", "{Enter}", "{Esc}", "n", "y",
                                  "1",      "3",       "{F3}",    "{F4}",   "{PgDn}",  "{Home}", "x", "{Enter}"};

// An empty name at the start, after a name that is not there, at F3 and at
// F4 (where the text files are listed too).
const char* const Openings[4] = {"{Enter}", "missing{Enter}n{Enter}", "{F3}{Enter}", "{F4}{Enter}"};

// Linux takes every byte in a name but '/' and NUL.
std::string hostName(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '\\';
    if (c == '\0') c = '?';
  }
  return name;
}

class Directory {
 public:
  Directory(const fs::path& drive, const fs::path& outside) : drive_(drive), outside_(outside) {}

  void add(std::uint8_t kind, const std::string& name) {
    const fs::path path = drive_ / hostName(name);
    if (name.empty() || name.size() > 255 || fs::exists(fs::symlink_status(path))) return;
    std::error_code ignored;
    switch (kind & 7) {
      case 0: place(path, {}); break;
      case 1: place(path, support::cardFileBytes(support::defaultDesign(), {{"Adams"}, {"Baker"}})); break;
      case 2: fs::create_directory(path, ignored); break;
      case 3: fs::create_symlink("CARDS.EDK", path, ignored); break;
      case 4: fs::create_directory_symlink("SUB", path, ignored); break;
      case 5: fs::create_symlink("MISSING.EDK", path, ignored); break;
      case 6: fs::create_symlink(outside_ / "OUT.EDK", path, ignored); break;
      default: place(path, fuzz::Bytes(name.begin(), name.end())); break;
    }
  }

  const fuzz::PlacedFiles& placed() const { return placed_; }
  void place(const fs::path& path, const fuzz::Bytes& bytes) {
    fuzz::writeHostFile(path, bytes);
    placed_[path] = bytes;
  }

 private:
  fs::path drive_;
  fs::path outside_;
  fuzz::PlacedFiles placed_;
};

// Every entry of the input, up to MaxEntries; one cut off by the end of the
// input takes the bytes there are.
void addEntries(Directory& directory, const std::uint8_t* data, std::size_t size) {
  std::size_t entries = 0;
  for (std::size_t at = 0; at + 2 <= size && entries < MaxEntries;) {
    const std::uint8_t kind = data[at];
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::string name(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    const int copies = 1 + (kind >> 3) * 16;
    for (int copy = 0; copy < copies && entries < MaxEntries; ++copy, ++entries) {
      directory.add(kind, copies == 1 ? name : std::to_string(copy) + name);
    }
  }
}

std::string keyScript(const std::uint8_t* data, std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys += KeyNames[data[i] & 15];
  return keys;
}

fs::file_time_type modified(const fs::path& path) {
  std::error_code ignored;
  return fs::last_write_time(path, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int opening = data[0] & 3;
  const std::size_t keyCount = std::min<std::size_t>({data[1], MaxKeys, size - 2});
  support::Scenario s;
  const fs::path drive = s.directory() / "drive";
  const fs::path outside = s.directory() / "outside";
  fs::create_directories(drive / "SUB");
  fs::create_directories(outside);
  const fuzz::Bytes outsideCard = support::cardFileBytes(support::defaultDesign(), {{"Outside"}});
  fuzz::writeHostFile(outside / "OUT.EDK", outsideCard);

  Directory directory(drive, outside);
  const bool loaded = opening >= 2;
  if (loaded) directory.place(drive / "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), {{"Cole"}}));
  addEntries(directory, data + 2 + keyCount, size - 2 - keyCount);

  const std::vector<std::string> arguments = loaded ? std::vector<std::string>{"cards"} : std::vector<std::string>{};
  const std::string keys = Openings[opening] + keyScript(data + 2, keyCount);
  const fs::file_time_type outsideTime = modified(outside);
  s.call([&] { app::runProgram(arguments, {drive, ""}); }, keys);

  if (fuzz::readHostFile(outside / "OUT.EDK") != outsideCard || modified(outside) != outsideTime) std::abort();
  fuzz::checkWrittenCardFiles(drive, directory.placed());
  return 0;
}
