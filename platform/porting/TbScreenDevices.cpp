// TbScreenDevices: the records are kept in a deque, whose elements never move, with a master
// pointer each; every call first brings them in line with the display's screens.
#include "platform/porting/TbScreenDevices.h"

#include <cstddef>
#include <deque>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"

namespace {

// Mirrors the display's screens as a chain of device records. Follow rewrites the records held in
// the porting state from the current screens, and the queries then answer from them. Records are
// added and not removed, so a handle given out earlier stays usable.
constexpr int16_t kScreenPixelSize = 32;

std::deque<TbScreenDevice>& Devices() { return CurrentPortingState().started.screenDevices; }

int16_t Bit(int16_t attribute) { return int16_t(1u << attribute); }

void Follow() {
  auto& devices = Devices();
  const int count = DisplayScreenCount();
  while (int(devices.size()) < count) devices.emplace_back();
  for (int i = 0; i < int(devices.size()); ++i) {
    TbGDevice& d = devices[size_t(i)].record;
    d.gdRefNum = int16_t(i);
    d.gdType = kTbDirectDevice;
    d.gdPixelSize = kScreenPixelSize;
    d.gdNextGD = nullptr;
    // With three records and one screen left, records 1 and 2 keep their last rectangle but lose
    // the active bit and their link.
    if (i >= count) {
      d.gdFlags = Bit(kTbScreenDevice);
      continue;
    }
    d.gdRect = TbFromDisplay(DisplayGetScreen(i));
    d.gdFlags = int16_t(Bit(kTbScreenDevice) | Bit(kTbScreenActive) | (i == 0 ? Bit(kTbMainScreen) : 0));
    if (i + 1 < count) d.gdNextGD = &devices[size_t(i + 1)].master;
  }
}

}  // namespace

TbGDHandle TbGetDeviceList() {
  Follow();
  return &Devices().front().master;
}

TbGDHandle TbGetMainDevice() { return TbGetDeviceList(); }

TbGDHandle TbGetNextDevice(TbGDHandle device) {
  if (!device || !*device) return nullptr;
  Follow();
  return (*device)->gdNextGD;
}

bool TbTestDeviceAttribute(TbGDHandle device, int16_t attribute) {
  // The range check keeps the shift in Bit within the 16 flag bits.
  if (!device || !*device || attribute < 0 || attribute > 15) return false;
  Follow();
  return ((*device)->gdFlags & Bit(attribute)) != 0;
}
