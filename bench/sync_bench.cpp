// The sync of the 30,000-card Name file with a directory of vCards, each
// paired in the same iteration with a Unix command over the same files.
// The goals: a sync with nothing changed 3x reading every vCard
// (cat DIR/*.vcf); the first sync into an empty directory 3x csplit of
// the vCard export into one file per card.
//
//   build/everdeck_bench --benchmark_filter=Sync
#include <filesystem>
#include <stdexcept>
#include <string>

#include "anchored.h"
#include "app/subcommands.h"
#include "app/exchange_command.h"
#include "platform/batch_host.h"
#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;
using bench::PairedTimes;

void run(support::Scenario& s, const std::vector<std::string>& arguments) {
  const app::CommandOutcome outcome = app::runSubcommand(*app::findSubcommand(arguments), arguments, {s.directory(), ""});
  platform::setHost(&s.host);
  if (outcome.status != 0) throw std::runtime_error(outcome.message);
}

void syncCards(support::Scenario& s) { run(s, {"sync", "cards", "vdir"}); }

// The card file, and its first sync's state out of the way.
void startAfresh(support::Scenario& s) {
  // Let go of what the last iteration's session holds before anything is removed.
  platform::dos::initDrives(s.directory(), "");
  fs::remove_all(s.directory() / "vdir");
  fs::remove(s.directory() / "CARDS.UID");
}

void BM_Sync_NothingChanged(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), bench::largeFileCards()));
  syncCards(s);
  const std::string directory = (s.directory() / "vdir").string();
  for (auto _ : state) {
    times.program([&] { syncCards(s); });
    times.anchor({"sh", "-c", "cd \"$0\" && cat *.vcf > /dev/null", directory});
  }
  times.report();
}
BENCHMARK(BM_Sync_NothingChanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Sync_FirstSync(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), bench::largeFileCards()));
  run(s, {"export", "cards", "--output", "cards.vcf"});
  const std::string split = (s.directory() / "split").string();
  const std::string exported = (s.directory() / "cards.vcf").string();
  for (auto _ : state) {
    startAfresh(s);
    fs::remove_all(split);
    fs::create_directory(split);
    times.program([&] { syncCards(s); });
    times.anchor({"csplit", "--quiet", "--elide-empty-files", "--prefix=" + split + "/", "--suffix-format=%05d.vcf",
                  exported, "/^BEGIN:VCARD/", "{*}"});
  }
  times.report();
}
BENCHMARK(BM_Sync_FirstSync)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace
