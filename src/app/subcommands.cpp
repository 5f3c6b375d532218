/*
 * Finds a command by its word and runs it without the screen, turning what it throws on leaving
 * early into an ordinary outcome. One constant table ties each word to its help texts and its
 * function, so a command is added by one entry there. A caller looks the word up first and passes
 * the entry found, with the same unshortened arguments, to the run, which strips the word itself.
 */
#include "app/subcommands.h"

#include <algorithm>
#include <new>

#include "app/exchange_command.h"
#include "app/merge_file_command.h"
#include "app/query_command.h"
#include "app/sync_command.h"
#include "platform/batch_host.h"
#include "platform/host.h"

namespace app {

namespace {

// Each entry gives word, usage, help and function, in the order of the struct's fields. Usage has
// no newline at its end, though import's has one inside with the second line indented; help ends
// each line, the last too, with a newline. The adjacent literals join into one string, so a lost
// \n runs two help lines together, and a lost comma would join usage and help. The two hex escapes
// in import's help are one UTF-8 letter.
const Subcommand Subcommands[] = {
    {"export", "export NAME [--format csv|json|vcard|text] [--output FILE]",
     "  export NAME    write every card of NAME to standard output (or --output\n"
     "                 FILE) as CSV (the default), JSON, vCard or text, one\n"
     "                 \"Column: value\" block a card, for git diff (--format)\n",
     runExport},
    {"import",
     "import NAME FILE [--format csv|json|vcard] [--type TYPE] [--map LINE=COLUMN[+COLUMN...]]...\n"
     "                [--ignore-unknown] [--transliterate] [--dry-run]",
     "  import NAME FILE\n"
     "                 add the cards of FILE (\"-\" reads standard input) to the\n"
     "                 card file NAME as a merge (F4) adds cards, the old version\n"
     "                 kept as NAME.BAK; a new NAME gets one line per column and\n"
     "                 --type subject (the default), modified, name or basic.\n"
     "                 FILE is CSV, JSON or vCard, by --format, by its name\n"
     "                 (.csv, .json, .vcf) or by what it holds. Columns go to\n"
     "                 the lines of their names; the exports of Google Contacts,\n"
     "                 Outlook and Thunderbird, and vCards (2.1, 3.0, 4.0: phones,\n"
     "                 address books, CardDAV servers) go on as contacts: name,\n"
     "                 address rows, phones by type, the rest \"Label: value\"\n"
     "                 in the notes (a new file of them is a Name file).\n"
     "                 --map LINE=COLUMN+COLUMN fills a line with those columns\n"
     "                 (named, or numbered from 1 for a CSV without a header\n"
     "                 row); --ignore-unknown leaves out the columns that go to\n"
     "                 no line; --transliterate gives what code page 437 lacks\n"
     "                 its nearest form (l for \xC5\x82, Latin for Cyrillic, Greek,\n"
     "                 CJK); --dry-run tells what would be added and writes\n"
     "                 nothing. A fault changes nothing (exit status 1).\n",
     runImport},
    {"query", "query NAME TEXT [--format text|mutt|aerc|csv|json] [--match-case]",
     "  query NAME TEXT\n"
     "                 the cards of NAME with TEXT on any line, case not\n"
     "                 counting (--match-case: it counts), one a line; --format\n"
     "                 mutt or aerc gives the e-mail addresses on them as those\n"
     "                 mail programs read them. Exit status 1 when nothing is\n"
     "                 found.\n",
     runQuery},
    {"merge-file", "merge-file CURRENT BASE OTHER",
     "  merge-file CURRENT BASE OTHER\n"
     "                 git's merge driver (\"everdeck merge-file %A %O %B\"): the\n"
     "                 cards changed since BASE in OTHER go into CURRENT; exit\n"
     "                 status 1 when a card changed on both sides (both kept)\n",
     runMergeFile},
    {"sync", "sync NAME DIR [--force-delete]",
     "  sync NAME DIR  make the card file NAME and the directory DIR of vCards (one\n"
     "                 .vcf per card, as vdirsyncer and khard keep them) the same:\n"
     "                 a card added, changed or deleted on one side since the last\n"
     "                 sync is on the other afterwards; a card changed on both is\n"
     "                 kept twice (exit status 1). A NAME that does not exist is\n"
     "                 made. --force-delete lets an emptied side empty the other.\n",
     runSync},
};

}  // namespace

std::span<const Subcommand> subcommands() { return Subcommands; }

// Only the first argument is compared, whole and with case counting: "query" matches, "Query" and
// "--query" do not. The pointer leads into the constant table, so it stays valid and is not the
// caller's to free.
const Subcommand* findSubcommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return nullptr;
  const auto found = std::find_if(std::begin(Subcommands), std::end(Subcommands),
                                  [&](const Subcommand& command) { return command.word == arguments[0]; });
  return found == std::end(Subcommands) ? nullptr : &*found;
}

// The arguments must still begin with the command word, as they do after findSubcommand has
// matched them; an empty vector would make the subspan below invalid.
CommandOutcome runSubcommand(const Subcommand& command, const std::vector<std::string>& arguments,
                             const StartupEnvironment& environment) {
  platform::BatchHost batch;
  platform::setHost(&batch);
  CommandOutcome outcome;
  try {
    // For "query NAMES Smith" the command gets "NAMES" and "Smith", so its operand counts leave
    // out the word. If it throws, its local objects are destroyed before a handler below is
    // entered, while the batch host is still set.
    outcome = command.run(std::span(arguments).subspan(1), environment);
  } catch (const platform::ProgramExit& exit) {
    // A fatal exit deep inside a command keeps its own status and message, so the caller handles
    // it like a failure the command returned.
    outcome = failure(exit.code, exit.message);
  } catch (const std::bad_alloc&) {
    outcome = failure(platform::OutOfMemory, "Insufficient memory");
  }
  // The batch host is a local object, so it must be unset before this function returns, or the
  // platform would keep a pointer to a destroyed host. Both handlers above fall through to here
  // for that reason.
  platform::setHost(nullptr);
  return outcome;
}

}  // namespace app
