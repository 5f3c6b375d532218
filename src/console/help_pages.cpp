#include "console/help_pages.h"

// Page texts are code page 437: "\x18" and "\x19" are the up and down
// arrows, "\x1A" and "\x1B" the right and left arrows.

namespace console {

namespace {

constexpr std::string_view Blank = "                                              ";

// Topic 1: the main screen's keys, then the file types (also topic 6).
constexpr std::array MainPages{
    HelpPage{"Help", {{
        Blank,
        "   Edit - Change, add, or delete a card.      ",
        Blank,
        "   PgDn - Read the next file card.            ",
        Blank,
        "   PgUp - Read the previous file card.        ",
        Blank,
        "   Home - Go to the first file card.          ",
        Blank,
        "   End  - Go to the last file card.           ",
        Blank,
        "   Search - Look for the first occurrence     ",
        "  (or F5)   of a character string or a tag.   ",
        Blank,
        "   Ctrl-L - Repeat search for last find.      ",
    }}},
    HelpPage{"Help", {{
        Blank,
        "   F2 - Change default directory path.        ",
        Blank,
        "   F3 - Load or create a new card file.       ",
        Blank,
        "   F4 - Merge a text file or a card file      ",
        "        into the current file.                ",
        Blank,
        "   F6 - Go to a specified card number.        ",
        Blank,
        "   F7 - Output to a file or a printer.        ",
        Blank,
        "   F9 - Tag/Untag a card.                     ",
        Blank,
        "   Alt-F9 - Clear all tags.                   ",
    }}},
    HelpPage{"Help", {{
        Blank,
        "   F10 - Delete all tagged cards.             ",
        Blank,
        "   Alt-F10 - Delete the current file.         ",
        Blank,
        "   Ctrl-PrtSc - Output screen to printer.     ",
        Blank,
        "   Alt-M - Monochrome screen toggle.          ",
        Blank,
        "   Alt-X - Go to DOS.                         ",
        Blank,
        "   Q - Quit EDK.                              ",
        Blank,
        " Esc - Exit help mode.                        ",
        Blank,
    }}},
    HelpPage{"Help/File Types", {{
        "                 Subject Files                ",
        Blank,
        " The cards are kept in alphabetical order of  ",
        " their first line. Capitals, blanks and most  ",
        " punctuation marks do not count, and a        ",
        " leading The, A or An counts as a word like   ",
        " any other.                                   ",
        Blank,
        " Example:                                     ",
        "      A Tale of Two Cities                    ",
        "      Oak Trees, Mighty                       ",
        "      Oak Trees, Not so Mighty                ",
        "      The Declaration of Independence         ",
        "      Treasure Island                         ",
        Blank,
    }}},
    HelpPage{"Help/File Types", {{
        "            Modified Subject Files            ",
        Blank,
        " The cards are kept in alphabetical order of  ",
        " their first line, as in Subject files, but a ",
        " leading The, A or An is set aside: the card  ",
        " sorts under the word that follows, just      ",
        " after the same title without the article.    ",
        Blank,
        " Example:                                     ",
        "      The Declaration of Independence         ",
        "      Elm Trees                               ",
        "      The Elm Trees                           ",
        "      A Large Elm Tree                        ",
        "      A Tale of Two Cities                    ",
        "      Treasure Island                         ",
    }}},
    HelpPage{"Help/File Types", {{
        "                  Name Files                  ",
        Blank,
        " Cards are kept in order of last name: the    ",
        " last word of the first line, or the first    ",
        " word when a comma follows it. Titles such as ",
        " Dr., a leading The, endings such as Inc. and ",
        " endings after a comma are set aside.         ",
        Blank,
        " Example:                                     ",
        "      The Bank of Avalon                      ",
        "      Dr. Walter Brandt                       ",
        "      Fairfax, Martha                         ",
        "      John Harlow,Ph.D.                       ",
        "      Smith & Jones Inc                       ",
        "      The Ashton Mill Company                 ",
    }}},
    HelpPage{"Help/File Types", {{
        "                  Basic Files                 ",
        Blank,
        " The cards are not sorted: every card is      ",
        " appended at the end of the file, so the      ",
        " cards stay in the order in which they were   ",
        " added. A card that is altered and saved is   ",
        " added at the end again, and its earlier      ",
        " version stays in the file. Basic is the      ",
        " fastest file type.                           ",
        Blank,
        " Example:                                     ",
        "      Order more paper                        ",
        "      Call the bank                           ",
        "      Annual report                           ",
        "      Book the meeting room                   ",
    }}},
};

// Topic 2: the card editor.
constexpr std::array EditPages{
    HelpPage{"Edit/Help", {{
        Blank,
        "        F2 - Save the card.                   ",
        Blank,
        "        F3 - Clear the screen data.           ",
        Blank,
        "       F10 - Delete the card.                 ",
        Blank,
        "       Ins - Change the insert mode.          ",
        Blank,
        " Ctrl-PgDn - Go to the next card.             ",
        Blank,
        " Ctrl-PgUp - Go to the previous card.         ",
        Blank,
        "        F6 - Go to a specified card number.   ",
        Blank,
    }}},
    HelpPage{"Edit/Help", {{
        Blank,
        "        F5 - Search for a string or a tag.    ",
        Blank,
        "    Ctrl-L - Repeat search for last find.     ",
        Blank,
        "         " "\x1A" " - Move one character right.        ",
        "         " "\x1B" " - Move one character left.         ",
        Blank,
        "       Del - Delete the character at cursor.  ",
        Blank,
        "    Bck-Sp - Delete the previous character.   ",
        Blank,
        "    Ctrl-F - Go to the next word.             ",
        Blank,
        "    Ctrl-A - Go to the previous word.         ",
    }}},
    HelpPage{"Edit/Help", {{
        Blank,
        "    Ctrl-T - Delete the word to the right.    ",
        Blank,
        "    Ctrl-Y - Delete the line.                 ",
        Blank,
        "      Home - Go to the start of the line.     ",
        Blank,
        "       End - Go to the end of the line.       ",
        Blank,
        " Ctrl-Home - Go to the sub-section start.     ",
        "  Ctrl-End - Go to the sub-section text end.  ",
        Blank,
        "      PgUp - Go to the previous sub-section.  ",
        "      PgDn - Go to the next sub-section.      ",
        Blank,
    }}},
    HelpPage{"Edit/Help", {{
        Blank,
        "     Alt-D - Type the date at the cursor.     ",
        Blank,
        "     Alt-T - Type the time at the cursor.     ",
        Blank,
        " Insert modes (Ins):                          ",
        "   Insert Off   - Typing replaces the text.   ",
        "   Line Insert  - Typing pushes the rest of   ",
        "                  the line to the right.      ",
        "   Block Insert - Text flows from line to     ",
        "                  line; only in the last      ",
        "                  sub-section of the card.    ",
        Blank,
        "       Esc - Quit Edit mode.                  ",
        Blank,
    }}},
};

// Topic 3: the search started from the card editor.
constexpr std::array EditorSearchPage{
    HelpPage{"Search/Help", {{
        " Type the string to look for and press Enter, ",
        " then up to four options and press Enter:     ",
        Blank,
        "    C - Case sensitive: capitals count.       ",
        "    B - Backwards, toward the first card.     ",
        "    A - All cards: start at the first card    ",
        "        (at the last card with B).            ",
        "    T - Look in the whole text of the card.   ",
        "    L - Look in a card line that you choose   ",
        "        with " "\x18" " and " "\x19" " and Enter.               ",
        "    * - Look for a tagged card.               ",
        " No option: forward from the current card,    ",
        " capitals ignored, first line only.           ",
        Blank,
        "  Esc - Quit the search.                      ",
    }}},
};

// Topic 31: the search started from the main screen.
constexpr std::array MainSearchPage{
    HelpPage{"Search/Help", {{
        " Type the string to look for and press Enter, ",
        " then up to four options and press Enter:     ",
        Blank,
        "    C - Case sensitive: capitals count.       ",
        "    B - Backwards, toward the first card.     ",
        "    A - All cards: start at the first card    ",
        "        (at the last card with B).            ",
        "    T - Look in the whole text of the card.   ",
        "    L - Look in a card line that you choose   ",
        "        with " "\x18" " and " "\x19" " and Enter.               ",
        "    * - Look for a tagged card.               ",
        "    + - Tag every card that matches.          ",
        " No option: forward from the current card,    ",
        " capitals ignored, first line only.           ",
        "  Esc - Quit the search.                      ",
    }}},
};

// Topic 4: file names.
constexpr std::array FilePages{
    HelpPage{"File/Help", {{
        " Type the file name and press Enter. The name ",
        " may include a drive and a directory; without ",
        " them the current drive and directory are     ",
        " used. Valid file names are, for example:     ",
        Blank,
        "              phone                           ",
        "              c:\\index\\card                   ",
        "              B:FILE                          ",
        Blank,
        " The program adds the extension itself:       ",
        "              .EDK  for card files            ",
        "              .PRN  for text files            ",
        " An extension that you type is replaced.      ",
        Blank,
        Blank,
    }}},
    HelpPage{"File/Help", {{
        " Press Enter without a name to see the card   ",
        " files of the current directory. Choose one   ",
        " with the " "\x1B" " and " "\x1A" " keys and press Enter.       ",
        Blank,
        " A name that does not exist yet creates a     ",
        " new card file: answer Y when asked, choose   ",
        " the file type and design the card outline.   ",
        Blank,
        " Use F2 on the main screen to change the      ",
        " current directory.                           ",
        Blank,
        "  Esc - Leave the load or create mode.        ",
        Blank,
        Blank,
        Blank,
    }}},
};

// Topic 5: where the output goes.
constexpr std::array OutputTargetPage{
    HelpPage{"Output/Help", {{
        " Choose where the cards are output:           ",
        Blank,
        "  1 - Everdeck File: a new card file (.EDK)   ",
        "      with the outline of the current file.   ",
        Blank,
        "  2 - Text File: a text file (.PRN) in the    ",
        "      Index Card or the Fixed Field format.   ",
        Blank,
        "  3 - Printer: the cards are printed in the   ",
        "      Index Card format.                      ",
        Blank,
        " Then choose the cards, the card lines and    ",
        " their order.                                 ",
        Blank,
        "  Esc - Quit the output.                      ",
    }}},
};

// Topic 51: all cards or a selection.
constexpr std::array OutputCardsPage{
    HelpPage{"Output/Help", {{
        "  1 - All: every card of the file is output,  ",
        "      in the order of the file.               ",
        Blank,
        "  2 - Select: only the cards that a search    ",
        "      finds are output. Type the string and   ",
        "      the options as for a search (F5):       ",
        "      the search starts at the current card,  ",
        "      or with A at the first card; with B     ",
        "      the cards come in backward order; with  ",
        "      * the tagged cards are output.          ",
        Blank,
        " The current card stays the same.             ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
    }}},
};

// Topic 52: whether to re-order the card lines.
constexpr std::array OutputReorderPage{
    HelpPage{"Output/Help", {{
        " Answer Y to change the order of the card     ",
        " lines in the output. You then type pairs of  ",
        " line numbers: a line of the current card and ",
        " the line of the output that it copies to.    ",
        Blank,
        " Answer N to output the card lines in their   ",
        " own order.                                   ",
        Blank,
        " One card line can be copied to several       ",
        " output lines. The current file is not        ",
        " changed.                                     ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
        Blank,
    }}},
};

// Topic 53: the re-ordering pairs.
constexpr std::array OutputPairsPage{
    HelpPage{"Output/Help", {{
        " Type the number of a line of the current     ",
        " card and press Enter, then the number of the ",
        " output line that it copies to and press      ",
        " Enter. Type 0 to end the re-ordering data.   ",
        Blank,
        " Lines that no pair names keep their place,   ",
        " unless another line was copied there. A      ",
        " later pair for the same output line          ",
        " replaces an earlier one. Example: on a card  ",
        " of 4 lines the pair 1 and 3 outputs line 1   ",
        " as lines 1 and 3; line 3 is not output.      ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
        Blank,
    }}},
};

// Topic 54: selecting the card lines.
constexpr std::array OutputLinesPage{
    HelpPage{"Output/Help", {{
        " Answer Y to output only some of the card     ",
        " lines. Go to a line with " "\x18" " and " "\x19" " and press   ",
        " F9 to tag it for output (Out is shown        ",
        " beside it) or to untag it; press Enter when  ",
        " done.                                        ",
        Blank,
        " In an Everdeck File the other lines are      ",
        " left blank; in a text file or on the         ",
        " printer they are left out.                   ",
        Blank,
        " Answer N to output all the card lines.       ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
        Blank,
    }}},
};

// Topic 55: the text-file format.
constexpr std::array OutputFormatPage{
    HelpPage{"Output/Help", {{
        "  1 - Index Card: every card line on a line   ",
        "      of its own, blank lines between the     ",
        "      cards; the screen labels and the card   ",
        "      numbers can be added.                   ",
        Blank,
        "  2 - Fixed Field: every card on one line;    ",
        "      each card line is a field 50            ",
        "      characters wide, filled up with         ",
        "      blanks. No labels, no card numbers.     ",
        Blank,
        " An Index Card file without labels and card   ",
        " numbers can be merged again with F4.         ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
    }}},
};

// Topic 56: blank lines between the cards.
constexpr std::array OutputBlankLinesPage{
    HelpPage{"Output/Help", {{
        " Type the number of blank lines to write      ",
        " after each card and press Enter. Enter       ",
        " alone gives 1 blank line; 0 gives none.      ",
        Blank,
        " To merge the text file again with F4, its    ",
        " lines per record are the card lines plus     ",
        " the blank lines: 16 card lines and 1 blank   ",
        " line make 17.                                ",
        Blank,
        " Then answer whether the screen labels and    ",
        " the card numbers are to be included.         ",
        Blank,
        "  Esc - Quit the output.                      ",
        Blank,
        Blank,
    }}},
};

// Topic 7: the outline designer.
constexpr std::array OutlinePages{
    HelpPage{"Outline/Help", {{
        " Type the screen labels of the card lines.    ",
        " Go from line to line with " "\x18" ", " "\x19" " and Enter;    ",
        " a label is edited with the keys of the       ",
        " card editor.                                 ",
        Blank,
        "   F2 - Save the outline and create the file. ",
        Blank,
        "   F3 - Insert a line divider. A divider      ",
        "        cannot be next to another divider     ",
        "        or to the top or bottom border.       ",
        Blank,
        "   F4 - Remove a line divider.                ",
        Blank,
        Blank,
        Blank,
    }}},
    HelpPage{"Outline/Help", {{
        Blank,
        "   F7 - Shrink the card width.                ",
        "   F8 - Widen the card.                       ",
        "   F9 - Shrink the card height.               ",
        "  F10 - Heighten the card.                    ",
        Blank,
        " A card is 1 to 50 columns wide and 1 to 19   ",
        " rows high, line dividers included.           ",
        Blank,
        " Smaller cards make smaller files, which are  ",
        " faster to search, output and merge.          ",
        Blank,
        "  Esc - Quit without creating the file.       ",
        Blank,
        Blank,
    }}},
};

// Topic 8: the merge's input file.
constexpr std::array MergeInputPage{
    HelpPage{"Merge/Help", {{
        " Merge copies the cards of another file into  ",
        " the current file, in the order of its file   ",
        " type. Type the name of a card file (.EDK) or ",
        " a text file (.PRN), with its extension, and  ",
        " press Enter. Enter alone lists the files.    ",
        Blank,
        " Every input card is cut or padded to the     ",
        " lines of the current card. An input card     ",
        " with the same first line as a current card   ",
        " replaces it. Cards whose line 1 is blank     ",
        " may be lost. The old file is kept as the     ",
        " .BAK file.                                   ",
        Blank,
        "  Esc - Quit the merge.                       ",
        Blank,
    }}},
};

// Topic 9: lines per record of a text file.
constexpr std::array MergeLinesPage{
    HelpPage{"Merge/Help", {{
        " A text file has no card records: type the    ",
        " number of text lines that make up one card   ",
        " of the input file and press Enter.           ",
        Blank,
        " A text file written with F7 in the Index     ",
        " Card format holds the card lines and then    ",
        " the blank lines between the cards. With the  ",
        " 16 lines of the standard card and 1 blank    ",
        " line the number is 17: the 17th line of      ",
        " every record is read and dropped.            ",
        Blank,
        " A wrong number can give a data alignment     ",
        " error; the current file is then unchanged.   ",
        Blank,
        "  Esc - Quit the merge.                       ",
    }}},
};

// Topic 10: whether to re-order the input lines.
constexpr std::array MergeReorderPage{
    HelpPage{"Merge/Help", {{
        " Answer Y to put the lines of the input       ",
        " cards on other lines of the current card:    ",
        " you then type pairs of line numbers.         ",
        Blank,
        " Answer N to copy input line 1 to line 1,     ",
        " line 2 to line 2, and so on.                 ",
        Blank,
        " Input lines beyond the lines of the current  ",
        " card are dropped; missing lines stay blank.  ",
        " A card whose line 1 ends up blank is left    ",
        " out of the merge.                            ",
        Blank,
        "  Esc - Quit the merge.                       ",
        Blank,
        Blank,
    }}},
};

// Topic 11: the merge's re-ordering pairs.
constexpr std::array MergePairsPage{
    HelpPage{"Merge/Help", {{
        " Type the number of a line of the input card  ",
        " and press Enter, then the number of the line ",
        " of the current card that it copies to and    ",
        " press Enter. Type 0 to end the re-ordering   ",
        " data.                                        ",
        Blank,
        " Lines that no pair names keep their place.   ",
        " To swap two lines give both pairs: 1 to 3,   ",
        " then 3 to 1. The pair 3 to 1 alone puts      ",
        " input line 3 on lines 1 and 3.               ",
        Blank,
        "  Esc - Quit the merge.                       ",
        Blank,
        Blank,
        Blank,
    }}},
};

template <std::size_t N>
constexpr bool pagesFitTheBox(const std::array<HelpPage, N>& pages) {
  for (const HelpPage& page : pages) {
    if (page.title.size() + 2 > HelpTextWidth) return false;
    for (std::string_view line : page.lines) {
      if (line.size() != HelpTextWidth) return false;
    }
  }
  return true;
}

static_assert(pagesFitTheBox(MainPages) && pagesFitTheBox(EditPages) &&
              pagesFitTheBox(EditorSearchPage) && pagesFitTheBox(MainSearchPage) &&
              pagesFitTheBox(FilePages) && pagesFitTheBox(OutputTargetPage) &&
              pagesFitTheBox(OutputCardsPage) && pagesFitTheBox(OutputReorderPage) &&
              pagesFitTheBox(OutputPairsPage) && pagesFitTheBox(OutputLinesPage) &&
              pagesFitTheBox(OutputFormatPage) && pagesFitTheBox(OutputBlankLinesPage) &&
              pagesFitTheBox(OutlinePages) && pagesFitTheBox(MergeInputPage) &&
              pagesFitTheBox(MergeLinesPage) && pagesFitTheBox(MergeReorderPage) &&
              pagesFitTheBox(MergePairsPage));

constexpr std::size_t MainKeyPages = 3;  // the file-type pages follow them

}  // namespace

std::span<const HelpPage> helpPages(int topic) {
  switch (topic) {
    case 1: return MainPages;
    case 2: return EditPages;
    case 3: return EditorSearchPage;
    case 31: return MainSearchPage;
    case FileHelpTopic: return FilePages;
    case 5: return OutputTargetPage;
    case 51: return OutputCardsPage;
    case 52: return OutputReorderPage;
    case 53: return OutputPairsPage;
    case 54: return OutputLinesPage;
    case 55: return OutputFormatPage;
    case 56: return OutputBlankLinesPage;
    case 6: return std::span<const HelpPage>(MainPages).subspan(MainKeyPages);
    case 7: return OutlinePages;
    case 8: return MergeInputPage;
    case 9: return MergeLinesPage;
    case 10: return MergeReorderPage;
    case 11: return MergePairsPage;
    default: return {};
  }
}

}  // namespace console
