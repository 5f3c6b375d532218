#include "platform/dos/text.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dos/internal.h"

namespace platform::dos {

namespace {

constexpr std::size_t StreamBufferSize = 4096;
// Text goes out in writes of about this size: a failed write shows when the
// buffer is written, at the latest when the stream is closed.
constexpr std::size_t WriteBufferSize = 1024 * 1024;
constexpr char EndOfText = 0x1A;  // Ctrl-Z ends a text file in DOS text mode

// Writes to a pipe with SIGPIPE blocked, so a printer command that stops
// reading makes the write fail instead of killing the program; a SIGPIPE
// raised by our own write is taken back before the mask is restored. The
// disposition is not changed, so commands started later get the default.
bool writeToPipe(int fd, const char* data, std::size_t count) {
  sigset_t pipeSignal, previous, pending;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  const bool ok = writeAll(fd, data, count);
  if (!ok && errno == EPIPE && !alreadyPending) {
    const timespec noWait{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

class TextWriter final : public TextStream {
 public:
  TextWriter(int fd, pid_t child) : fd_(fd), child_(child) { buffer_.reserve(WriteBufferSize); }
  ~TextWriter() override { close(); }

  bool write(const std::string& text) override {
    if (fd_ < 0) return false;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
      buffer_.append(text, from, end - from);
      buffer_ += "\r\n";
    }
    buffer_.append(text, from);
    if (buffer_.size() >= WriteBufferSize) flush();
    return ok_;
  }

  bool readLine(std::string&) override { return false; }

  bool close() override {
    if (fd_ < 0) return ok_;
    flush();
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    if (child_ > 0) {
      int status = 0;
      pid_t waited;
      do {
        waited = waitpid(child_, &status, 0);
      } while (waited < 0 && errno == EINTR);
      if (waited != child_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok_ = false;
      child_ = -1;
    }
    return ok_;
  }

 private:
  void flush() {
    if (!ok_ || buffer_.empty()) {
      buffer_.clear();
      return;
    }
    ok_ = child_ > 0 ? writeToPipe(fd_, buffer_.data(), buffer_.size())
                     : writeAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }

  int fd_;
  pid_t child_;  // the printer command, or -1 for a file
  bool ok_ = true;
  std::string buffer_;
};

class TextReader final : public TextStream {
 public:
  explicit TextReader(int fd) : fd_(fd) {}
  ~TextReader() override { close(); }

  bool write(const std::string&) override { return false; }

  bool readLine(std::string& line) override {
    line.clear();
    int c;
    while ((c = next()) >= 0) {
      if (c == '\r' && peek() == '\n') c = next();
      line += static_cast<char>(c);
      if (c == '\n') return true;
    }
    return !line.empty();
  }

  bool close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return true;
  }

 private:
  int peek() {
    if (position_ == buffer_.size() && !fill()) return -1;
    const char c = buffer_[position_];
    if (c == EndOfText) {
      ended_ = true;
      return -1;
    }
    return static_cast<unsigned char>(c);
  }

  int next() {
    const int c = peek();
    if (c >= 0) ++position_;
    return c;
  }

  bool fill() {
    if (ended_ || fd_ < 0) return false;
    buffer_.resize(StreamBufferSize);
    ssize_t got;
    do {
      got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      ended_ = true;
      buffer_.clear();
      position_ = 0;
      return false;
    }
    buffer_.resize(static_cast<std::size_t>(got));
    position_ = 0;
    return true;
  }

  int fd_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<TextStream> pipeTextWriter(int fd, pid_t command) {
  return std::make_unique<TextWriter>(fd, command);
}

std::unique_ptr<TextStream> openTextWrite(const std::string& name) {
  if (sameIgnoringCase(name, "PRN")) return openPrinter();
  const int fd = openForWriting(name);
  if (fd < 0) return nullptr;
  return std::make_unique<TextWriter>(fd, -1);
}

std::unique_ptr<TextStream> openTextRead(const std::string& name) {
  const int fd = openForReading(name);
  if (fd < 0) return nullptr;
  return std::make_unique<TextReader>(fd);
}

std::unique_ptr<TextStream> createTextUtilityFile(std::string& name) {
  const int fd = createOwnUtilityFile(name, name);
  if (fd < 0) return nullptr;
  return std::make_unique<TextWriter>(fd, -1);
}

}  // namespace platform::dos
