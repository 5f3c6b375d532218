// DOS names as text: upper case and the parts of a path.
#pragma once

#include <span>
#include <string>

namespace platform::dos {

// Upper case as DOS has it: a to z only, other bytes as they are.
char upperCaseLetter(char c);
void upperCaseLetters(std::span<char> text);
// A name in upper case as DOS writes it.
std::string upperCaseName(std::string name);

struct PathParts {
  std::string drive;      // "C:" or empty
  std::string directory;  // ends in a backslash, or empty
  std::string base;       // at most 8 characters
  std::string extension;  // at most 4 with its dot, or empty
};
PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& parts);

}  // namespace platform::dos
