// Output reads each card once, straight from the file, and writes it at
// once: its cost should grow with the card count alone, a text file of
// 30,000 cards staying well under a second.
#include <benchmark/benchmark.h>

#include "files/file_entry.h"
#include "output/writers.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

void writeWholeFile(benchmark::State& state, output::OutputTarget target) {
  support::Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(),
                                                  support::numberedCards(static_cast<int>(state.range(0)))));
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    output::OutputRequest request;
    request.target = target;
    request.outputPath = target == output::OutputTarget::ToCardFile ? "C:\\OUT.EDK" : "C:\\OUT.PRN";
    for (auto _ : state) output::writeOutput(request, nullptr);
  });
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}

void BM_TextFileOfAllCards(benchmark::State& state) { writeWholeFile(state, output::OutputTarget::ToTextFile); }
BENCHMARK(BM_TextFileOfAllCards)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_CardFileOfAllCards(benchmark::State& state) { writeWholeFile(state, output::OutputTarget::ToCardFile); }
BENCHMARK(BM_CardFileOfAllCards)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
