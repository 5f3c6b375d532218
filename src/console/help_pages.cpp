/*
 * Maps a help topic to a view of fixed page tables pulled in from an include file. Two topics are
 * cut out of a longer table, so their pages exist only once. The spans point into those tables and
 * copy nothing.
 */
#include "console/help_pages.h"

namespace console {

namespace {

// The page groups of help_pages.txt, in code page 437: MainPages,
// EditPages, and so on.
#include "console/help_pages_text.inc"

// Has to equal the number of key pages at the front of MainPages, or FileTypes starts on the wrong
// page.
constexpr std::size_t MainKeyPages = 3;  // the file-type pages follow them

}  // namespace

std::span<const HelpPage> helpPages(HelpTopic topic) {
  switch (topic) {
    case HelpTopic::None: return {};
    case HelpTopic::Main: return MainPages;
    case HelpTopic::Edit: return EditPages;
    case HelpTopic::EditorSearch: return EditorSearchPage;
    case HelpTopic::MainSearch: return MainSearchPage;
    case HelpTopic::FileName: return FilePages;
    case HelpTopic::OutputFileName: return std::span<const HelpPage>(FilePages).first(1);
    case HelpTopic::OutputTarget: return OutputTargetPage;
    case HelpTopic::OutputCards: return OutputCardsPage;
    case HelpTopic::OutputReorder: return OutputReorderPage;
    case HelpTopic::OutputPairs: return OutputPairsPage;
    case HelpTopic::OutputLines: return OutputLinesPage;
    case HelpTopic::OutputFormat: return OutputFormatPage;
    case HelpTopic::OutputBlankLines: return OutputBlankLinesPage;
    // Skips indexes 0 to 2, so the view runs from index 3 to the end.
    case HelpTopic::FileTypes: return std::span<const HelpPage>(MainPages).subspan(MainKeyPages);
    case HelpTopic::Outline: return OutlinePages;
    case HelpTopic::MergeInput: return MergeInputPage;
    case HelpTopic::MergeLines: return MergeLinesPage;
    case HelpTopic::MergeReorder: return MergeReorderPage;
    case HelpTopic::MergePairs: return MergePairsPage;
    case HelpTopic::CardList: return CardListPage;
  }
  // Reached by a value that matches no enumerator.
  return {};
}

}  // namespace console
