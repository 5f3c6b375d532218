// Directory listing, as DOS find first / find next gives it.
#pragma once

#include <string>
#include <vector>

namespace platform::dos {

// Find first / find next over the current directory of the current drive:
// the DOS names (their own or their aliases) of the regular files matching
// a pattern such as "*.EDK", in no particular order. Hidden files (a host
// name that starts with a dot) are passed over.
std::vector<std::string> findFiles(const std::string& pattern);

}  // namespace platform::dos
