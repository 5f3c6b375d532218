// export, import and query on the 30,000-card Name file, each paired in
// the same iteration with a Unix command over the same data. The goals:
// export to CSV 2x iconv from code page 437 to UTF-8 of the card file;
// import of the 30,000 rows into a new Name file 3x sort of the rows;
// import of the same cards as vCards 3x sort of the .vcf's lines; a query
// that finds nothing 2x grep -ci over the card file.
//
//   build/everdeck_bench --benchmark_filter=Exchange
#include <filesystem>
#include <stdexcept>
#include <string>

#include "anchored.h"
#include "app/exchange_command.h"
#include "app/query_command.h"
#include "platform/batch_host.h"
#include "platform/dos.h"

namespace {

using bench::PairedTimes;
using Request = app::ExchangeRequest;

std::string pathOf(const support::Scenario& s, const std::string& name) { return (s.directory() / name).string(); }

// Runs a command as the command line would, on the scenario's drive C:.
void exchange(support::Scenario& s, const Request& request) {
  platform::BatchHost batch;
  platform::setHost(&batch);
  const app::CommandOutcome outcome = app::runExchangeCommand(request, {s.directory(), ""});
  platform::setHost(&s.host);
  if (outcome.status != 0) throw std::runtime_error(outcome.message);
}

Request exporting(const std::string& output) {
  Request request;
  request.name = "cards";
  request.output = output;
  return request;
}

Request importing(const std::string& name, const std::string& file, const std::string& format) {
  Request request;
  request.command = Request::Command::Import;
  request.name = name;
  request.file = file;
  request.format = format;
  request.type = "name";
  return request;
}

void writeLargeFile(const support::Scenario& s) {
  bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), bench::largeFileCards()));
}

void BM_Exchange_ExportToCsv(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  writeLargeFile(s);
  for (auto _ : state) {
    std::filesystem::remove(s.directory() / "CARDS.CSV");
    times.program([&] { exchange(s, exporting("CARDS.CSV")); });
    times.anchor({"iconv", "-f", "CP437", "-t", "UTF-8", pathOf(s, "CARDS.EDK")});
  }
  times.report();
}
BENCHMARK(BM_Exchange_ExportToCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Exchange_ImportIntoNewFile(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  writeLargeFile(s);
  exchange(s, exporting("ROWS.CSV"));
  const Request request = importing("new", "ROWS.CSV", "csv");
  for (auto _ : state) {
    // The session keeps a hold on the file it made until its drives start
    // afresh; let go of it first, so that freeing the last iteration's file
    // falls outside the timed stretch, as it never falls into a real import.
    platform::dos::initDrives(s.directory(), "");
    std::filesystem::remove(s.directory() / "NEW.EDK");
    times.program([&] { exchange(s, request); });
    times.anchor({"sort", pathOf(s, "ROWS.CSV")}, 0, {"LC_ALL=C"});
  }
  times.report();
}
BENCHMARK(BM_Exchange_ImportIntoNewFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Exchange_ImportVCardsIntoNewFile(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  writeLargeFile(s);
  Request vcards = exporting("ROWS.VCF");
  vcards.format = "vcard";
  exchange(s, vcards);
  const Request request = importing("new", "ROWS.VCF", "vcard");
  for (auto _ : state) {
    platform::dos::initDrives(s.directory(), "");
    std::filesystem::remove(s.directory() / "NEW.EDK");
    times.program([&] { exchange(s, request); });
    times.anchor({"sort", pathOf(s, "ROWS.VCF")}, 0, {"LC_ALL=C"});
  }
  times.report();
}
BENCHMARK(BM_Exchange_ImportVCardsIntoNewFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// Every line of every card read and compared: no card holds the text, so
// nothing is written.
void BM_Exchange_QueryFindingNothing(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  writeLargeFile(s);
  const std::vector<std::string> arguments{"cards", "nobody@nowhere"};
  for (auto _ : state) {
    times.program([&] {
      platform::BatchHost batch;
      platform::setHost(&batch);
      const app::CommandOutcome outcome = app::runQuery(arguments, {s.directory(), ""});
      platform::setHost(&s.host);
      if (outcome.status != 1) throw std::runtime_error("the query found something: " + outcome.message);
    });
    times.anchor({"grep", "-c", "-i", "nobody@nowhere", pathOf(s, "CARDS.EDK")}, 1);
  }
  times.report();
}
BENCHMARK(BM_Exchange_QueryFindingNothing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace
