// The host of the commands that run without a terminal (export, import):
// no screen is shown and no user is asked. No key is ever waiting, so Esc
// never stops a long step, and a wait for a key (the one a fatal error
// makes before it leaves) returns at once.
#pragma once

#include "platform/host.h"

namespace platform {

class BatchHost final : public Host {
 public:
  KeyCode pollKey() override { return 0; }
  KeyCode waitKey() override;
  KeyCode waitKeyFor(int) override { return 0; }
  MouseEvent mouseEvent() override { return {}; }
  void sleepMs(int) override {}
  bool screenShown() override { return true; }
  WindowSize windowSize() override { return {}; }
  DateTime now() override { return localNow(); }
  std::int64_t nowMs() override;
  bool monochromeDisplay() override { return true; }
  void runCommandShell(const std::string&, const std::string&) override {}
};

}  // namespace platform
