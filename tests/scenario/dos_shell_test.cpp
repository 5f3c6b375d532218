// Alt-X hands the screen to a command shell and takes it back unchanged;
// Ctrl-PrtSc prints the card area of the default form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/environment.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

using support::Scenario;

using support::ScopedVariable;

// Two cards, so that the tests can tell by the name on row 3 which card is showing.
void writePhone(Scenario& s) {
  s.writeFile("PHONE.EDK", support::cardFileBytes(support::defaultDesign(),
                                                  {{"Ann Baker", "1 High St"}, {"Bob Cole"}}));
}

TEST(DosShellScenario, ShellRunsInTheCurrentDirectoryAndTheScreenComesBack) {
  ScopedVariable comspec("COMSPEC", "/bin/sh");
  Scenario s;
  writePhone(s);
  // 0x2D00 is Alt-X as a key code, with the scan code in the high byte and no character. It comes
  // third, so wait 3 is the first screen after the shell, and PgUp then needs the card file again.
  s.run({"phone"}, "{PgDn}{F9}{0x2D00}{PgUp}");
  ASSERT_EQ(s.host.shellRuns.size(), 1u);
  EXPECT_EQ(s.host.shellRuns[0], "/bin/sh in " + s.directory().string());
  const auto& banner = s.host.shellScreens[0].memory;
  std::string top;
  // Each screen cell is two bytes, the character and then its attribute, so the text is in the
  // even bytes.
  for (int column = 0; column < 36; ++column) top += static_cast<char>(banner[column * 2]);
  EXPECT_EQ(top, "Type exit to return to Everdeck...  ") << "the word the shell knows";
  // The second card and its tag were on the screen before the shell ran, so both must be there
  // again at the first wait after it.
  EXPECT_EQ(s.rowAtWait(3, 3).substr(25, 8), "Bob Cole");
  EXPECT_EQ(s.rowAtWait(3, 2).substr(3, 6), "Tagged");
  EXPECT_EQ(s.text(25, 3, 9), "Ann Baker") << "the file was opened again for reading";
}

TEST(DosShellScenario, WithoutAnInterpreterNothingRuns) {
  // Neither variable may name a shell here, or the command would have something to run.
  ScopedVariable comspec("COMSPEC", nullptr);
  ScopedVariable shell("SHELL", nullptr);
  Scenario s;
  writePhone(s);
  s.run({"phone"}, "{0x2D00}");
  EXPECT_TRUE(s.host.shellRuns.empty());
  EXPECT_EQ(s.text(25, 3, 9), "Ann Baker");
}

TEST(PrintScreenScenario, PrintsTheCardAreaWithAColonForTheSeparator) {
  Scenario s;
  const std::string printed = (s.directory() / "printed").string();
  // The printer is a shell command that reads the output, so cat puts it into a file of the
  // scenario's directory. The quotes keep a path with blanks in one piece.
  ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
  writePhone(s);
  s.run({"phone"}, "{Ctrl-PrtSc}x");
  const auto bytes = s.readFile("printed");
  const std::string text(bytes.begin(), bytes.end());
  const std::string card = std::string("    ") + "     Name    :Ann Baker" + std::string(41, ' ') + "\r\n";
  const std::string divider = "    " + std::string(13, ' ') + ":" + std::string(50, ' ') + "\r\n";
  // One line for each of the rows 3 to 21. A line is a margin of 4, the label of 13, the colon, 50
  // columns of text, and CR and LF: 4 + 13 + 1 + 50 + 2 = 70.
  ASSERT_EQ(text.size(), 19u * 70u);
  EXPECT_EQ(text.substr(0, 70), card);
  // Row 4 is a divider. Its line characters print as blanks, and only the crossing with the
  // separator leaves a colon.
  EXPECT_EQ(text.substr(70, 70), divider);
}

TEST(PrintScreenScenario, EscBeforePrintingPrintsNothing) {
  Scenario s;
  const std::string printed = (s.directory() / "printed").string();
  ScopedVariable printer("EVERDECK_PRINTER", ("cat > '" + printed + "'").c_str());
  writePhone(s);
  s.run({"phone"}, "{Ctrl-PrtSc}{Esc}");
  // The shell creates the file as soon as the command starts, even without output, so a missing
  // file shows that the printer command never ran.
  EXPECT_FALSE(s.fileExists("printed"));
  EXPECT_EQ(s.rowAtWait(1, 0).substr(10, 66), "   Turn printer on.                              Press any key.   ");
}

TEST(PrintScreenScenario, WithoutAPrinterTheNoticeComesBeforeTurnPrinterOn) {
  ScopedVariable printer("EVERDECK_PRINTER", nullptr);
  // A PATH without programs keeps a print command installed on the host from being found, so the
  // result does not depend on the machine.
  ScopedVariable path("PATH", "/nonexistent");
  Scenario s;
  writePhone(s);
  s.run({"phone"}, "{Ctrl-PrtSc}x");
  EXPECT_EQ(s.rowAtWait(1, 0).substr(10, 66), "   No printer is set up (EVERDECK_PRINTER).      Press any key.   ");
  EXPECT_EQ(s.rowAtWait(1, 24).substr(10, 10), " Esc=quit ");
  EXPECT_EQ(s.host.waits.size(), 3u) << "one key for the notice, and the main screen again";
}

}  // namespace
