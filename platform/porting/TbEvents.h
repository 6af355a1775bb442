// TbEvents: the layer's event queue and event calls. Input of the screen (injected, or received
// by the SDL2 screen's window, whose closing is the quit event), events posted by the program,
// the activations the windows owe and the windows' updates are handed out in that order of
// priority (activations first, updates after the queue, a null event when nothing is there).
// The waiting calls sleep at the host's wait point until an event can be there or the sleep is
// over: never in a busy loop. The calls that the scheduler reroutes go through the trap table.
#pragma once

#include <cstdint>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

enum : uint16_t {
  kTbMouseDownMask = 0x0002,
  kTbMouseUpMask = 0x0004,
  kTbKeyDownMask = 0x0008,
  kTbKeyUpMask = 0x0010,
  kTbAutoKeyMask = 0x0020,
  kTbUpdateMask = 0x0040,
  kTbActivateMask = 0x0100,
  kTbHighLevelEventMask = 0x0400,
  kTbOsMask = 0x8000,
  kTbEveryEvent = 0xFFFF,
};

constexpr int16_t kTbHighLevelEvent = 23;
constexpr int16_t kTbWheelEvent = 39;  // message: the wheel's signed line count, up positive
// Text or a file dropped on a window at `where`; message: the screen's number of the drop, whose data
// DisplayTakeDrop hands over. Only a mask of every event admits it.
constexpr int16_t kTbDropEvent = 40;
// A high-level event names its class in the message and its id in the point: the quit event.
constexpr uint32_t kTbCoreEventClass = TbFourCC("aevt");
constexpr uint32_t kTbQuitEventID = TbFourCC("quit");

// Kind k up to 15 by bit k, kind 23 by bit 10; every kind under 0xFFFF.
bool TbMaskAdmitsKind(uint16_t mask, int16_t what);
// A record of that kind stamped with the tick, the mouse and the modifiers of now.
void TbMakeEvent(TbEventRecord* event, int16_t what, uint32_t message);

using TbGetNextEventProc = bool (*)(uint16_t mask, TbEventRecord* event);
using TbWaitNextEventProc = bool (*)(uint16_t mask, TbEventRecord* event, uint32_t sleep, TbRegion* mouseRgn);
using TbEventAvailProc = bool (*)(uint16_t mask, TbEventRecord* event);
using TbButtonStateProc = bool (*)();

// Through the trap table.
bool TbGetNextEvent(uint16_t mask, TbEventRecord* event);
bool TbWaitNextEvent(uint16_t mask, TbEventRecord* event, uint32_t sleep, TbRegion* mouseRgn);
bool TbEventAvail(uint16_t mask, TbEventRecord* event);
bool TbStillDown();
bool TbWaitMouseUp();

bool TbOwnGetNextEvent(uint16_t mask, TbEventRecord* event);
bool TbOwnWaitNextEvent(uint16_t mask, TbEventRecord* event, uint32_t sleep, TbRegion* mouseRgn);
bool TbOwnEventAvail(uint16_t mask, TbEventRecord* event);
bool TbOwnStillDown();
bool TbOwnWaitMouseUp();

// A press or a key that the layer serves itself before the program sees it (a menu bar's): the
// interceptor answers true when it took the event, which then leaves the queue.
using TbInputInterceptor = bool (*)(const TbEventRecord& event);
void TbSetInputInterceptor(TbInputInterceptor interceptor);
// The screen took a new size (its native window was resized): the menu bar's band follows it, then
// the program's handler lays its windows out again, with the screen's rectangle before.
using TbScreenResizeHandler = void (*)(const TbRect& before);
void TbSetScreenResizeHandler(TbScreenResizeHandler handler);

TbOSErr TbPostEvent(int16_t what, uint32_t message);
TbOSErr TbPostEventRecord(const TbEventRecord* event);
void TbFlushEvents(uint16_t whichMask, uint16_t stopMask);
int TbQueuedEventCount();

void TbGetKeys(uint8_t keys[16]);
void TbGetGlobalMouse(TbPoint* point);
void TbGetMouse(TbPoint* point);  // in the current port
bool TbButton();
