// HostSerialPorts: the serial ports as Windows numbers them. "COMn" is the host's n-th serial line,
// /dev/ttyS(n-1).
#pragma once

#include <cstdint>
#include <string>

std::string HostSerialPortPath(int32_t number);
// Opens the port for reading and writing and closes it at once: true when it could be opened.
bool HostSerialPortOpens(int32_t number);
