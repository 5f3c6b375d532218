// The host of the real program: the terminal it was started in. While the
// program has it, the terminal is in raw mode (no echo, no signals, no flow
// control) on the alternate screen, with xterm asked to send ESC for Alt.
// The terminal is put back as it was on every way out: destruction, exit(),
// SIGTERM, SIGHUP, SIGINT, SIGQUIT, a crash signal, a stop, and around the
// command shell. In the background (started with &, or continued there
// after a stop) the program goes on working but leaves the terminal alone;
// once its shell hands the terminal back, it takes it and redraws.
//
// With the mouse on, the terminal reports presses and the wheel (xterm's
// modes 1000 and 1006) while the program has it; every way out above
// turns the reports off again.
#pragma once

#include <cstdint>

#include "platform/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"

namespace platform::terminal {

enum class MouseReporting { Off, On };

class TtyHost final : public Host {
 public:
  // Throws std::runtime_error when standard input or output is no terminal.
  explicit TtyHost(MouseReporting mouse);
  ~TtyHost() override;
  TtyHost(const TtyHost&) = delete;
  TtyHost& operator=(const TtyHost&) = delete;

  KeyCode pollKey() override;
  KeyCode waitKey() override;
  KeyCode waitKeyFor(int milliseconds) override;
  MouseEvent mouseEvent() override { return mouse_; }
  void sleepMs(int milliseconds) override;
  bool screenShown() override;
  WindowSize windowSize() override;
  DateTime now() override;
  std::int64_t nowMs() override;
  bool monochromeDisplay() override;
  void runCommandShell(const std::string& shellPath, const std::string& hostDirectory) override;

 private:
  void present();
  void updateSize();
  // The next key for the program: a mouse action only on a cell the
  // terminal shows, and a resize while the window page has another size.
  KeyCode nextDecodedKey();
  bool pageNeedsResize() const;
  // Waits up to `timeoutMs` (-1: no limit) for input or a signal, then
  // decodes whatever arrived.
  void pumpInput(int timeoutMs);
  void readTerminal(int timeoutMs);
  // How long the decoder may still wait for the rest of a sequence; -1
  // when nothing is half-read.
  int escapeTimeoutMs() const;
  void followForeground();
  bool retakeTerminal();

  KeyDecoder decoder_;
  FrameRenderer renderer_;
  bool monochrome_;
  MouseEvent mouse_;
  std::int64_t nextInputPollMs_ = 0;  // pollKey asks the terminal again from then on
  bool decodedKeysMayWait_ = false;   // false only while the decoder holds no key to hand out
};

}  // namespace platform::terminal
