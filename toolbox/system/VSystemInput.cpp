// VSystem's time, keys, mouse and screen. The Windows build asked the keyboard state of virtual
// keys; here the key map of the display answers, each virtual key at the key code of the same key.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/MachineState.h"
#include "toolbox/system/VirtualKeys.h"

namespace {

// The key map is 128 bits, one for each key code: the code's upper bits choose the byte, its low
// three the bit. Code 0x37 (55) is bit 7 of byte 6. A virtual key without a key code counts as up.
bool IsKeyDown(const uint8_t keys[16], uint8_t virtualKey) {
  uint8_t code = MacKeyOfVirtualKey(virtualKey);
  return code != kNoMacKey && (keys[code >> 3] >> (code & 7)) & 1;
}

bool IsVirtualKeyDown(uint8_t virtualKey) {
  uint8_t keys[16];
  TbGetKeys(keys);
  return IsKeyDown(keys, virtualKey);
}

bool IsActiveScreen(TbGDHandle device) {
  return TbTestDeviceAttribute(device, kTbScreenDevice) && TbTestDeviceAttribute(device, kTbScreenActive);
}

// Rectangles that are apart or only touch give a width or height of zero or less, hence area 0.
// The product is taken in 64 bits because two sides near 65535 would overflow 32.
int64_t SharedArea(const TbRect& a, const TbRect& b) {
  int32_t width = std::min<int32_t>(a.right, b.right) - std::max<int32_t>(a.left, b.left);
  int32_t height = std::min<int32_t>(a.bottom, b.bottom) - std::max<int32_t>(a.top, b.top);
  return width > 0 && height > 0 ? int64_t(width) * height : 0;
}

using KeyRange = std::pair<uint8_t, uint8_t>;

// Inclusive ranges of virtual keys. Against the list below, this one lacks 16 to 18 and 20 (Shift,
// Ctrl, Alt, Caps Lock), 91 to 93, 144 (Num Lock) and 160 to 165 (the left and right modifiers).
constexpr std::initializer_list<KeyRange> kKeysWithoutModifiers = {
    {3, 3}, {8, 9}, {12, 13}, {19, 19}, {27, 27}, {32, 57}, {65, 90}, {96, 135}, {145, 145}};
constexpr std::initializer_list<KeyRange> kKeysWithModifiers = {
    {3, 3}, {8, 9}, {12, 13}, {16, 20}, {27, 27}, {32, 57}, {65, 93}, {96, 135}, {144, 145}, {160, 165}};

}  // namespace

uint32_t VSystem::GetTicks() { return TbTickCount(); }
uint32_t VSystem::GetDoubleClickTime() { return TbGetDoubleClickTime(); }
uint32_t VSystem::GetCaretTime() { return TbGetCaretTime(); }

bool VSystem::IsShiftKeyDown() { return IsVirtualKeyDown(kVKShift); }
// The screen gives the Ctrl key as the command key (the shortcuts are Ctrl's here, as the Windows
// build's were); a Macintosh control key counts too.
bool VSystem::IsControlKeyDown() {
  constexpr uint8_t kCommandKeyCode = 0x37;
  uint8_t keys[16];
  TbGetKeys(keys);
  return IsKeyDown(keys, kVKControl) || ((keys[kCommandKeyCode >> 3] >> (kCommandKeyCode & 7)) & 1);
}
bool VSystem::IsAltKeyDown() { return IsVirtualKeyDown(kVKMenu); }
bool VSystem::IsCapsLockOn() { return IsVirtualKeyDown(kVKCapital); }
bool VSystem::IsNumLockOn() { return false; }
bool VSystem::IsMouseButtonDown() { return IsLeftButtonDown() || IsRightButtonDown(); }
bool VSystem::IsLeftButtonDown() { return (GetMouseButtons() & 1) != 0; }
bool VSystem::IsRightButtonDown() { return (GetMouseButtons() & 2) != 0; }

void VSystem::GetMouseScreenPosition(int16_t* x, int16_t* y) {
  TbPoint where{};
  TbGetGlobalMouse(&where);
  *x = where.h;
  *y = where.v;
}

bool VSystem::IsAnyKeyDown(bool withoutModifiers) {
  // One snapshot serves the whole search, so all keys are judged at the same moment.
  uint8_t keys[16];
  TbGetKeys(keys);
  for (auto [first, last] : withoutModifiers ? kKeysWithoutModifiers : kKeysWithModifiers) {
    for (int key = first; key <= last; ++key) {
      if (IsKeyDown(keys, uint8_t(key))) return true;
    }
  }
  return false;
}

void VSystem::Beep() { TbSysBeep(0); }

// Compares the click with the one before it, not with the first of the run. With a double-click
// time of 30, clicks on one spot at ticks 100, 110 and 200 answer 1, 2 and 1.
int16_t VSystem::CountClicks(bool up, int32_t whereX, int32_t whereY, uint32_t ticks) {
  if (up) return 0;
  const auto h = int16_t(whereX);
  const auto v = int16_t(whereY);
  const uint32_t tick = ticks;
  // A click equal to the stored one in position and tick skips the update, so asking again does
  // not lengthen the run.
  if (h != fLastClickH || v != fLastClickV || tick != fLastClickTick) {
    // More than 2 pixels either way starts a new run. The initial position of -32000 makes an
    // ordinary first click do so too.
    if (std::abs(h - fLastClickH) > 2 || std::abs(v - fLastClickV) > 2) {
      fClickCount = 0;
    } else if (TbTickDistance(tick, fLastClickTick) < GetDoubleClickTime()) {
      ++fClickCount;
    } else {
      fClickCount = 0;
    }
    fLastClickH = h;
    fLastClickV = v;
    fLastClickTick = tick;
  }
  // The field holds the clicks before this one in the run, so a single click is stored as 0.
  return int16_t(fClickCount + 1);
}

void VSystem::GetLastClickPosition(int16_t* h, int16_t* v) const {
  *h = fLastClickH;
  *v = fLastClickV;
}

int16_t VSystem::GetMenuBarHeight() { return DisplayMenuBarHeight(); }

void VSystem::GetScreenBounds(TbRect* bounds) {
  DisplayRect screen = DisplayGetScreenBounds();
  bounds->top = 0;
  bounds->left = 0;
  // A screen 1080 high gives bottom 1079, which is also what GetScreenHeight answers.
  bounds->bottom = int16_t(screen.bottom - screen.top - 1);
  bounds->right = int16_t(screen.right - screen.left - 1);
}

int16_t VSystem::GetScreenWidth() {
  TbRect bounds;
  GetScreenBounds(&bounds);
  return bounds.right;
}

int16_t VSystem::GetScreenHeight() {
  TbRect bounds;
  GetScreenBounds(&bounds);
  return bounds.bottom;
}

TbGDHandle VSystem::FindScreenDevice(TbPoint point) {
  for (TbGDHandle device = TbGetDeviceList(); device; device = TbGetNextDevice(device)) {
    const TbRect& r = (*device)->gdRect;
    // The right and bottom edges are outside, so of two screens meeting at h = 1920 only the
    // right-hand one holds a point there.
    if (IsActiveScreen(device) && point.h >= r.left && point.h < r.right && point.v >= r.top && point.v < r.bottom)
      return device;
  }
  return nullptr;
}

TbGDHandle VSystem::FindBestScreenDevice(const TbRect& rect) {
  TbGDHandle best = nullptr;
  int64_t bestArea = 0;
  for (TbGDHandle device = TbGetDeviceList(); device; device = TbGetNextDevice(device)) {
    int64_t area = IsActiveScreen(device) ? SharedArea((*device)->gdRect, rect) : 0;
    // The strict comparison keeps the earlier device on a tie and never picks one that shares
    // nothing, which leaves best null for the main device to stand in.
    if (area > bestArea) {
      best = device;
      bestArea = area;
    }
  }
  return best ? best : TbGetMainDevice();
}
