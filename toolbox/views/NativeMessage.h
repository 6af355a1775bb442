// NativeMessage: the native window messages that a native event is built from, as the window
// procedures of the program's own child windows receive them: the window, the message number,
// its two parameters, the time and the screen point.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"

struct MSG {
  HWND window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  uint32_t time;
  POINT point;
};

enum : uint32_t {
  kNativeKeyDown = 256,
  kNativeKeyUp = 257,
  kNativeChar = 258,
  kNativeSysChar = 262,
  kNativeLeftButtonDown = 513,
  kNativeLeftButtonUp = 514,
  kNativeLeftDoubleClick = 515,
  kNativeRightButtonDown = 516,
  kNativeRightButtonUp = 517,
  kNativeRightDoubleClick = 518,
};

// The bits of a key message's key data and a button message's key flags.
enum : intptr_t {
  kKeyDataExtended = intptr_t(1) << 24,
  kKeyDataWasDown = intptr_t(1) << 30,  // the key was down before: an auto-repeat
};
enum : uintptr_t {
  kButtonFlagShift = 0x0004,
  kButtonFlagControl = 0x0008,
};
