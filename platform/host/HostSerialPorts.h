// HostSerialPorts: the serial ports as Windows numbers them. "COMn" is the host's n-th serial line,
// /dev/ttyS(n-1). Which lines exist is read from the kernel's list of terminal lines, without
// opening any: an open raises the modem lines, which can reset what is attached.
#pragma once

#include <cstdint>
#include <string>

std::string HostSerialPortPath(int32_t number);
// True when the kernel lists the line with hardware behind it (a device, and a known UART type:
// the lines it keeps for absent hardware have type 0) and its device node exists. The root
// stands for "/" (a test gives a folder laid out the same way).
bool HostSerialPortPresent(int32_t number, const std::string& root = "");
