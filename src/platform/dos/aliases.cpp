// The DOS names of a host directory's entries. A host name that is an 8.3
// name is its own DOS name in upper case; every other entry is reached under
// an alias of the form DOS programs saw on long-name disks (CONTAC~1.EDK),
// numbered in the byte order of the host names. Every entry has one DOS name
// and no two entries share one, so a name never stands for another file.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

// The directory's entries but "." and "..", in byte order.
std::vector<std::string> hostNamesIn(const fs::path& directory) {
  std::vector<std::string> names;
  DIR* stream = opendir(directory.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  std::sort(names.begin(), names.end());
  return names;
}

class NameTable {
 public:
  bool named(const std::string& hostName) const { return dosNames_.contains(hostName); }
  bool taken(const std::string& dosName) const { return taken_.contains(dosName); }
  void give(const std::string& hostName, const std::string& dosName) {
    dosNames_[hostName] = dosName;
    taken_.insert(dosName);
  }
  const std::map<std::string, std::string>& dosNames() const { return dosNames_; }

 private:
  std::map<std::string, std::string> dosNames_;  // host name to DOS name
  std::set<std::string> taken_;
};

// The first alias of the name's basis that no entry has and that this
// session gave no other entry, even one that is gone.
std::string freeAlias(const std::string& hostName, const NameTable& table, const std::set<std::string>& givenBefore) {
  const AliasBasis basis = aliasBasis(hostName);
  for (int number = 1;; ++number) {
    const std::string alias = aliasName(basis, number);
    if (!table.taken(alias) && !givenBefore.contains(alias)) return alias;
  }
}

}  // namespace

std::vector<EntryName> directoryNames(const fs::path& directory) {
  struct stat info;
  if (stat(directory.c_str(), &info) != 0) return {};
  std::map<std::string, std::string>& given = dosState.givenNames[{info.st_dev, info.st_ino}];
  const std::vector<std::string> hostNames = hostNamesIn(directory);
  NameTable table;
  // A name given earlier in the session stays with its entry; then the
  // 8.3 names, the first of two that differ only in case taking the name;
  // then the aliases.
  for (const std::string& host : hostNames) {
    if (const auto earlier = given.find(host); earlier != given.end()) table.give(host, earlier->second);
  }
  for (const std::string& host : hostNames) {
    if (!table.named(host) && isDosName(host) && !table.taken(upperCaseName(host))) {
      table.give(host, upperCaseName(host));
    }
  }
  std::set<std::string> givenBefore;
  for (const auto& [host, dos] : given) givenBefore.insert(dos);
  for (const std::string& host : hostNames) {
    if (!table.named(host)) table.give(host, freeAlias(host, table, givenBefore));
  }
  // An entry that is gone keeps its name in the session's memory until
  // another entry has it.
  std::erase_if(given, [&](const auto& entry) { return !table.named(entry.first) && table.taken(entry.second); });
  for (const auto& [host, dos] : table.dosNames()) given[host] = dos;

  std::vector<EntryName> names;
  for (const auto& [host, dos] : table.dosNames()) names.push_back({host, dos, dos != upperCaseName(host)});
  return names;
}

std::optional<std::string> hostNameOf(const fs::path& directory, const std::string& dosName) {
  const std::string wanted = upperCaseName(dosName);
  for (const EntryName& entry : directoryNames(directory)) {
    if (entry.dosName == wanted) return entry.hostName;
  }
  return std::nullopt;
}

}  // namespace platform::dos
