// Random terminal input in random pieces at random times: the decoder must
// never crash, never hold on to unbounded input, and hand out only keys it
// can name (which are the codes it knows) and mouse actions on cells of a
// terminal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/keys.h"
#include "platform/terminal/key_decoder.h"

using platform::terminal::KeyDecoder;

namespace {

void checkKeys(KeyDecoder& decoder) {
  while (const platform::KeyCode key = decoder.pop()) {
    if (key == platform::Key::Mouse) {
      if (decoder.lastMouse().column < 0 || decoder.lastMouse().row < 0) std::abort();
    } else if (platform::terminal::keyName(key).empty()) {
      std::abort();
    }
  }
}

}  // namespace

// Layout of the input: repeated [split byte][bytes...]. The split byte's
// low five bits give the piece length, its top three bits the time step.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t split = data[at++];
    const std::size_t length = std::min<std::size_t>(split & 0x1F, size - at);
    now += (split >> 5) * 15;  // 0 to 105 ms, around the escape timeout
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    at += length;
    decoder.flush(now);
    checkKeys(decoder);
  }
  decoder.flush(now + KeyDecoder::EscapeTimeoutMs);
  checkKeys(decoder);
  if (decoder.nextDeadline().has_value()) std::abort();  // nothing may stay half-read
  return 0;
}
