/*
 * Answers every wait for a key with Esc and reads a steady clock, whose milliseconds serve only to
 * measure intervals.
 */
#include "platform/batch_host.h"

#include <chrono>

#include "platform/keys.h"

namespace platform {

KeyCode BatchHost::waitKey() { return Key::Esc; }

std::int64_t BatchHost::nowMs() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

}  // namespace platform
