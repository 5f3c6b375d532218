// Fingerprints of texts (128-bit XXH3): what tells two versions of a card
// or of a vCard apart without keeping either, and what a card's UID is
// made from when nothing else names it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace exchange {

struct Fingerprint {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  // The empty fingerprint stands for "nothing": no text was printed.
  bool empty() const { return high == 0 && low == 0; }
  auto operator<=>(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(std::string_view text);
Fingerprint fingerprintOf(std::span<const std::uint8_t> bytes);

// 32 lower-case hexadecimal digits, and back; nothing for any other text.
std::string hexText(const Fingerprint& print);
std::optional<Fingerprint> fingerprintFromHex(std::string_view text);

struct FingerprintHash {
  std::size_t operator()(const Fingerprint& print) const { return static_cast<std::size_t>(print.low); }
};

}  // namespace exchange
