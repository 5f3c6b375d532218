#include "console/questions.h"

#include "console/help.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/video.h"

namespace console {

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

}  // namespace console
