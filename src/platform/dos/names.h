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
// A name that DOS takes as it stands: a base of 1 to 8 characters and an
// extension of up to 3, of the characters DOS allows, in either case.
bool isDosName(const std::string& name);

struct PathParts {
  std::string drive;      // "C:" or empty
  std::string directory;  // ends in a backslash, or empty
  std::string base;       // at most 8 characters
  std::string extension;  // at most 4 with its dot, or empty
};
PathParts splitPath(const std::string& path);
std::string joinPath(const PathParts& parts);
// `path` with its extension (".BAK", with its dot) in place of its own.
std::string withExtension(const std::string& path, const char* extension);

}  // namespace platform::dos
