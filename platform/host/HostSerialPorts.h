// HostSerialPorts: the serial ports as Windows numbers them. "COMn" is the host's n-th serial line,
// /dev/ttyS(n-1). Which lines exist is read from the kernel's list of terminal lines, without
// opening any: an open raises the modem lines, which can reset what is attached.
#pragma once

#include <cstdint>
#include <string>

// The folder that stands for "/" in the look-ups below: "" (the system's own) unless a test lays
// out a folder the same way, with its device nodes standing for the lines.
const std::string& HostSerialRoot();
void SetHostSerialRoot(const std::string& root);

std::string HostSerialPortPath(int32_t number);
// True when the kernel lists the line with hardware behind it (a device, and a known UART type:
// the lines it keeps for absent hardware have type 0) and its device node exists.
bool HostSerialPortPresent(int32_t number, const std::string& root = HostSerialRoot());
