// The host of the real program: the terminal it was started in. While it
// exists the terminal is in raw mode (no echo, no signals, no flow control)
// on the alternate screen, with xterm asked to send ESC for Alt. The
// terminal is put back as it was on every way out: destruction, exit(),
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, a crash signal, and around the command
// shell.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace platform::terminal {

class TtyHost final : public Host {
 public:
  // Throws std::runtime_error when standard input or output is no terminal.
  TtyHost();
  ~TtyHost() override;
  TtyHost(const TtyHost&) = delete;
  TtyHost& operator=(const TtyHost&) = delete;

  KeyCode pollKey() override;
  KeyCode waitKey() override;
  void sleepMs(int milliseconds) override;
  DateTime now() override;
  bool monochromeDisplay() override;
  void runCommandShell(const std::string& shellPath, const std::string& hostDirectory) override;

 private:
  struct Size {
    int columns = 0;
    int rows = 0;
    bool operator==(const Size&) const = default;
  };

  void present();
  // Waits up to `timeoutMs` (-1: no limit) for input or a resize, then
  // decodes whatever arrived.
  void pumpInput(int timeoutMs);
  // How long the decoder may still wait for the rest of a sequence; -1
  // when nothing is half-read.
  int escapeTimeoutMs() const;

  KeyDecoder decoder_;
  FrameRenderer renderer_;
  bool monochrome_;
  Size shownSize_;
  bool showingSizeNotice_ = false;
};

}  // namespace platform::terminal
