#include "app/subcommands.h"

#include <algorithm>
#include <new>

#include "app/exchange_command.h"
#include "platform/batch_host.h"
#include "platform/host.h"

namespace app {

namespace {

const Subcommand Subcommands[] = {
    {"export", "export NAME [--format csv|json|vcard] [--output FILE]",
     "  export NAME    write every card of NAME to standard output (or --output\n"
     "                 FILE) as CSV (the default), JSON or vCard (--format)\n",
     runExport},
    {"import", "import NAME FILE [--format csv|json] [--type TYPE]",
     "  import NAME FILE\n"
     "                 add the rows of FILE, CSV or JSON (--format; \"-\" reads\n"
     "                 standard input), to the card file NAME as a merge (F4)\n"
     "                 adds cards, each column to the line of its name, the old\n"
     "                 version kept as NAME.BAK; a new NAME gets one line per\n"
     "                 column and --type subject (the default), modified, name\n"
     "                 or basic. A bad row changes nothing (exit status 1).\n",
     runImport},
};

}  // namespace

std::span<const Subcommand> subcommands() { return Subcommands; }

const Subcommand* findSubcommand(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return nullptr;
  const auto found = std::find_if(std::begin(Subcommands), std::end(Subcommands),
                                  [&](const Subcommand& command) { return command.word == arguments[0]; });
  return found == std::end(Subcommands) ? nullptr : &*found;
}

CommandOutcome runSubcommand(const Subcommand& command, const std::vector<std::string>& arguments,
                             const StartupEnvironment& environment) {
  platform::BatchHost batch;
  platform::setHost(&batch);
  CommandOutcome outcome;
  try {
    outcome = command.run(std::span(arguments).subspan(1), environment);
  } catch (const platform::ProgramExit& exit) {
    outcome = failure(exit.code, exit.message);
  } catch (const std::bad_alloc&) {
    outcome = failure(platform::OutOfMemory, "Insufficient memory");
  }
  platform::setHost(nullptr);
  return outcome;
}

}  // namespace app
