/*
 * Turns bytes into UTF-8 by way of UTF-16, with an ICU converter opened and closed within each
 * call.
 */
#include "platform/charsets.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

CharsetText toUtf8(std::string_view charset, std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string name(charset);
  const std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name.c_str(), &status));
  if (U_FAILURE(status)) return {CharsetText::Outcome::UnknownCharset, {}};
  // ICU's default would put in a replacement character; stopping makes a bad byte an error.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  // No byte gives more than two UTF-16 units.
  std::vector<UChar> units(bytes.size() * 2 + 2);
  const int32_t length = ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()),
                                       bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  // Also catches a failure to set the callback, since ICU calls do nothing once the status holds a
  // failure.
  if (U_FAILURE(status)) return {CharsetText::Outcome::InvalidBytes, {}};
  CharsetText text;
  // Reads the units in place, without copying them first.
  icu::UnicodeString(false, units.data(), length).toUTF8String(text.utf8);
  return text;
}

}  // namespace platform
