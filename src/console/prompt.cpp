#include "console/prompt.h"

#include "console/notices.h"

#include <algorithm>

#include "cardfile/current_file.h"
#include "platform/video.h"

namespace console {

PromptState prompt;

namespace {

using cardform::editor;

cardfile::CardOutline& textColumns() { return cardfile::cardFile.outline; }

// One column after the row's last non-blank character in the field, but
// not beyond the right text column.
int columnAfterText(int row) {
  const int first = textColumns().leftColumn;
  const int last = textColumns().rightColumn;
  int column = last;
  while (column >= first && platform::charAt(column, row) == ' ') --column;
  return std::clamp(column + 1, first, std::max(first, last));
}

void placeCursor(int row, std::optional<int> preFilledLength) {
  const int column = preFilledLength ? textColumns().leftColumn + *preFilledLength : columnAfterText(row);
  setCursor(column, row);
}

}  // namespace

KeyCode promptInput(int helpTopic, std::optional<int> preFilledLength) {
  const cardform::EditorState saved = editor;
  const int row = getCursor().row;
  editor.insertMode = prompt.insertMode;
  editor.subTop = editor.subBottom = static_cast<std::int16_t>(row);
  if (!editor.returnOnExtendedKey) placeCursor(row, preFilledLength);
  editor.promptMode = true;

  const KeyCode key = cardform::runEditor(helpTopic);

  prompt.endCursor = getCursor();
  prompt.insertMode = editor.insertMode;
  editor.insertMode = saved.insertMode;
  editor.subTop = saved.subTop;
  editor.subBottom = saved.subBottom;
  editor.promptMode = saved.promptMode;
  return key;
}

// A field that ends at the card's right text column still keeps a few
// columns of its own when a narrow card ends left of it, so it can always
// take an answer.
constexpr int NarrowestOpenField = 3;

int fieldLastColumn(const PromptField& field) {
  return field.lastColumn.value_or(std::max(textColumns().rightColumn, field.firstColumn + NarrowestOpenField - 1));
}

KeyCode promptInField(const PromptField& field, int helpTopic, std::optional<int> preFilledLength) {
  cardfile::CardOutline& columns = textColumns();
  const int savedLeft = columns.leftColumn;
  const int savedRight = columns.rightColumn;
  const int lastColumn = fieldLastColumn(field);
  columns.leftColumn = field.firstColumn;
  columns.rightColumn = lastColumn;
  setCursor(field.firstColumn, field.row);
  const KeyCode key = promptInput(helpTopic, preFilledLength);
  columns.leftColumn = savedLeft;
  columns.rightColumn = savedRight;
  return key;
}

std::string readFieldWithoutBlanks(int row, int firstColumn, int lastColumn) {
  std::string text;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    const auto character = static_cast<char>(platform::charAt(column, row));
    if (character != ' ') text += character;
  }
  return text;
}

}  // namespace console

namespace console {

std::optional<long> askNumberInField(const PromptField& field, int helpTopic) {
  if (promptInField(field, helpTopic) == Key::Esc) return std::nullopt;
  return readNumberField(field.row, field.firstColumn, fieldLastColumn(field));
}

}  // namespace console
