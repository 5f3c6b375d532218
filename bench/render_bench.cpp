// What a frame costs on the wire and in time: the terminal renderer on a
// full-screen change, on a card change (50 cells on each of 16 rows, the
// card text area), the same centred in a 132 x 43 terminal, and on an
// unchanged screen (what every keyboard poll of a long walk presents).
#include <benchmark/benchmark.h>

#include "platform/terminal/renderer.h"
#include "platform/video.h"

namespace {

using platform::VideoState;
using platform::terminal::FrameRenderer;
using platform::WindowSize;

constexpr int CardLeft = 25, CardTop = 4, CardColumns = 50, CardRows = 16;

// A screen like the program's: box-drawing frame, labels, coloured rows.
VideoState cardScreen(char letter) {
  VideoState screen;
  for (int row = 0; row < platform::ScreenRows; ++row) {
    for (int column = 0; column < platform::ScreenColumns; ++column) {
      const int offset = platform::cellOffset(column, row);
      const bool frame = row == 2 || row == 22 || column == 9 || column == 76;
      const bool card = row >= CardTop && row < CardTop + CardRows && column >= CardLeft &&
                        column < CardLeft + CardColumns;
      screen.memory[offset] = frame ? 0xCD : card ? static_cast<std::uint8_t>(letter + (column + row) % 20) : ' ';
      screen.memory[offset + 1] = frame ? 0x4F : card ? 0x0E : 0x1F;
    }
  }
  screen.cursorRow = platform::HiddenCursorRow;
  return screen;
}

void renderAlternating(benchmark::State& state, const VideoState& first, const VideoState& second,
                       WindowSize size = {}) {
  FrameRenderer renderer;
  renderer.resize(size);
  renderer.render(first, false);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    const std::string out = renderer.render(flip ? first : second, false);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
    flip = !flip;
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}

void BM_RenderFullScreenChange(benchmark::State& state) {
  VideoState first;
  VideoState second;
  for (int i = 0; i < platform::VideoBytes; i += 2) {
    first.memory[i] = static_cast<std::uint8_t>('A' + (i / 2) % 26);
    first.memory[i + 1] = static_cast<std::uint8_t>((i / 2) % 7 + 0x10);
    second.memory[i] = static_cast<std::uint8_t>(0xB0 + (i / 2) % 48);
    second.memory[i + 1] = static_cast<std::uint8_t>((i / 2) % 5 + 0x40);
  }
  first.cursorRow = second.cursorRow = platform::HiddenCursorRow;
  renderAlternating(state, first, second);
}
BENCHMARK(BM_RenderFullScreenChange);

void BM_RenderCardChange(benchmark::State& state) {
  renderAlternating(state, cardScreen('a'), cardScreen('K'));
}
BENCHMARK(BM_RenderCardChange);

void BM_RenderCardChangeCentred(benchmark::State& state) {
  renderAlternating(state, cardScreen('a'), cardScreen('K'), {132, 43});
}
BENCHMARK(BM_RenderCardChangeCentred);

void BM_RenderUnchangedScreen(benchmark::State& state) {
  const VideoState screen = cardScreen('a');
  renderAlternating(state, screen, screen);
}
BENCHMARK(BM_RenderUnchangedScreen);

}  // namespace
