/*
 * Judges from its first bytes what an input holds and whether it may be read in the format asked
 * for. contentOf sorts the input into a kind, formatOfContent turns the kind into a format, and
 * contentRefusal compares that with the requested format and words the refusal. UTF-16 text
 * usually contains NUL bytes, which contentOf counts as binary, so asUtf8 has to run before the
 * check.
 */
#include "exchange/input_format.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/charsets.h"

namespace exchange {

namespace {

constexpr std::size_t LookedAt = 64 * 1024;

constexpr std::array<std::string_view, 4> BinaryStarts = {
    std::string_view("PK\x03\x04", 4), "%PDF-", "\xD0\xCF\x11\xE0", "\x89PNG"};

// Folds the case of `text` alone, so `word` must be given in capitals. The cast is needed because
// std::toupper is undefined for negative char values.
bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  return std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) {
    return w == std::toupper(static_cast<unsigned char>(t));
  });
}

std::string_view firstText(std::string_view input) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  const std::size_t start = input.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos ? std::string_view() : input.substr(start);
}

const char* nameOf(InputFormat format) {
  switch (format) {
    case InputFormat::Json: return "JSON";
    case InputFormat::VCard: return "vCards";
    case InputFormat::Csv: break;
  }
  return "CSV";
}

}  // namespace

// The binary tests come first; empty or blank input falls through to CSV.
InputContent contentOf(std::string_view input) {
  const std::string_view start = input.substr(0, LookedAt);
  for (const std::string_view binary : BinaryStarts) {
    if (start.starts_with(binary)) return InputContent::Binary;
  }
  if (start.find('\0') != std::string_view::npos) return InputContent::Binary;
  const std::string_view text = firstText(input);
  if (startsWithWord(text, "BEGIN:VCARD")) return InputContent::VCard;
  if (text.starts_with('{') || text.starts_with('[')) return InputContent::Json;
  return InputContent::Csv;
}

std::optional<InputFormat> formatOfContent(InputContent content) {
  switch (content) {
    case InputContent::Json: return InputFormat::Json;
    case InputContent::VCard: return InputFormat::VCard;
    case InputContent::Csv: return InputFormat::Csv;
    case InputContent::Binary: break;
  }
  return std::nullopt;
}

std::optional<std::string> contentRefusal(InputFormat format, std::string_view input) {
  const InputContent content = contentOf(input);
  if (content == InputContent::Binary) {
    return "the file is not text (a spreadsheet, an archive or another binary file): save it as CSV first";
  }
  // Binary, the one kind without a format, has returned above, so the optional holds a value.
  const InputFormat holds = *formatOfContent(content);
  if (holds == format) return std::nullopt;
  if (format == InputFormat::VCard) return "the file holds no vCard: its first line is not BEGIN:VCARD";
  if (holds == InputFormat::Csv) return std::nullopt;  // the JSON reader says what is wrong
  // Only vCards or JSON get here: input starting with "[" but asked for as CSV gives "the file
  // holds JSON, not CSV (--format json reads it)".
  const std::string option = holds == InputFormat::VCard ? "vcard" : "json";
  return std::string("the file holds ") + nameOf(holds) + ", not " + nameOf(format) + " (--format " + option +
         " reads it)";
}

std::optional<std::string> asUtf8(std::string text) {
  // The mark tells the byte order and is cut off as two bytes before the conversion.
  const bool littleEndian = text.starts_with("\xFF\xFE");
  if (!littleEndian && !text.starts_with("\xFE\xFF")) return text;
  platform::CharsetText converted = platform::toUtf8(littleEndian ? "UTF-16LE" : "UTF-16BE", std::string_view(text).substr(2));
  if (converted.outcome != platform::CharsetText::Outcome::Converted) return std::nullopt;
  return std::move(converted.utf8);
}

}  // namespace exchange
