// Text streams: a line feed written becomes CR LF; reading turns CR LF back
// into LF and stops at Ctrl-Z. The name "PRN" is the printer.
#pragma once

#include <memory>
#include <string>

namespace platform::dos {

class TextStream {
 public:
  virtual ~TextStream() = default;
  virtual bool write(const std::string& text) = 0;
  // Reads one line including its line feed (the last line may lack one);
  // false at the end of the file.
  virtual bool readLine(std::string& line) = 0;
  virtual bool close() = 0;
};
std::unique_ptr<TextStream> openTextWrite(const std::string& name);
std::unique_ptr<TextStream> openTextRead(const std::string& name);
// True when "PRN" has a command behind it (EVERDECK_PRINTER, or lpr).
bool printerIsSetUp();
// A new text file made as a utility file (see createUtilityFile in
// utility_files.h): `name` is the name asked for, and becomes the name the
// file was made under.
std::unique_ptr<TextStream> createTextUtilityFile(std::string& name);

}  // namespace platform::dos
