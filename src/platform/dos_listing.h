// Directory listing, as DOS find first / find next gives it.
#pragma once

#include <string>
#include <vector>

namespace platform::dos {

// Find first / find next over the current directory of the current drive:
// the regular files matching a pattern such as "*.EDK" whose names are valid
// upper-case 8.3 DOS names, in no particular order.
std::vector<std::string> findFiles(const std::string& pattern);

}  // namespace platform::dos
