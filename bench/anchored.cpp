/*
 * Builds the test cards and runs the comparison side of the paired benchmarks. Card data is
 * generated from numbers alone, so every run works on the same files, which are flushed before
 * timing starts. For each iteration a child process is spawned and waited for, its wall time is
 * added to a running total, and the totals become counters at the end.
 */
#include "anchored.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "cardfile/outline.h"

extern char** environ;

namespace bench {

std::vector<support::CardLines> nameCards(int count, int first, int step) {
  std::vector<support::CardLines> cards;
  cards.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // With first 10 and step 10, i = 2 gives 30: "Name 000030", "31 High Street", ZIP 62730,
    // phones 555-0030 and 556-0210. The zero padding makes text order equal number order up to
    // 999999.
    const int number = first + i * step;
    char name[16], street[32], city[32], office[24], home[24];
    std::snprintf(name, sizeof name, "Name %06d", number);
    std::snprintf(street, sizeof street, "%d High Street", number % 997 + 1);
    std::snprintf(city, sizeof city, "Springfield, IL 627%02d", number % 100);
    std::snprintf(office, sizeof office, "(217) 555-%04d", number % 10000);
    std::snprintf(home, sizeof home, "(217) 556-%04d", (number * 7) % 10000);
    cards.push_back({name, street, city, "", "", "", office, home, "Met at the spring fair; send the catalogue."});
  }
  return cards;
}

std::vector<support::CardLines> largeFileCards() { return nameCards(LargeFileCards, 10, 10); }

std::string cardLinesText(const std::vector<support::CardLines>& cards) {
  const cardfile::CardOutline outline = cardfile::defaultOutline();
  // The newline added below takes the last byte of lineBytes, so the text comes to exactly the
  // size reserved.
  const int width = outline.lineBytes - 1;
  std::string text;
  text.reserve(cards.size() * static_cast<std::size_t>(outline.lineCount) * outline.lineBytes);
  for (const support::CardLines& card : cards) {
    for (int line = 0; line < outline.lineCount; ++line) {
      std::string stored = line < static_cast<int>(card.size()) ? card[line] : "";
      stored.resize(width, ' ');
      text += stored + '\n';
    }
  }
  return text;
}

void writeFlushed(const support::Scenario& s, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  s.writeFile(name, bytes);
  // A read-only descriptor is enough, since fsync flushes the file's data whichever descriptor
  // wrote it.
  const int fd = open((s.directory() / name).c_str(), O_RDONLY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

int runCommand(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  // Inherited entries follow the caller's because getenv takes the first match: a passed LC_ALL=C
  // wins over an inherited LC_ALL.
  for (char** entry = environ; *entry != nullptr; ++entry) envp.push_back(*entry);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  // A child ended by a signal also gives -1, which no real exit status (0 to 255) can equal.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void PairedTimes::anchor(const std::vector<std::string>& command, int expectedStatus,
                         const std::vector<std::string>& environment) {
  int status = 0;
  // The time includes starting the process and waiting for its end.
  anchor_ += secondsOf([&] { status = runCommand(command, environment); });
  if (status != expectedStatus) state_.SkipWithError((command.front() + " failed").c_str());
}

void PairedTimes::report() {
  // Total seconds become milliseconds per iteration: 0.4 s over 8 iterations shows as 50.
  state_.counters["anchor_ms"] = benchmark::Counter(anchor_ * 1000, benchmark::Counter::kAvgIterations);
  if (anchor_ > 0) state_.counters["ratio"] = program_ / anchor_;
}

}  // namespace bench
