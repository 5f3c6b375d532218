// DOS names onto host paths: an existing entry is found without regard to
// case, and neither ".." nor a link can lead a name out of its drive.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::dos {

// The host path a DOS name stands for, whether or not the file exists; an
// existing entry is found without regard to case, a new one gets the name's
// own spelling. Empty when the drive is not mapped.
std::optional<std::filesystem::path> hostPath(const std::string& dosName);

}  // namespace platform::dos
