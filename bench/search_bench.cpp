// A search that finds nothing reads every card once, straight from the file,
// and compares all its lines with option T: its cost should grow with the
// card count alone, a whole walk over 30,000 cards staying well under a
// second. The tagged walk reads no card at all.
#include <benchmark/benchmark.h>

#include "cardfile/current_file.h"
#include "files/file_entry.h"
#include "search/search.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

void walkWholeFile(benchmark::State& state, bool taggedOnly) {
  support::Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(),
                                                  support::numberedCards(static_cast<int>(state.range(0)))));
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    search::SearchSettings& settings = search::searchSettings;
    settings.findText = settings.matchText = "NOWHERE";
    settings.matchWidth = static_cast<int>(settings.findText.size());
    settings.scope = search::SearchScope::WholeText;
    settings.taggedOnly = taggedOnly;
    for (auto _ : state) {
      cardfile::CardWalk walk = search::searchWalk();
      benchmark::DoNotOptimize(search::findMatch(walk, false));
    }
  });
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}

void BM_TextSearchFindingNothing(benchmark::State& state) { walkWholeFile(state, false); }
BENCHMARK(BM_TextSearchFindingNothing)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_TaggedSearchFindingNothing(benchmark::State& state) { walkWholeFile(state, true); }
BENCHMARK(BM_TaggedSearchFindingNothing)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
