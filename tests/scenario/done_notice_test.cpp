// Work that says it is done: saving, the deletions, output and merge end
// with a notice on the prompt row, and the key after it clears it and is
// acted on as usual.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/notices.h"
#include "support/card_files.h"
#include "support/environment.h"
#include "support/scenario.h"
#include "support/screen_text.h"

namespace {

using support::cardFileBytes;
using support::defaultDesign;
using support::padded;
using support::Scenario;

constexpr int PromptRow = 0;
constexpr int MessageRow = 1;

void writeThreeCards(const Scenario& s) {
  s.writeFile("CARDS.EDK", cardFileBytes(defaultDesign(), support::numberedCards(3)));
}

TEST(DoneNotice, EachCommandSaysHowItEnded) {
  struct Case {
    const char* keys;
    std::string notice;
  };
  const Case cases[] = {
      {"E{Down}X{F2}", "Card saved."},
      {"E{F2}", "No changes to save."},
      {"E{Ctrl-Y}{F2}", "Not saved: the card's first line is blank."},
      {"{F9}{PgDn}{F9}{F10}y", "2 cards deleted."},
      {"{F9}{F10}y", "1 card deleted."},
      {"{F10}", "No card is tagged."},
      {"{F7}1out{Enter}1nn", "3 cards written to C:\\OUT.EDK."},
      {"{F7}2out{Enter}11nn0{Enter}nn", "3 cards written to C:\\OUT.PRN."},
      {"{F7}31nn0{Enter}nn{Enter}x", "3 cards printed."},
      {"{F7}1out{Enter}1nn{Esc}", "Output stopped."},  // Esc typed ahead stops the writing
      {"{F4}in.edk{Enter}n", "2 cards merged from C:\\IN.EDK."},
      {"{F4}in.edk{Enter}n{Esc}", "Merge stopped: the file is as it was."},
      {"{Alt-F10}y{Esc}", "C:\\CARDS.EDK deleted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario s;
    const std::string printed = (s.directory() / "printed").string();
    support::ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
    writeThreeCards(s);
    s.writeFile("IN.EDK", cardFileBytes(defaultDesign(), {{"Card 4"}, {"Card 5"}}));
    s.run({"cards"}, c.keys);
    EXPECT_EQ(s.text(10, PromptRow, 66), padded(c.notice, 66));
  }
}

TEST(DoneNotice, TheNextKeyClearsItAndActs) {
  Scenario main;
  writeThreeCards(main);
  main.run({"cards"}, "{F10}{PgDn}");
  EXPECT_EQ(main.text(10, PromptRow, 66), std::string(66, ' '));
  EXPECT_EQ(main.text(56, 23, 1), "2") << "PgDn was not swallowed";

  Scenario editor;
  writeThreeCards(editor);
  editor.run({"cards"}, "E{Down}X{F2}Y");
  EXPECT_EQ(editor.text(10, PromptRow, 66), std::string(66, ' '));
  EXPECT_EQ(editor.text(25, 5, 2), "XY") << "the key after the notice typed";
}

// A long name runs on at column 10 of the message row, and both rows are
// blank again after the next key.
TEST(DoneNotice, ALongNoticeTakesTheMessageRowToo) {
  Scenario s;
  const std::string notice = "3 cards written to C:\\" + std::string(60, 'D') + "\\OUT.PRN.";
  s.call([&] {
    console::tellDone(notice);
    console::showDoneNotice();
  });
  EXPECT_EQ(s.text(10, PromptRow, 66), notice.substr(0, 66));
  EXPECT_EQ(s.text(10, MessageRow, 66), padded(notice.substr(66), 66));
  EXPECT_EQ(s.text(76, PromptRow, 4), "    ") << "nothing past the 66 columns";
  s.call(console::clearDoneNotice);
  EXPECT_EQ(s.text(10, PromptRow, 66), std::string(66, ' '));
  EXPECT_EQ(s.text(10, MessageRow, 66), std::string(66, ' '));
}

}  // namespace
