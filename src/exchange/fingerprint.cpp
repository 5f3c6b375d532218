/*
 * Hashes text or bytes to a 128-bit print and turns prints into hexadecimal text and back. Both
 * hash overloads end in the one for text, so equal bytes give equal prints.
 */
#include "exchange/fingerprint.h"

#include <charconv>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace exchange {

namespace {

constexpr std::size_t HalfDigits = 16;

std::optional<std::uint64_t> hexNumber(std::string_view digits) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // from_chars stops at the first character that is no digit, so the end is checked too.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

Fingerprint fingerprintOf(std::string_view text) {
  const XXH128_hash_t hash = XXH3_128bits(text.data(), text.size());
  return {hash.high64, hash.low64};
}

Fingerprint fingerprintOf(std::span<const std::uint8_t> bytes) {
  return fingerprintOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string hexText(const Fingerprint& print) {
  char digits[2 * HalfDigits + 1];
  for (std::size_t i = 0; i < HalfDigits; ++i) {
    // Highest digit first: i = 0 shifts by 60, i = 15 by 0. Leading zeros stay.
    digits[i] = "0123456789abcdef"[(print.high >> (60 - 4 * i)) & 0xF];
    digits[HalfDigits + i] = "0123456789abcdef"[(print.low >> (60 - 4 * i)) & 0xF];
  }
  return std::string(digits, 2 * HalfDigits);
}

std::optional<Fingerprint> fingerprintFromHex(std::string_view text) {
  if (text.size() != 2 * HalfDigits) return std::nullopt;
  for (const char c : text) {
    // from_chars would also take upper-case digits; refusing them leaves each print one spelling.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  const auto high = hexNumber(text.substr(0, HalfDigits));
  const auto low = hexNumber(text.substr(HalfDigits));
  if (!high || !low) return std::nullopt;
  return Fingerprint{*high, *low};
}

}  // namespace exchange
