// SerialChannelState: the channel a language process reads and writes through: a serial port
// (its number is the process's serial port pair in the language record) or a document.
// Equal references select the document forms of the channel's routines, unequal the serial ones.
#pragma once

#include <cstdint>

// A document channel is closed with the process's record.
struct SerialChannelState {
  SerialChannelState() {
    for (int i = 0; i < 256; ++i) inputMap[i] = outputMap[i] = uint8_t(i);
  }
  ~SerialChannelState();
  SerialChannelState(const SerialChannelState&) = delete;
  SerialChannelState& operator=(const SerialChannelState&) = delete;
  int16_t port = 0;             // the serial layer's channel of the port
  int16_t outputReference = 0;  // 0 none, 1 a serial port, else the document's reference number
  int16_t inputReference = 0;   // 0 on a serial port, the document's reference on a document
  uint8_t document = 0;
  uint8_t endOfData = 0;  // the last receive met the end of the document's data
  int32_t timeout = 0;    // ticks, 0 for none
  uint8_t inputMap[256];
  uint8_t outputMap[256];
};
