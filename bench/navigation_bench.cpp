// Paging costs one seek and one read of one record, whatever the file size:
// PgDn on a file of 30,000 cards should cost what it costs on 3 cards.
#include <benchmark/benchmark.h>

#include "cardfile/current_file.h"
#include "cardform/card_view.h"
#include "files/file_entry.h"
#include "support/card_files.h"
#include "support/scenario.h"

namespace {

void BM_PageDown(benchmark::State& state) {
  support::Scenario s;
  s.writeFile("CARDS.EDK", support::cardFileBytes(support::defaultDesign(),
                                                  support::numberedCards(static_cast<int>(state.range(0)))));
  s.call([&] {
    files::enterFileName(files::EntryMode::Load, "CARDS");
    for (auto _ : state) {
      cardfile::readCard(+1);
      cardform::showCard();
    }
  });
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}
BENCHMARK(BM_PageDown)->Arg(3)->Arg(30000);

}  // namespace
