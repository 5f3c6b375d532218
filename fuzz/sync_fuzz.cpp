// Syncs a card file with a directory that holds one vCard file of
// arbitrary bytes, beside an identity file of arbitrary bytes: nothing
// crashes, every card file written holds whole records, and once a second
// sync has run a third changes no file.
// Input: the vCard file, then two NUL bytes and the identity file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/subcommands.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

namespace fs = std::filesystem;

void sync(const support::Scenario& s) {
  const std::vector<std::string> arguments = {"sync", "cards", "vdir"};
  app::runSubcommand(*app::findSubcommand(arguments), arguments, {s.directory(), ""});
}

std::map<fs::path, fuzz::Bytes> filesOf(const support::Scenario& s) {
  std::map<fs::path, fuzz::Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(s.directory())) {
    if (entry.is_regular_file()) files[entry.path()] = fuzz::readHostFile(entry.path());
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view vcard = input.substr(0, split);
  const std::string_view identities = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);

  support::Scenario s;
  const fuzz::Bytes cards = support::cardFileBytes(support::defaultDesign(), {{"Adams", "1 Elm Row"}, {"Baker"}});
  s.writeFile("CARDS.EDK", cards);
  fs::create_directory(s.directory() / "vdir");
  s.writeFile("vdir/fuzz.vcf", fuzz::Bytes(vcard.begin(), vcard.end()));
  if (!identities.empty()) s.writeFile("CARDS.UID", fuzz::Bytes(identities.begin(), identities.end()));
  sync(s);
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "CARDS.EDK", cards}});
  sync(s);
  const std::map<fs::path, fuzz::Bytes> settled = filesOf(s);
  sync(s);
  if (filesOf(s) != settled) std::abort();
  return 0;
}
