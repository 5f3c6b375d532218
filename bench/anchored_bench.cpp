// The whole-file jobs at the speed of the disk: each runs the program's own
// path on the 30,000-card Name file (about 24 MB) and, in the same
// iteration, a Unix command doing the same disk work, and reports the ratio.
// The goals: search and search-and-tag 2x grep, output 2x cp, deletion 1.5x and a save 1.3x a
// flushed dd copy, merge 2x sort of the same lines (3x for an input of
// 30,000 cards, which takes the sort several passes).
//
//   build/everdeck_bench --benchmark_filter=Anchored
#include <algorithm>
#include <filesystem>
#include <string>

#include "anchored.h"
#include "app/file_commands.h"
#include "cardfile/current_file.h"
#include "cardfile/tags.h"
#include "cardform/saving.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "merge/merge.h"
#include "output/writers.h"
#include "platform/keymap.h"
#include "search/search.h"
#include "support/scenario.h"

namespace {

using bench::PairedTimes;

std::string pathOf(const support::Scenario& s, const std::string& name) { return (s.directory() / name).string(); }

// CARDS.EDK, the large file, loaded.
void loadLargeFile(support::Scenario& s) {
  bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), bench::largeFileCards()));
  files::enterFileName(files::EntryMode::Load, "CARDS");
}

// A flushed copy of the card file, as a rewrite of it costs at the least.
std::vector<std::string> flushedCopy(const support::Scenario& s) {
  return {"dd", "if=" + pathOf(s, "CARDS.EDK"), "of=" + pathOf(s, "COPY.EDK"), "bs=64k", "conv=fsync"};
}

// The version before the last rewrite (kept as the backup) becomes the card
// file again, and is loaded.
void restoreFromBackup(const support::Scenario& s) {
  std::filesystem::rename(s.directory() / "CARDS.BAK", s.directory() / "CARDS.EDK");
  files::enterFileName(files::EntryMode::Load, "CARDS");
}

void pushKeys(support::Scenario& s, std::string_view keys) {
  for (platform::KeyCode key : support::parseKeys(keys)) s.host.keys.push_back(key);
}

void BM_Anchored_SearchAllCards(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  s.call([&] {
    loadLargeFile(s);
    search::SearchSettings& settings = search::searchSettings;
    settings.findText = settings.matchText = "NOWHERE";
    settings.matchWidth = static_cast<int>(settings.findText.size());
    settings.scope = search::SearchScope::WholeText;
    settings.allCards = true;
    for (auto _ : state) {
      times.program([] {
        cardfile::CardWalk walk = search::searchWalk();
        benchmark::DoNotOptimize(search::findMatch(walk, false));
      });
      times.anchor({"grep", "-c", "NOWHERE", pathOf(s, "CARDS.EDK")}, 1);
    }
  });
  times.report();
}
BENCHMARK(BM_Anchored_SearchAllCards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// S with options "+AT" tagging the 1,000 matches of the large file; the
// anchor counts the lines with the text. Either the cards of one stretch
// match ("Name 01..."), or every 30th card holds the text in its note.
void searchAndTag(benchmark::State& state, const std::string& text, bool spread) {
  std::vector<support::CardLines> cards = bench::largeFileCards();
  if (spread) {
    for (std::size_t card = 29; card < cards.size(); card += 30) cards[card].back() = "Met at the " + text + " fair.";
  }
  support::Scenario s;
  PairedTimes times(state);
  s.call([&] {
    bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cards));
    files::enterFileName(files::EntryMode::Load, "CARDS");
    for (auto _ : state) {
      cardfile::clearTags();
      search::searchSettings = {};
      pushKeys(s, text + "{Enter}+at{Enter}");
      times.program([] { search::searchCommand(search::SearchKind::NewSearch, search::SearchPlace::MainScreen); });
      times.anchor({"grep", "-c", text, pathOf(s, "CARDS.EDK")});
    }
    if (cardfile::tagTable.count != 1000) state.SkipWithError("not every match was tagged");
  });
  times.report();
}

void BM_Anchored_SearchAndTagOneStretch(benchmark::State& state) { searchAndTag(state, "Name 01", false); }
BENCHMARK(BM_Anchored_SearchAndTagOneStretch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Anchored_SearchAndTagSpread(benchmark::State& state) { searchAndTag(state, "autumn", true); }
BENCHMARK(BM_Anchored_SearchAndTagSpread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Anchored_OutputAllCards(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  s.call([&] {
    loadLargeFile(s);
    output::OutputRequest request;
    request.target = output::OutputTarget::ToTextFile;
    request.outputPath = "C:\\OUT.PRN";
    for (auto _ : state) {
      // Both sides write a new file, not over the one of the iteration before.
      std::filesystem::remove(s.directory() / "OUT.PRN");
      std::filesystem::remove(s.directory() / "COPY.EDK");
      times.program([&] { output::writeOutput(request, nullptr); });
      times.anchor({"cp", pathOf(s, "CARDS.EDK"), pathOf(s, "COPY.EDK")});
    }
  });
  times.report();
}
BENCHMARK(BM_Anchored_OutputAllCards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// F10 with every 30th card tagged.
void BM_Anchored_DeleteTaggedCards(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  s.call([&] {
    loadLargeFile(s);
    for (auto _ : state) {
      for (int number = 30; number <= bench::LargeFileCards; number += 30) cardfile::setTag(number, true);
      pushKeys(s, "y");
      times.program([] { app::deleteTaggedCards(); });
      times.anchor(flushedCopy(s));
      restoreFromBackup(s);
    }
  });
  times.report();
}
BENCHMARK(BM_Anchored_DeleteTaggedCards)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// F4 of IN.EDK, `inputCards` cards in reverse order, into a file of
// `currentCards` cards whose keys interleave with them; the anchor sorts the
// lines of both.
void mergeInto(benchmark::State& state, int inputCards, int currentCards) {
  const std::vector<support::CardLines> current = bench::nameCards(currentCards, 10, 10);
  std::vector<support::CardLines> input = bench::nameCards(inputCards, 5, currentCards / inputCards * 10);
  std::reverse(input.begin(), input.end());
  support::Scenario s;
  bench::writeFlushed(s, "IN.EDK", support::cardFileBytes(support::defaultDesign(), input));
  std::vector<support::CardLines> both = current;
  both.insert(both.end(), input.begin(), input.end());
  const std::string lines = bench::cardLinesText(both);
  bench::writeFlushed(s, "LINES.TXT", {lines.begin(), lines.end()});
  PairedTimes times(state);
  s.call([&] {
    bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), current));
    files::enterFileName(files::EntryMode::Load, "CARDS");
    for (auto _ : state) {
      pushKeys(s, "IN.EDK{Enter}n");
      times.program([] { merge::mergeFile(); });
      times.anchor({"sort", pathOf(s, "LINES.TXT")}, 0, {"LC_ALL=C"});
      restoreFromBackup(s);
    }
  });
  state.SetLabel(std::to_string(inputCards) + " into " + std::to_string(currentCards));
  times.report();
}

void BM_Anchored_Merge800Into800(benchmark::State& state) { mergeInto(state, 800, 800); }
BENCHMARK(BM_Anchored_Merge800Into800)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

void BM_Anchored_Merge800Into30000(benchmark::State& state) { mergeInto(state, 800, bench::LargeFileCards); }
BENCHMARK(BM_Anchored_Merge800Into30000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// An input of 375 runs of the sort, merged in three passes.
void BM_Anchored_Merge30000Into30000(benchmark::State& state) {
  mergeInto(state, bench::LargeFileCards, bench::LargeFileCards);
}
BENCHMARK(BM_Anchored_Merge30000Into30000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// F2 of a card typed over card 29,999 (the file keeps its size).
void BM_Anchored_SaveOneCard(benchmark::State& state) {
  support::Scenario s;
  PairedTimes times(state);
  s.call([&] {
    loadLargeFile(s);
    const cardfile::CardOutline& o = cardfile::cardFile.outline;
    std::string line = bench::largeFileCards()[29998].front();
    line.resize(o.rightColumn - o.leftColumn + 1, ' ');
    for (auto _ : state) {
      console::putText(o.leftColumn, o.firstRow, 14, 0, line);
      cardfile::markCardChanged();
      times.program([] { cardform::saveCard(); });
      times.anchor(flushedCopy(s));
    }
  });
  times.report();
}
BENCHMARK(BM_Anchored_SaveOneCard)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

}  // namespace
