/*
 * Keeps the last debugging message and a running count in the current state, and echoes messages
 * to the standard error when that state asks for it.
 */
#include "platform/porting/TbDebug.h"

#include <cstdio>

#include "platform/porting/PortingState.h"

void TbDebugStr(const unsigned char* message) {
  TbDeviceState& log = CurrentPortingState().devices;
  log.lastDebugStr.assign(reinterpret_cast<const char*>(message + 1), message[0]);
  ++log.debugStrCount;
  if (log.echoDebugStr) std::fprintf(stderr, "%s\n", log.lastDebugStr.c_str());
}

void TbDebugger() {
  // The first byte is the length, 14. The literal is split because the hex escape would otherwise
  // take in the "de" that follows.
  static const unsigned char kBreak[] = "\x0e" "debugger break";
  TbDebugStr(kBreak);
}

std::string TbLastDebugStr() { return CurrentPortingState().devices.lastDebugStr; }

int32_t TbDebugStrCount() { return CurrentPortingState().devices.debugStrCount; }
