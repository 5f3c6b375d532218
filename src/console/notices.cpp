#include "console/notices.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/help.h"
#include "console/leaving.h"
#include "console/screen.h"
#include "console/screen_area.h"
#include "platform/host.h"
#include "platform/video.h"

namespace console {

void writeKeysLine(std::string_view text) {
  putText(MessageColumn, screen.keysRow, screen.scheme.keysFg, screen.scheme.keysBg, text);
}

void showNotice(int row, int foreground, int background, std::string_view text) {
  writeMessage(row, foreground, background, text);
  waitKey();
}

DoneNotice doneNotice;

void tellDone(std::string text) {
  doneNotice.text = std::move(text);
  doneNotice.shown = false;
}

void showDoneNotice() {
  DoneNotice& notice = doneNotice;
  notice.showable = true;
  if (notice.text.empty()) return;
  const std::string_view text = notice.text;
  writeMessage(screen.promptRow, screen.scheme.textFg, screen.scheme.textBg, text.substr(0, MessageWidth));
  if (text.size() > MessageWidth) {
    writeMessage(screen.messageRow, screen.scheme.textFg, screen.scheme.textBg, text.substr(MessageWidth));
  }
  notice.shown = true;
}

void clearDoneNotice() {
  doneNotice.showable = false;
  if (!doneNotice.shown) return;
  blankMessageRow(screen.promptRow);
  if (doneNotice.text.size() > MessageWidth) blankMessageRow(screen.messageRow);
  doneNotice = {};
}

std::string cardCountText(long count) { return std::to_string(count) + (count == 1 ? " card" : " cards"); }

namespace {

Answer readYesNo(HelpTopic helpTopic) {
  for (;;) {
    switch (waitAnswerKey()) {
      case Key::F1:
        showHelp(helpTopic);
        break;
      case Key::UpperY:
      case Key::LowerY:
        return Answer::Yes;
      case Key::UpperN:
      case Key::LowerN:
        return Answer::No;
      case Key::Esc:
        return Answer::Cancel;
      default:
        break;
    }
  }
}

}  // namespace

// The question stands on the message rows, which a terminal too small for
// the screen shows while the answer is awaited.
Answer waitForYesNo(HelpTopic helpTopic) {
  platform::video.questionRow = screen.promptRow;
  const Answer answer = readYesNo(helpTopic);
  platform::video.questionRow = platform::NoQuestionRow;
  return answer;
}

long readNumberField(int row, int firstColumn, int lastColumn) {
  const std::string field = ScreenArea::ofRow(row, firstColumn, lastColumn).text();
  std::size_t at = std::min(field.find_first_not_of(' '), field.size());
  bool negative = false;
  if (at < field.size() && (field[at] == '-' || field[at] == '+')) {
    negative = field[at] == '-';
    ++at;
  }
  // The value wraps around in 32 bits, so a caller that keeps only the low
  // bits of a long entry gets exactly those bits.
  std::uint32_t value = 0;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
    value = value * 10 + static_cast<std::uint32_t>(field[at] - '0');
  }
  const auto signedValue = static_cast<std::int32_t>(negative ? 0u - value : value);
  return signedValue;
}

std::string_view fatalMessage(int code) {
  switch (code) {
    case CannotOpenDataFile:
      return " Cannot open data file: Aborting program!          Press any key. ";
    case CannotOpenUtilityFile:
      return " Cannot open utility file: Aborting program!       Press any key. ";
    case CannotReadDataFile:
      return " Cannot read data file: Aborting program!          Press any key. ";
    case CannotWriteUtilityFile:
      return " Cannot write to utility file: Aborting program!   Press any key. ";
    case CannotWriteNewFile:
      return " Cannot write to the new file: Aborting program!   Press any key. ";
    case CannotReadInputFile:
      return " Cannot read input file: Aborting program!         Press any key. ";
    case CannotWriteOutputFile:
      return " Cannot write to output file: Aborting program!    Press any key. ";
    case InsufficientMemory:
      return " Insufficient memory: Aborting Program!            Press any key. ";
    default:
      return {};
  }
}

int fatalExitStatus(int code) {
  switch (code) {
    case CannotOpenDataFile:
    case CannotReadDataFile:
    case CannotReadInputFile:
      return platform::CannotRead;
    case InsufficientMemory:
      return platform::OutOfMemory;
    default:
      return platform::CannotWrite;
  }
}

namespace {

// " Cannot read data file: Aborting program!  ...  Press any key. " gives
// "Cannot read data file".
std::string fatalSummary(int code) {
  std::string_view message = fatalMessage(code);
  const std::size_t start = message.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  message.remove_prefix(start);
  return std::string(message.substr(0, message.find(':')));
}

}  // namespace

void fatalError(int code) {
  platform::closeWindowPage();  // the error shows on the screen
  hideCursor();
  blankMessageRow(screen.messageRow);
  blankMessageRow(screen.statusRow);
  writeKeysLine(EscQuitKeys);
  const std::string_view message = fatalMessage(code);
  if (!message.empty()) {
    putText(MessageColumn, screen.promptRow, screen.scheme.errorFg, screen.scheme.errorBg, message);
  }
  waitKey();
  leaveProgram(fatalExitStatus(code), fatalSummary(code));
}

}  // namespace console
