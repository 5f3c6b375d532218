#include "platform/batch_host.h"

#include "platform/keys.h"

namespace platform {

KeyCode BatchHost::waitKey() { return Key::Esc; }

}  // namespace platform
