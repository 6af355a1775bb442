// PseudoSerialLine: a pseudo-terminal pair standing for the host's serial port "COMn": the
// terminal side is laid out as that port's device node in a folder that stands for "/", and the
// test talks through the other side, as the device at the end of the cable would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host/HostSerialPorts.h"
#include "tests/TempFolder.h"

class PseudoSerialLine {
 public:
  explicit PseudoSerialLine(int32_t port) {
    char name[256] = {};
    if (openpty(&fLine, &fTerminal, name, nullptr, nullptr) != 0) return;
    fName = name;
    fcntl(fLine, F_SETFL, fcntl(fLine, F_GETFL) | O_NONBLOCK);  // Receive polls
    // Raw from the start, as the port will be: bytes sent before it opens are not taken as
    // line editing (a 4 would end a line) nor echoed.
    termios raw{};
    tcgetattr(fTerminal, &raw);
    cfmakeraw(&raw);
    tcsetattr(fTerminal, TCSANOW, &raw);
    std::filesystem::create_directories(fRoot / "dev");
    std::filesystem::create_symlink(fName, fRoot / ("dev/ttyS" + std::to_string(port - 1)));
    SetHostSerialRoot(fRoot.Path());
  }
  ~PseudoSerialLine() {
    SetHostSerialRoot("");
    if (fLine >= 0) close(fLine);
    if (fTerminal >= 0) close(fTerminal);
  }
  PseudoSerialLine(const PseudoSerialLine&) = delete;
  PseudoSerialLine& operator=(const PseudoSerialLine&) = delete;

  bool Ready() const { return fLine >= 0; }
  // The device goes away: its side of the pair closes.
  void HangUp() {
    if (fLine >= 0) close(fLine);
    fLine = -1;
  }
  const std::string& TerminalName() const { return fName; }
  const TempFolder& Root() const { return fRoot; }
  // What the device sends, and what it received (waiting up to a second for count bytes).
  bool Send(const std::string& bytes) const { return write(fLine, bytes.data(), bytes.size()) == ssize_t(bytes.size()); }
  std::string Receive(size_t count) const {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (got.size() < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      pollfd ready{fLine, POLLIN, 0};
      if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t n = read(fLine, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, size_t(n));
    }
    return got;
  }

 private:
  TempFolder fRoot;
  int fLine = -1;
  int fTerminal = -1;
  std::string fName;
};
