// Imports arbitrary bytes as CSV, JSON or vCard, into a new card file or
// into an existing one: every input either becomes a card file or is
// refused with a message, never read or written outside its buffers. A
// new file must export and import again; an existing file refused must
// keep its bytes; every card file written holds whole records.
// The first byte chooses JSON (0x01), the file type (0x06: subject,
// modified, name, basic), an existing file (0x08), vCard (0x10, over
// JSON) and nearest forms for what code page 437 lacks (0x20); the rest
// is the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/exchange_command.h"
#include "platform/batch_host.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

const char* const Types[] = {"subject", "modified", "name", "basic"};

app::CommandOutcome run(const support::Scenario& s, app::ExchangeRequest request) {
  return app::runExchangeCommand(request, {s.directory(), ""});
}

app::ExchangeRequest importing(const std::string& name, const std::string& file, const std::string& format,
                               std::optional<std::string> type, bool transliterate = false) {
  app::ExchangeRequest request;
  request.command = app::ExchangeRequest::Command::Import;
  request.name = name;
  request.file = file;
  request.format = format;
  request.type = std::move(type);
  request.transliterate = transliterate;
  return request;
}

app::ExchangeRequest exporting(const std::string& name, const std::string& output) {
  app::ExchangeRequest request;
  request.name = name;
  request.output = output;
  return request;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string format = choice & 0x10 ? "vcard" : choice & 0x01 ? "json" : "csv";
  const bool transliterate = choice & 0x20;
  const char* type = Types[(choice >> 1) & 0x03];
  const bool existing = choice & 0x08;

  support::Scenario s;
  platform::BatchHost batch;
  platform::setHost(&batch);
  const std::vector<std::uint8_t> cards = support::cardFileBytes(support::defaultDesign(), {{"Adams"}, {"Baker"}});
  if (existing) s.writeFile("CARDS.EDK", cards);
  s.writeFile("IN", std::vector<std::uint8_t>(data + 1, data + size));
  const app::CommandOutcome imported =
      run(s, importing("cards", "IN", format, existing ? std::nullopt : std::optional<std::string>(type), transliterate));
  if (existing && imported.status != 0 && s.readFile("CARDS.EDK") != cards) std::abort();
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "CARDS.EDK", cards}});
  if (existing || imported.status != 0) return 0;

  // What a new file exports, it imports again; without a sort the cards
  // come back the same.
  if (run(s, exporting("cards", "OUT.CSV")).status != 0) std::abort();
  if (run(s, importing("again", "OUT.CSV", "csv", type)).status != 0) std::abort();
  if (run(s, exporting("again", "AGAIN.CSV")).status != 0) std::abort();
  if (std::string(type) == "basic" && s.readFile("OUT.CSV") != s.readFile("AGAIN.CSV")) std::abort();
  fuzz::checkWrittenCardFiles(s.directory());
  return 0;
}
