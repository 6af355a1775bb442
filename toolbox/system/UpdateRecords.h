// UpdateRecords: the parts of each window that need drawing, kept by the scheduler instead of the
// porting layer, so that a window is drawn by the process that owns it when that process asks for
// events, and its update handler runs inside that process. A record's region is relative to the
// top-left corner of the window's port rectangle, so a moved origin keeps the right area.
// All code invalidates through InvalidateWindowRect and InvalidateWindowRegion.
#pragma once

#include <cstdint>

#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

class VQ9Event;

struct UpdateRecord {
  TbWindowPtr window;
  TbRegion* region;
  int32_t passMark;
  TbHandle next;
  TbHandle previous;
  int16_t owner;
};

int16_t InvalidateWindowRect(TbWindowPtr window, const TbRect* rect);
void InvalidateWindowRegion(TbWindowPtr window, const TbRegion* region);  // local coordinates
// The window's port made current and its whole port rectangle marked for drawing.
void InvalidateWholeWindow(TbWindowPtr window);
TbHandle GetUpdateRecord(TbWindowPtr window);  // made when missing; null when memory is short
TbHandle FindUpdateRecord(TbWindowPtr window);
TbRegion* GetUpdateRegion(TbWindowPtr window);
void RemoveUpdateRecord(TbHandle record);
void ApplyUpdateRecord(TbWindowPtr window);
bool IsWindowUpdatePending(TbWindowPtr window);
VQ9Event* NewUpdateEventForProcess(int16_t n);
void BeginWindowUpdate(TbWindowPtr window);
void EndWindowUpdate(TbWindowPtr window);
void DiscardWindowUpdate(TbWindowPtr window);
bool HandleUpdateInProcess(VQ9Event* event, int16_t n);
void ChangeUpdateNesting(bool down);

// What the queue rules, the window table and the scheduler need.
void TakeWindowUpdateIntoRecord(TbWindowPtr window);  // the window's own update region, emptied
void DropWindowUpdateRecord(TbWindowPtr window);
void DisposeUpdateRecords();
int16_t UpdateNesting();
void ResetUpdateNesting();
bool UpdatesSuppressed();
int16_t FirstUpdateOwner();  // the owner of the first record, 0 when none
int32_t CountUpdateRecords();

constexpr int16_t kUpdateFlashPatternID = 9000;
constexpr uint32_t kUpdateFlashTicks = 30;
