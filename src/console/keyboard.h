// The polling key reader. The codes it returns (scan code in the high byte,
// character in the low byte) are named in platform/keys.h.
#pragma once

#include "platform/host.h"
#include "platform/keys.h"

namespace console {

using KeyCode = platform::KeyCode;

namespace Key = platform::Key;

constexpr std::uint8_t characterOf(KeyCode key) { return static_cast<std::uint8_t>(key & 0xFF); }

// Returns a waiting key or 0 at once.
KeyCode pollKey();
// Waits until a key arrives.
KeyCode waitKey();

}  // namespace console
