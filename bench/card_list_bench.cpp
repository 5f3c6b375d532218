// The list of the cards reads only the rows it shows and jumps by a binary
// search: a key in the list and a typed jump should cost on 30,000 cards
// what they cost on 3. Each round runs a run of keys in the list, so the
// time per key (items) includes drawing the list; bytes_per_row is what the
// terminal gets for a row moved with Down, scrolling included.
//
//   build/everdeck_bench --benchmark_filter=CardList
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anchored.h"
#include "cardfile/current_file.h"
#include "cardform/card_list.h"
#include "files/file_entry.h"
#include "platform/terminal/renderer.h"
#include "support/scenario.h"

namespace {

// The list of `cards`, opened at the middle card, runs `keys` and Esc each
// round; the screens at its key waits of the last round are kept.
void runList(support::Scenario& s, benchmark::State& state, const std::vector<support::CardLines>& cardLines,
             const std::string& keys, int keysPerRound) {
  const int cards = static_cast<int>(cardLines.size());
  bench::writeFlushed(s, "CARDS.EDK", support::cardFileBytes(support::defaultDesign(), cardLines));
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    cardfile::readCardNumber(cards / 2 + 1);
    for (auto _ : state) {
      state.PauseTiming();
      s.host.waits.clear();
      for (platform::KeyCode key : support::parseKeys(keys + "{Esc}")) s.host.keys.push_back(key);
      state.ResumeTiming();
      cardform::showCardList();
    }
  });
  state.SetItemsProcessed(state.iterations() * keysPerRound);
  state.SetLabel(std::to_string(cards) + " cards");
}

// A sorted Name file of state.range(0) cards.
std::vector<support::CardLines> nameFile(const benchmark::State& state) {
  return bench::nameCards(static_cast<int>(state.range(0)), 10, 10);
}

// Cards whose first lines differ in every character from the next card's:
// a scroll redraws every cell of every row.
std::vector<support::CardLines> unlikeLines(int count) {
  std::vector<support::CardLines> cards;
  for (int i = 0; i < count; ++i) {
    cards.push_back({std::string(44, static_cast<char>('A' + i % 2 * 13 + i % 13)) + std::to_string(100000 + i)});
  }
  return cards;
}

std::string repeated(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

void BM_CardListKey(benchmark::State& state) {
  support::Scenario s;
  runList(s, state, nameFile(state), repeated("{PgDn}{PgUp}", 50), 100);
}
BENCHMARK(BM_CardListKey)->Arg(3)->Arg(bench::LargeFileCards)->Unit(benchmark::kMicrosecond);

// Three typed digits, each a jump, and Esc to start anew, 25 times over
// with other digits each time.
void BM_CardListTypedJump(benchmark::State& state) {
  std::string keys;
  for (int i = 0; i < 25; ++i) keys += std::to_string(100 + i * 37 % 200) + "{Esc}";
  support::Scenario s;
  runList(s, state, nameFile(state), keys, 100);
}
BENCHMARK(BM_CardListTypedJump)->Arg(3)->Arg(bench::LargeFileCards)->Unit(benchmark::kMicrosecond);

// Down through 100 rows of the list, every screen rendered as the terminal
// would get it; the largest frame is the one of a scroll. The rows' texts
// are as unlike as they can be, so this is the most a row can cost.
void BM_CardListTerminalBytesPerRow(benchmark::State& state) {
  support::Scenario s;
  constexpr int Rows = 100;
  runList(s, state, unlikeLines(static_cast<int>(state.range(0))), repeated("{Down}", Rows), Rows);
  std::size_t bytes = 0;
  std::size_t largest = 0;
  platform::terminal::FrameRenderer renderer;
  for (std::size_t wait = 0; wait < s.host.waits.size(); ++wait) {
    const support::ScreenSnapshot& shown = s.host.waits[wait];
    platform::VideoState screen;
    screen.memory = shown.memory;
    screen.cursorColumn = shown.cursorColumn;
    screen.cursorRow = shown.cursorRow;
    const std::size_t frame = renderer.render(screen, false, shown.page).size();
    if (wait == 0) continue;  // the list's page drawn over the form
    bytes += frame;
    largest = std::max(largest, frame);
  }
  state.counters["bytes_per_row"] = static_cast<double>(bytes) / Rows;
  state.counters["largest_frame"] = static_cast<double>(largest);
}
BENCHMARK(BM_CardListTerminalBytesPerRow)->Arg(bench::LargeFileCards)->Unit(benchmark::kMicrosecond);

}  // namespace
