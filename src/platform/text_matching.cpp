/*
 * Names are reduced to a form that can be compared byte for byte, and UTF-8 text is counted or cut
 * by code point. Blanks are squeezed first; pure ASCII then takes a short path without ICU.
 * Counting and cutting look only at continuation bytes, not at whether the text is well-formed.
 */
#include "platform/text_matching.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "platform/utf8.h"

namespace platform {

namespace {

std::string withSingleBlanks(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t';
    // Leading and repeated blanks are skipped here, so at most one is left at the end to pop.
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string matchingForm(std::string_view utf8) {
  std::string text = withSingleBlanks(utf8);
  if (isAscii(text)) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
  // Folding comes before NFC because folded text may no longer be normalized.
  unicode = nfc->normalize(unicode.foldCase(), status);
  if (U_FAILURE(status)) return text;
  std::string folded;
  unicode.toUTF8String(folded);
  return folded;
}

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += isUtf8Continuation(c) ? 0 : 1;
  return count;
}

std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; at < utf8.size(); ++at) {
    // Stops at the lead byte after the last wanted character, keeping that character's
    // continuation bytes: "é1" cut to 1 gives 2 bytes.
    if (!isUtf8Continuation(utf8[at]) && taken++ == count) break;
  }
  return utf8.substr(0, at);
}

}  // namespace platform
