// TbSerialPorts: one table of open ports for the program; the host's descriptor of each.
#include "platform/porting/TbSerialPorts.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <map>

#include "platform/porting/TbErrors.h"

namespace {

std::map<int16_t, int>& OpenPorts() {
  static std::map<int16_t, int> ports;
  return ports;
}

}  // namespace

TbOSErr TbSerialOpen(int16_t port, const char* devicePath) {
  TbSerialClose(port);
  const int fd = open(devicePath, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return kTbIoErr;
  termios settings{};
  if (tcgetattr(fd, &settings) == 0) {
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &settings);
  }
  OpenPorts()[port] = fd;
  return kTbNoErr;
}

void TbSerialClose(int16_t port) {
  auto found = OpenPorts().find(port);
  if (found == OpenPorts().end()) return;
  close(found->second);
  OpenPorts().erase(found);
}

TbOSErr TbSerialBytesAvailable(int16_t port, int32_t* count) {
  *count = 0;
  auto found = OpenPorts().find(port);
  if (found == OpenPorts().end()) return kTbPortNotOpen;
  int waiting = 0;
  if (ioctl(found->second, FIONREAD, &waiting) != 0) return kTbIoErr;
  *count = waiting < 0 ? 0 : waiting;
  return kTbNoErr;
}
