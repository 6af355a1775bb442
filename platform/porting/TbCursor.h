// TbCursor: the cursor shown over the program's windows. Setting it goes through the trap
// table, so that the scheduler can keep a process from changing the cursor over another's window.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

#pragma pack(push, 2)
struct TbCursor {
  uint16_t data[16];
  uint16_t mask[16];
  TbPoint hotSpot;
};
#pragma pack(pop)
static_assert(sizeof(TbCursor) == 68);

using TbSetCursorProc = void (*)(const TbCursor* cursor);

void TbSetCursor(const TbCursor* cursor);
// The standard arrow, and setting it as the cursor (through the trap table, as TbSetCursor).
const TbCursor* TbArrowCursor();
void TbInitCursor();
// The layer's own cursors by number: 1 the text beam, 2 the cross, 3 the plus, 4 the watch, 803 the
// hand that drags; null for any other number. They live as long as the program.
constexpr int16_t kTbDragCursor = 803;
const TbCursor* TbGetCursor(int16_t id);
void TbOwnSetCursor(const TbCursor* cursor);
const TbCursor* TbGetCurrentCursor();
