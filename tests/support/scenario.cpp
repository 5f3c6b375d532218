/*
 * Gives a test its own drive directory and scripted host, runs program code against them, and
 * reads the outcome from the global screen memory, the host's snapshots and the files. The
 * constructor points global platform state at this object and the destructor takes it back, so two
 * scenarios must not overlap in one process. Program code runs through call(), which turns the two
 * expected endings into flags.
 */
#include "support/scenario.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "cardfile/owned_file.h"
#include "platform/dos.h"
#include "platform/module_state.h"
#include "platform/video.h"
#include "app/exit_clean_up.h"
#include "app/program.h"

namespace support {

void resetProgramState() { platform::resetModuleStates(); }

namespace {

std::filesystem::path makeTemporaryDirectory() {
  // The process id keeps test processes apart, the counter the scenarios within one process.
  static std::atomic<int> counter{0};
  const auto path = std::filesystem::temp_directory_path() /
                    ("everdeck-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // An earlier process with the same id may have left a directory of this name.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

Scenario::Scenario() : directory_(makeTemporaryDirectory()) {
  // The reset comes before the host and drives are set, so that they are set on fresh state.
  resetProgramState();
  platform::setHost(&host);
  platform::dos::initDrives(directory_, "");
}

Scenario::~Scenario() {
  platform::dos::initDrives(directory_, "");  // closes what the program left open
  // A claim is on a file's inode, which the removal below frees for the
  // files of tests running beside this one.
  cardfile::ownedCardFile.claim.reset();
  // The host is a member and dies with this object, so the global pointer must not outlive it.
  platform::setHost(nullptr);
  // With an error code remove_all reports a failure instead of throwing, which in a destructor
  // would end the test process.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void Scenario::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  const auto path = directory_ / name;
  // The name may hold a subdirectory, which is made here.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Scenario::readFile(const std::string& name) const {
  std::ifstream in(directory_ / name, std::ios::binary);
  // A missing file reads as an empty vector, the same as an empty one; fileExists tells them
  // apart.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Scenario::fileExists(const std::string& name) const {
  return std::filesystem::exists(directory_ / name);
}

std::optional<platform::FileClaim> Scenario::claimFile(const std::string& name) const {
  const std::optional<platform::FileIdentity> file = platform::identityOfPath(directory_ / name);
  return file ? platform::FileClaim::take(*file) : std::nullopt;
}

// Any exception but these two goes on to the test. The flags are not cleared here, so after
// several calls they tell whether one of them ended that way.
void Scenario::call(const std::function<void()>& body, std::string_view keys) {
  host.type(keys);
  app::installLeaveCleanUp();
  try {
    body();
  } catch (const platform::ProgramExit& exit) {
    exited_ = true;
    exitCode_ = exit.code;
  } catch (const ScriptEnded&) {
    keysRanOut_ = true;
  }
}

void Scenario::run(const std::vector<std::string>& arguments, std::string_view keys) {
  call([&] { app::runProgram(arguments, {directory_, driveSetting}); }, keys);
}

std::string Scenario::row(int row) const { return text(0, row, platform::ScreenColumns); }

std::string Scenario::text(int column, int row, int length) const {
  std::string result;
  for (int i = 0; i < length; ++i) {
    // A cell takes two bytes, so cell i lies i * 2 bytes on: a length of 3 reads at +0, +2 and +4.
    const int offset = platform::cellOffset(column, row) + i * 2;
    // Past the end of video memory the text is cut short, so it can be shorter than `length`.
    if (offset >= platform::VideoBytes) break;
    result += static_cast<char>(platform::video.memory[offset]);
  }
  return result;
}

std::uint8_t Scenario::attribute(int column, int row) const { return platform::attributeAt(column, row); }

bool Scenario::attributesAre(int column, int row, int length, std::uint8_t attribute) const {
  for (int i = 0; i < length; ++i) {
    const int offset = platform::cellOffset(column, row) + i * 2 + 1;
    // A stretch that runs past the end of video memory counts as a mismatch, where text() would
    // just stop.
    if (offset >= platform::VideoBytes || platform::video.memory[offset] != attribute) return false;
  }
  return true;
}

int Scenario::cursorColumn() const { return platform::video.cursorColumn; }
int Scenario::cursorRow() const { return platform::video.cursorRow; }

std::string Scenario::rowAtWait(std::size_t wait, int row) const {
  // at() throws std::out_of_range when the program waited fewer times than the test assumes.
  const ScreenSnapshot& snapshot = host.waits.at(wait);
  std::string result;
  for (int column = 0; column < platform::ScreenColumns; ++column) {
    result += static_cast<char>(snapshot.memory[platform::cellOffset(column, row)]);
  }
  return result;
}

std::uint8_t Scenario::attributeAtWait(std::size_t wait, int column, int row) const {
  return host.waits.at(wait).memory[platform::cellOffset(column, row) + 1];
}

}  // namespace support
