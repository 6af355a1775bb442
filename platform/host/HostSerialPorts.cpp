#include "platform/host/HostSerialPorts.h"

#include <fcntl.h>
#include <unistd.h>

std::string HostSerialPortPath(int32_t number) { return "/dev/ttyS" + std::to_string(number - 1); }

bool HostSerialPortOpens(int32_t number) {
  if (number < 1) return false;
  int fd = ::open(HostSerialPortPath(number).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}
