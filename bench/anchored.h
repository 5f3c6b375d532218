// Benchmarks paired with a Unix command that does the same amount of disk
// work: each iteration times the program's own path, then the command on
// the same files, and the benchmark reports both and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/card_files.h"
#include "support/scenario.h"

namespace bench {

// Name file cards "Name NNNNNN" with an address, phones and a note; the
// numbers run from `first` in steps of `step`, so files built with
// different starts interleave when merged.
std::vector<support::CardLines> nameCards(int count, int first, int step);

// The 30,000-card Name file (about 24 MB) every pair runs on.
constexpr int LargeFileCards = 30000;
std::vector<support::CardLines> largeFileCards();

// The cards' lines as text, one card line a line, blank-padded as stored.
std::string cardLinesText(const std::vector<support::CardLines>& cards);

// Writes a file of the scenario's drive C: and flushes it to disk, so that
// its write-back does not fall into a timed stretch.
void writeFlushed(const support::Scenario& s, const std::string& name, const std::vector<std::uint8_t>& bytes);

// Runs a command (found on PATH) with its output thrown away and gives its
// exit status; `environment` entries go before the inherited ones.
int runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

template <typename Body>
double secondsOf(Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The times of both sides, iteration by iteration; the program's time is
// the iteration's time (the benchmarks use manual time).
class PairedTimes {
 public:
  explicit PairedTimes(benchmark::State& state) : state_(state) {}
  // Times the program's side of one iteration.
  template <typename Body>
  void program(Body&& body) {
    const double seconds = secondsOf(body);
    state_.SetIterationTime(seconds);
    program_ += seconds;
  }
  // Times the anchor command of the same iteration; a failed command (exit
  // status other than `expectedStatus`) ends the benchmark with an error.
  void anchor(const std::vector<std::string>& command, int expectedStatus = 0,
              const std::vector<std::string>& environment = {});
  // Sets the counters anchor_ms (per iteration) and ratio (program / anchor).
  void report();

 private:
  benchmark::State& state_;
  double program_ = 0;
  double anchor_ = 0;
};

}  // namespace bench
