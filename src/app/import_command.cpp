/*
 * Turns CSV, JSON or vCard input into cards and puts them into an existing card file or a new one.
 * importFile fixes the order: decode the input, settle format and options, name the card file,
 * claim it, and only then hand over to importInto. The cards are built completely before one is
 * written, and faults found on the way arrive as exceptions, which importInto turns into outcomes
 * with places in the input. The steps share the current card file through cardFile, so the naming
 * must come before the rest. A dry run takes the same path and stops short of writing.
 */
#include "app/import_command.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <variant>

#include "app/command_card_file.h"
#include "app/diagnostics.h"
#include "cardfile/current_file.h"
#include "cardfile/session_claim.h"
#include "exchange/import.h"
#include "exchange/input_format.h"
#include "exchange/new_file.h"
#include "exchange/table.h"
#include "merge/merge.h"
#include "platform/dos.h"
#include "platform/file_claim.h"
#include "platform/host.h"
#include "platform/host_files.h"

namespace app {

namespace {

namespace dos = platform::dos;
using cardfile::cardFile;
using exchange::InputFormat;

constexpr std::string_view StandardInput = "-";

std::string inputName(const std::string& file) { return file == StandardInput ? "standard input" : file; }

// "-" is returned as it stands; joined to the working directory it would name a file there.
std::filesystem::path inputPath(const std::string& file, const StartupEnvironment& environment) {
  const std::filesystem::path path(file);
  if (file == StandardInput || !path.is_relative()) return path;
  return environment.workingDirectory / path;
}

struct FormatName {
  std::string_view name;
  InputFormat format;
};

// The format text has no entry, as it exists for export alone.
constexpr FormatName FormatNames[] = {{"csv", InputFormat::Csv}, {"json", InputFormat::Json}, {"vcard", InputFormat::VCard}};

std::optional<InputFormat> formatNamed(const std::string& name) {
  for (const FormatName& entry : FormatNames) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

// "LINE=COLUMN+COLUMN" as a map, or what is wrong with it.
std::variant<exchange::LineMap, std::string> lineMapOf(const std::string& text) {
  // The first '=' splits the text, so a column name may contain '=' but a line name may not.
  // "Name=First+Last" gives the line Name with the columns First and Last.
  const std::size_t equals = text.find('=');
  const std::string wrong = "--map takes LINE=COLUMN[+COLUMN...], not '" + text + "'";
  // Refuses a text without '=', one with nothing before it and one with nothing after it.
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return wrong;
  exchange::LineMap map{text.substr(0, equals), {}};
  std::string_view columns = std::string_view(text).substr(equals + 1);
  // Takes one column a turn. For "First+Last", '+' is at 5, so First is stored and six characters
  // are dropped; the next turn finds no '+', and substr up to npos yields the whole rest, Last.
  while (true) {
    const std::size_t plus = columns.find('+');
    const std::string_view column = columns.substr(0, plus);
    // Catches a doubled '+' and one at either end, as in "A++B" or "A+".
    if (column.empty()) return wrong;
    map.columns.emplace_back(column);
    if (plus == std::string_view::npos) break;
    columns.remove_prefix(plus + 1);
  }
  return map;
}

// The offset counts in the decoded text, not in the bytes of the file, so input must be the same
// text the cards were made from.
std::string placeText(const std::string& file, std::string_view input, std::size_t offset) {
  const exchange::TextPosition at = exchange::positionOf(input, offset);
  return inputName(file) + ", line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// The first few notes of a kind, each by its place, and how many more.
void appendNotes(std::vector<std::string>& lines, const std::string& file, std::string_view input,
                 const exchange::ValueNotes& notes) {
  for (const exchange::ValueNote& note : notes.first) lines.push_back(placeText(file, input, note.offset) + ": " + note.text);
  // count covers all the notes, first just those kept with their text: 12 notes with 5 kept end in
  // "... and 7 more".
  if (notes.count > notes.first.size()) lines.push_back("... and " + std::to_string(notes.count - notes.first.size()) + " more");
}

// Zero takes the plural form, so an empty import reads "0 cards".
std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What a dry run tells and an import notes besides: the values given
// their nearest forms, those left out, the columns left out.
std::vector<std::string> noteLines(const ExchangeRequest& request, std::string_view input,
                                   const exchange::ImportedCards& cards) {
  std::vector<std::string> lines;
  const exchange::ValueNotes& changed = cards.changedValues();
  if (changed.count > 0) {
    lines.push_back(plural(changed.count, "value was", "values were") + " given nearest forms in code page 437:");
    appendNotes(lines, request.file, input, changed);
  }
  const exchange::ValueNotes& leftOut = cards.leftOut();
  if (leftOut.count > 0) {
    lines.push_back(plural(leftOut.count, "value does", "values do") + " not fit on the cards and " +
                    (leftOut.count == 1 ? "is" : "are") + " left out:");
    appendNotes(lines, request.file, input, leftOut);
  }
  if (!cards.skippedColumns().empty()) {
    std::string columns;
    // The opening quote belongs to the separator: the names A and B become "A", "B".
    for (const std::string& name : cards.skippedColumns()) columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
    lines.push_back("columns left out: " + columns);
  }
  return lines;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// A dry run: on standard output what the import would add, card by card
// (its first line), and the notes; nothing is written.
CommandOutcome dryRun(const ExchangeRequest& request, std::string_view input, const exchange::ImportedCards& cards) {
  const std::size_t count = cards.count();
  // Whether there is a design chooses the text: a new file is described with its type and lines,
  // an existing one just by name.
  if (const auto& design = cards.newFileDesign()) {
    printLine(stdout, "would make " + cardFile.fileName + ", a " + std::string(exchange::fileTypeName(design->fileType)) +
                          " file of " + plural(count, "card", "cards") + " with the lines " +
                          joinedNames(exchange::designLineNames(*design)));
  } else {
    printLine(stdout, "would add " + plural(count, "card", "cards") + " to " + cardFile.fileName);
  }
  for (std::size_t card = 0; card < count; ++card) printLine(stdout, "  " + cards.firstLineOf(card));
  for (const std::string& line : noteLines(request, input, cards)) printLine(stdout, line);
  return {};
}

// Adds the notes to an outcome without displacing a message it already has, such as the one about
// replaced cards; in that case all the notes go to the details.
CommandOutcome withNotes(CommandOutcome outcome, const ExchangeRequest& request, std::string_view input,
                         const exchange::ImportedCards& cards) {
  std::vector<std::string> notes = noteLines(request, input, cards);
  if (notes.empty()) return outcome;
  // With no message yet, the first note becomes the message and is taken off the list, so that it
  // is not told twice.
  if (outcome.message.empty()) {
    outcome.message = notes.front();
    notes.erase(notes.begin());
  }
  outcome.details.insert(outcome.details.end(), notes.begin(), notes.end());
  return outcome;
}

CommandOutcome importIntoNewFile(const ExchangeRequest& request, std::string_view input, InputFormat format,
                                 const exchange::ImportOptions& options) {
  // The null pointer stands for "no existing file", so the layout must come from the input and the
  // options, and newFileDesign() is what the file is created from.
  const exchange::ImportedCards cards(format, input, options, nullptr);
  if (request.dryRun) return dryRun(request, input, cards);
  const std::int32_t written = exchange::createCardFile(cardFile.fileName, *cards.newFileDesign(), cards.newCards());
  // createCardFile returns how many cards it wrote. Of 10 cards with 8 written, 2 gave way to a
  // later card with the same sort key.
  const auto replaced = static_cast<std::int32_t>(cards.count()) - written;
  CommandOutcome outcome;
  if (replaced > 0) {
    outcome.message = std::to_string(replaced) + " of the cards had the sort key of a later card, which replaced them";
  }
  return withNotes(outcome, request, input, cards);
}

// The cards are made in the file's layout, so that every fault of the
// input is found before the file is touched, and then added as a merge
// adds them. With no row to add the file stays as it is, its backup too.
CommandOutcome importIntoExistingFile(const ExchangeRequest& request, std::string_view input, InputFormat format,
                                      const exchange::ImportOptions& options) {
  // Comes before the dry-run branch, so a dry run on a read-only file is refused as well.
  if (dos::isReadOnly(cardFile.fileName)) return failure(1, cardFile.fileName + " is read-only.");
  // The outline and the labels used below come from the header, so it must be loaded first.
  cardfile::loadHeader();
  const cardfile::CardOutline& outline = cardFile.outline;
  // A --type that agrees with the file is accepted; only a different one is refused.
  if (request.type && exchange::fileTypeNamed(*request.type) != outline.fileType) {
    return failure(1, cardFile.fileName + " is a " + std::string(exchange::fileTypeName(outline.fileType)) +
                          " file: --type applies to a new card file only");
  }
  // Declared before cards, which is given its address, and so destroyed after it.
  const exchange::ExistingFile existing{outline, exchange::cardColumns(outline, cardfile::loadedLabels())};
  const exchange::ImportedCards cards(format, input, options, &existing);
  // Made before the dry-run branch, so that a fault thrown while the records are built is reported
  // by a dry run too.
  const std::vector<std::uint8_t> records = cards.records();
  if (request.dryRun) return dryRun(request, input, cards);
  if (!records.empty()) merge::mergeCards(records);
  return withNotes({}, request, input, cards);
}

// The options as the import takes them, or what is wrong with them.
std::variant<exchange::ImportOptions, std::string> importOptions(const ExchangeRequest& request, InputFormat format) {
  exchange::ImportOptions options;
  options.lacked = request.transliterate ? platform::LackedCharacters::NearestForm : platform::LackedCharacters::Refuse;
  options.unknownColumns = request.ignoreUnknown ? exchange::ImportOptions::UnknownColumns::Skipped
                                                 : exchange::ImportOptions::UnknownColumns::Refused;
  if (request.type) options.fileType = exchange::fileTypeNamed(*request.type);
  // Tested before the maps are parsed: with vCard input even a well-formed --map is wrong usage.
  if (!request.maps.empty() && format == InputFormat::VCard) return std::string("import: --map is for CSV and JSON");
  for (const std::string& text : request.maps) {
    // Not const, so that the parsed map can be moved into the options further down.
    auto map = lineMapOf(text);
    if (const auto* wrong = std::get_if<std::string>(&map)) return "import: " + *wrong;
    options.maps.push_back(std::move(std::get<exchange::LineMap>(map)));
  }
  return options;
}

enum class CardFileState { Exists, New };

// Runs the import and turns its three exceptions into failures with status 1: InputError is one
// fault at one place, InputFaults a list of them with advice, ImportRefusal a message without a
// place. Other exceptions pass through to the caller.
CommandOutcome importInto(const ExchangeRequest& request, std::string_view input, InputFormat format,
                          const exchange::ImportOptions& options, CardFileState state) {
  try {
    if (state == CardFileState::Exists) return importIntoExistingFile(request, input, format, options);
    if (const std::optional<CommandOutcome> refused = refusedAsNewCardFile()) return *refused;
    return importIntoNewFile(request, input, format, options);
  } catch (const exchange::InputError& error) {
    return failure(1, placeText(request.file, input, error.offset) + ": " + error.message);
  } catch (const exchange::InputFaults& faults) {
    CommandOutcome outcome = failure(1, {});
    std::vector<std::string> lines;
    for (const exchange::InputError& fault : faults.listed) {
      lines.push_back(placeText(request.file, input, fault.offset) + ": " + fault.message);
    }
    // With 12 faults and 5 of them listed, the extra line speaks of 7 more values.
    if (faults.count > faults.listed.size()) {
      lines.push_back("... and " + plural(faults.count - faults.listed.size(), "more value", "more values") +
                      " the cards cannot hold");
    }
    lines.insert(lines.end(), faults.advice.begin(), faults.advice.end());
    // Needs at least one line, so InputFaults has to carry a listed fault or some advice.
    outcome.message = lines.front();
    outcome.details.assign(lines.begin() + 1, lines.end());
    return outcome;
  } catch (const exchange::ImportRefusal& refusal) {
    return failure(1, refusal.message);
  }
}

}  // namespace

// Input and options are checked before the card file is named, so a mistake in them ends the
// import without a claim being taken.
CommandOutcome importFile(const ExchangeRequest& request, const StartupEnvironment& environment) {
  std::optional<std::string> read = platform::readHostFile(inputPath(request.file, environment));
  if (!read) {
    return failure(platform::CannotRead, "cannot read " + inputName(request.file) + ": " + std::strerror(errno));
  }
  // From here on only the decoded text is used; the offsets in messages refer to it.
  const std::optional<std::string> input = exchange::asUtf8(std::move(*read));
  if (!input) return failure(1, inputName(request.file) + ": the file begins as UTF-16 but is not");
  const std::optional<InputFormat> format =
      request.format.empty() ? exchange::formatOfContent(exchange::contentOf(*input)) : formatNamed(request.format);
  const std::optional<std::string> refusal = exchange::contentRefusal(format.value_or(InputFormat::Csv), *input);
  if (refusal) return failure(1, inputName(request.file) + ": " + *refusal);
  const auto options = importOptions(request, *format);
  if (const auto* wrong = std::get_if<std::string>(&options)) return failure(platform::WrongUsage, *wrong);
  // Sets cardFile.fileName, which the host path, the claims and both import paths use.
  if (!nameCommandCardFile(request.name, environment)) {
    return failure(platform::CannotWrite, notDosNameMessage(request.name));
  }
  const auto hostPath = dos::hostPath(cardFile.fileName);
  if (!hostPath) return failure(platform::CannotWrite, cardFile.fileName + " cannot be created.");
  // The claim on the name keeps a second import from making the same new
  // file; the claim on the file keeps out the sessions that have it loaded.
  const std::optional<platform::FileClaim> nameClaim = platform::FileClaim::take(*hostPath);
  // Asked after the name claim is taken, so that an import holding the same claim cannot create
  // the file between this answer and the writing. nameClaim is a local and lives until importInto
  // has returned.
  const bool exists = cardfile::reopenCardFile();
  // A new file has nothing open to claim; && skips the second claim then.
  if (!nameClaim || (exists && cardfile::claimOpenCardFile() == cardfile::ClaimOutcome::Refused)) {
    return failure(1, cardfile::heldElsewhereText(cardFile.fileName));
  }
  return importInto(request, *input, *format, std::get<exchange::ImportOptions>(options),
                    exists ? CardFileState::Exists : CardFileState::New);
}

}  // namespace app
