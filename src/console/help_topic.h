// The help topics: what F1 shows at each place of the program.
#pragma once

namespace console {

enum class HelpTopic {
  None = 0,  // F1 shows nothing
  Main = 1,  // the main screen's keys, then the file types
  Edit = 2,  // the card editor
  // The search options without "+": from the card editor, for the output's
  // card selection, and the line chooser of option L.
  EditorSearch = 3,
  MainSearch = 31,  // the search options with "+", from the main screen
  FileName = 4,     // typing a file name to load or create
  OutputFileName = 41,  // the first page of FileName alone
  OutputTarget = 5,
  OutputCards = 51,
  OutputReorder = 52,
  OutputPairs = 53,
  OutputLines = 54,
  OutputFormat = 55,
  OutputBlankLines = 56,
  FileTypes = 6,  // the file-type pages of Main
  Outline = 7,    // the outline designer
  MergeInput = 8,
  MergeLines = 9,
  MergeReorder = 10,
  MergePairs = 11,
  CardList = 12,  // the list of the cards (F8)
};

}  // namespace console
