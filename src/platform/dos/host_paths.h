// DOS names onto host paths: an existing entry is found without regard to
// case, and neither ".." nor a link can lead a name out of its drive. A
// host entry whose name is not an 8.3 name (long, dotted, with characters
// DOS refuses, or the second of two names that differ only in case) is
// reached under an alias, CONTAC~1.EDK, ~2 for the next: numbered in the
// byte order of the host names, and kept by its entry for the session.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::dos {

// The host path a DOS name stands for, whether or not the file exists; an
// existing entry is found without regard to case, a new one gets the name's
// own spelling. Empty when the drive is not mapped.
std::optional<std::filesystem::path> hostPath(const std::string& dosName);

// Names as a user gives them ("contacts-home.edk", "cards/x.edk",
// "C:\INDEX\PHONE"): the last part is a file's name, the parts before it
// directories, relative to the current directory of the drive; a drive
// letter alone means its root.

// `given` with every directory part that the host names but DOS does not
// take (a long name) put as the directory's DOS name, in a full path;
// `given` itself when there is none. Nothing when a part that is not a DOS
// name names no host directory.
std::optional<std::string> withDosDirectories(const std::string& given);

enum class HostNameMatch { Exact, IgnoringCase };
struct HostFileName {
  std::string dosName;  // the full DOS name: "C:\CONTAC~1.EDK"
  bool alias;           // the host name is not the DOS name
};
// The file (any entry but a directory) that the last part of `given` names
// by its host name, exactly or without regard to case (the first such in
// byte order), in the directory the rest of `given` names.
std::optional<HostFileName> hostFileNamed(const std::string& given, HostNameMatch match);

}  // namespace platform::dos
