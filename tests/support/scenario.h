// Runs the whole program headlessly: a temporary directory is drive C:, the
// keys come from a script, and the test then looks at the screen and files.
//
//   Scenario s;
//   s.writeFile("PHONE.EDK", bytes);
//   s.run({"phone"}, "{PgDn}{F9}q");
//   EXPECT_EQ(s.text(56, 23, 1), "2");
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_claim.h"
#include "support/script_host.h"

namespace support {

// Puts every module's state back to its start.
void resetProgramState();

class Scenario {
 public:
  Scenario();
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  const std::filesystem::path& directory() const { return directory_; }
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::vector<std::uint8_t> readFile(const std::string& name) const;
  bool fileExists(const std::string& name) const;
  // The claim a session of another process would take on the file `name`
  // of drive C:; nothing while one is held, or when there is no such file.
  std::optional<platform::FileClaim> claimFile(const std::string& name) const;

  // Runs the program with these arguments and keys until it leaves or the
  // keys run out. The title box's wait is skipped in time, not in order.
  void run(const std::vector<std::string>& arguments, std::string_view keys);
  // Runs a piece of the program with the host and drives set up, as the
  // program would run it (a fatal error or the end of the keys stops it).
  void call(const std::function<void()>& body, std::string_view keys = "");

  bool exited() const { return exited_; }
  int exitCode() const { return exitCode_; }
  bool keysRanOut() const { return keysRanOut_; }

  // The screen now: characters of a row, a stretch of cells, attributes.
  std::string row(int row) const;
  std::string text(int column, int row, int length) const;
  std::uint8_t attribute(int column, int row) const;
  // True when every cell of the stretch has this attribute.
  bool attributesAre(int column, int row, int length, std::uint8_t attribute) const;
  int cursorColumn() const;
  int cursorRow() const;

  // The screen as it was when the program waited for its n-th key (from 0).
  std::string rowAtWait(std::size_t wait, int row) const;
  std::uint8_t attributeAtWait(std::size_t wait, int column, int row) const;

  ScriptHost host;
  // EVERDECK_DRIVES for run(): other drive letters' host directories.
  std::string driveSetting;

 private:
  std::filesystem::path directory_;
  bool exited_ = false;
  int exitCode_ = -1;
  bool keysRanOut_ = false;
};

}  // namespace support
