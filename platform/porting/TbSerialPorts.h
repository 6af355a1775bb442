// TbSerialPorts: the serial ports the language's channels use, by port number. A port is opened on
// a terminal line of the host (raw, without waiting for the modem lines) and kept until closed.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbOSErr kTbPortNotOpen = -21;  // the port number names no open port

TbOSErr TbSerialOpen(int16_t port, const char* devicePath);
void TbSerialClose(int16_t port);
// The bytes received on the port and not read; 0 with an error when the port is not open or the
// host cannot tell.
TbOSErr TbSerialBytesAvailable(int16_t port, int32_t* count);
