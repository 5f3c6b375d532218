/*
 * Paints the status row from the current card file's name and type. Fields sit at fixed columns,
 * and each is written over what was there before.
 */
#include "app/status_line.h"

#include <string>

#include "cardfile/current_file.h"
#include "console/screen.h"

namespace app {

using console::putText;
using console::screen;

// Each text is 13 characters long, so a shorter type name wipes out a longer one. Any other type
// value shows as Basic.
void showFileType() {
  const char* text = "Type: Basic  ";
  switch (static_cast<cardfile::FileType>(cardfile::cardFile.outline.fileType)) {
    case cardfile::FileType::Subject:
      text = "Type: Subject";
      break;
    case cardfile::FileType::ModifiedSubject:
      text = "Type: M-Subj.";
      break;
    case cardfile::FileType::Name:
      text = "Type: Name   ";
      break;
    default:
      break;
  }
  putText(63, screen.statusRow, console::Colour::Status, text);
}

void showStatusLine(const char* cardLabel) {
  // Blanks columns 10 to 49 before the name goes in at 16, so a shorter name leaves no remains of
  // the last one.
  putText(10, screen.statusRow, console::Colour::Status, "File:" + std::string(35, ' '));
  putText(16, screen.statusRow, console::Colour::Status, cardfile::cardFile.fileName);
  putText(50, screen.statusRow, console::Colour::Status, cardLabel);
  showFileType();
}

}  // namespace app
