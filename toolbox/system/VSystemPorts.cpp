// VSystem's serial ports: each "COMn" from 1 to 99 whose line the system has is listed. The ports
// are not opened to find them: an open raises the modem lines and can reset attached devices.
#include <cstdio>

#include "platform/host/HostSerialPorts.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/system/VSystem.h"

namespace {
constexpr int32_t kLastSerialPort = 99;
}  // namespace

bool VSystem::ListSerialPorts(VArrayLong& numbers, VArrayString& names) {
  for (int32_t n = 1; n <= kLastSerialPort; ++n) {
    if (!HostSerialPortPresent(n)) continue;
    char name[8];
    std::snprintf(name, sizeof name, "COM%d", n);
    VStr<8> text;
    text.FromCString(name, kCharSetAnsi);
    numbers.AppendLong(n, false);
    names.AppendString(text, false);
  }
  return true;
}
