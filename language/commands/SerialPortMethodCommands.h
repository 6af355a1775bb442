// SerialPortMethodCommands: the program's serial-port method (171 installs it): a process of its
// own polls the serial input port the installing process had and runs the method by name whenever
// bytes wait on it.
#pragma once

#include <cstdint>

// One per program.
struct SerialPortMethodState {
  unsigned char name[32] = {0};  // at most 31 characters
  uint8_t uninstalled = 1;
  int16_t process = 0;      // 0 when none runs
  int16_t inputPort = 0;    // the pair the process polls
  int16_t outputPort = 0;
};

SerialPortMethodState& CurrentSerialPortMethod();
void RegisterSerialPortMethodCommands();
