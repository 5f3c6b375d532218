#include "app/query_command.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "app/command_card_file.h"
#include "app/command_options.h"
#include "exchange/export.h"
#include "exchange/mail_query_format.h"
#include "exchange/text_format.h"
#include "platform/cp437_conversion.h"
#include "platform/host.h"
#include "search/search.h"
#include "search/text_matcher.h"

namespace app {

namespace {

using Kind = OptionSpec::Kind;

// As grep has it: no card found is status 1, which mail programs take for
// "no match".
constexpr int NothingFound = 1;

const OptionSpec QueryOptions[] = {
    {"--format", Kind::Value, {"text", "mutt", "aerc", "csv", "json"}},
    {"--match-case", Kind::Flag, {}},
};

struct QueryWriter {
  exchange::ExportLayout layout;
  std::unique_ptr<exchange::CardWriter> writer;
  exchange::MailQueryWriter* mailQuery = nullptr;  // the writer, for --format mutt and aerc
};

std::unique_ptr<QueryWriter> makeQueryWriter(const std::string& format) {
  auto query = std::make_unique<QueryWriter>();
  query->layout = exchange::loadedLayout();
  if (format == "mutt" || format == "aerc") {
    auto mailQuery = std::make_unique<exchange::MailQueryWriter>(
        query->layout, format == "mutt" ? exchange::QueryHeading::Count : exchange::QueryHeading::None);
    query->mailQuery = mailQuery.get();
    query->writer = std::move(mailQuery);
  } else if (format == "csv" || format == "json") {
    query->writer = exchange::makeWriter(format == "csv" ? exchange::ExportFormat::Csv : exchange::ExportFormat::Json,
                                         query->layout);
  } else {
    query->writer = std::make_unique<exchange::TextWriter>(query->layout, exchange::TextShape::Lines);
  }
  return query;
}

// The cards with the text on any line, as the search's option T finds it.
// The text goes into code page 437 as typed text does, a character the
// code page lacks in its nearest form; one that has none is on no card.
exchange::CardFilter cardsHolding(const std::string& text, bool matchCase) {
  std::string cardText;
  if (platform::toCp437(text, platform::LackedCharacters::NearestForm, cardText).fault) {
    return [](std::span<const std::uint8_t>) { return false; };
  }
  const search::CaseRule rule = matchCase ? search::CaseRule::Heeded : search::CaseRule::Folded;
  return [matcher = std::make_shared<const search::TextMatcher>(cardText, rule)](std::span<const std::uint8_t> card) {
    return search::cardHoldsText(*matcher, card);
  };
}

}  // namespace

CommandOutcome runQuery(std::span<const std::string> arguments, const StartupEnvironment& environment) {
  const auto read = readCommandArguments(arguments, QueryOptions);
  if (const auto* problem = std::get_if<std::string>(&read)) return failure(platform::WrongUsage, "query: " + *problem);
  const CommandArguments& taken = std::get<CommandArguments>(read);
  if (taken.operands.size() != 2) return failure(platform::WrongUsage, "query: needs a card file and the text to find");
  const CommandCardFileCloser closer;
  if (std::optional<CommandOutcome> refused = openCommandCardFile(taken.operands[0], environment)) return *refused;
  const std::unique_ptr<QueryWriter> query = makeQueryWriter(taken.value("--format").value_or("text"));
  const exchange::CardFilter filter = cardsHolding(taken.operands[1], taken.given("--match-case"));
  const std::optional<std::int32_t> cards = exchange::writeCards(*query->writer, stdout, filter);
  if (!cards) return failure(platform::CannotWrite, std::string("cannot write standard output: ") + std::strerror(errno));
  const std::int32_t found = query->mailQuery ? query->mailQuery->addressCount() : *cards;
  CommandOutcome outcome;
  outcome.status = found == 0 ? NothingFound : 0;
  return outcome;
}

}  // namespace app
