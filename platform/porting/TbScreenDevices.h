// TbScreenDevices: the layer's screen devices, one for each screen of the virtual screen, in a chain
// that starts with the main screen. A device record stays in place for the whole run: when the
// screens change, the records follow them, and those of screens that went away leave the chain as
// inactive devices.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct TbGDevice {
  int16_t gdRefNum;  // the screen's index from 0
  int16_t gdType;    // 2: direct colour
  int16_t gdFlags;   // bit n set when attribute n holds
  TbGDevice** gdNextGD;
  TbRect gdRect;      // global
  int16_t gdPixelSize;  // bits per pixel
};

using TbGDHandle = TbGDevice**;

// Device attributes: bit numbers of gdFlags.
enum : int16_t {
  kTbMainScreen = 11,
  kTbScreenDevice = 13,
  kTbScreenActive = 15,
};

constexpr int16_t kTbDirectDevice = 2;

TbGDHandle TbGetDeviceList();
TbGDHandle TbGetNextDevice(TbGDHandle device);  // null after the last
TbGDHandle TbGetMainDevice();
bool TbTestDeviceAttribute(TbGDHandle device, int16_t attribute);
