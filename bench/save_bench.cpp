// Saving one card rewrites the whole file and puts it in place safely, so
// it should cost about what copying the file and flushing the copy to disk
// costs: on a Name file of 30,000 cards (about 24 MB), at most 1.5 times
// BM_CopyAndFlush.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cardfile/current_file.h"
#include "cardform/saving.h"
#include "console/screen.h"
#include "files/file_entry.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

constexpr int CardCount = 30000;

// "Name 00001" to "Name 30000": a Name file in its own order.
std::vector<support::CardLines> sortedCards() {
  std::vector<support::CardLines> cards;
  for (int i = 1; i <= CardCount; ++i) {
    char number[8];
    std::snprintf(number, sizeof number, "%05d", i);
    cards.push_back({std::string("Name ") + number, "1 High Street", "Springfield"});
  }
  return cards;
}

void writeCardFile(support::Scenario& s) {
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(), sortedCards()));
}

// The card replaces card 29,999 of the file: nearly every card is compared,
// and the file keeps its size from one save to the next.
void typeCardOverForm() {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  std::string line = "Name 29999";
  line.resize(o.rightColumn - o.leftColumn + 1, ' ');
  console::putText(o.leftColumn, o.firstRow, 14, 0, line);
  cardfile::markCardChanged();
}

void BM_SaveOneCard(benchmark::State& state) {
  support::Scenario s;
  writeCardFile(s);
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    for (auto _ : state) {
      typeCardOverForm();
      cardform::saveCard();
    }
  });
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(cardfile::cardFile.endOffset));
}
BENCHMARK(BM_SaveOneCard)->Unit(benchmark::kMillisecond)->UseRealTime();

// Copies through a 64 KiB buffer into a new file and flushes it to disk.
bool copyAndFlush(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  std::vector<char> buffer(65536);
  bool ok = in >= 0 && out >= 0;
  ssize_t got;
  while (ok && (got = read(in, buffer.data(), buffer.size())) > 0) {
    ok = write(out, buffer.data(), static_cast<std::size_t>(got)) == got;
  }
  ok = ok && fsync(out) == 0;
  if (in >= 0) close(in);
  if (out >= 0) close(out);
  return ok;
}

void BM_CopyAndFlush(benchmark::State& state) {
  support::Scenario s;
  writeCardFile(s);
  const std::string from = (s.directory() / "CARDS.EDK").string();
  const std::string to = (s.directory() / "COPY.EDK").string();
  for (auto _ : state) {
    if (!copyAndFlush(from, to)) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.readFile("CARDS.EDK").size()));
}
BENCHMARK(BM_CopyAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
