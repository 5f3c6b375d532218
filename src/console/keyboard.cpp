#include "console/keyboard.h"

namespace console {

KeyCode pollKey() { return platform::host().pollKey(); }

KeyCode waitKey() {
  KeyCode key = Key::None;
  while (key == Key::None) key = platform::host().waitKey();
  return key;
}

}  // namespace console
