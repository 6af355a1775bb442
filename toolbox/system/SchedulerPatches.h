// SchedulerPatches: the scheduler's routines for the toolbox's event calls (get next event, wait
// next event, event available, still down, wait mouse up, modal dialog), installed with the
// window traps. Inside a process they read the process's queue and yield while they wait; on the
// scheduler fiber, and for calls nested in the toolbox's own routines, the saved routines run.
#pragma once

#include <cstdint>

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

void InstallSchedulerPatches();
void RemoveSchedulerPatches();
bool SchedulerPatchesInstalled();

bool PatchedGetNextEvent(uint16_t mask, TbEventRecord* record);
bool PatchedWaitNextEvent(uint16_t mask, TbEventRecord* record, uint32_t sleep, TbRegion* mouseRgn);
bool PatchedEventAvail(uint16_t mask, TbEventRecord* record);
bool PatchedStillDown();
bool PatchedWaitMouseUp();
// The modal-dialog trap's patch: the layer's own step with the process's modal depth (the scheduler's
// modal count outside a process) counted up around it.
void RunModalDialogStep(TbModalFilterProc filter, int16_t* itemHit);

// The toolbox's own event routines, run at their depth.
bool SavedGetNextEvent(uint16_t mask, TbEventRecord* record);
bool SavedWaitNextEvent(uint16_t mask, TbEventRecord* record, uint32_t sleep, TbRegion* mouseRgn = nullptr);
bool SavedEventAvail(uint16_t mask, TbEventRecord* record);

// While the scheduler fetches events, the five event traps are the toolbox's own again.
class ToolboxEventTraps {
 public:
  ToolboxEventTraps();
  ~ToolboxEventTraps();
  ToolboxEventTraps(const ToolboxEventTraps&) = delete;
  ToolboxEventTraps& operator=(const ToolboxEventTraps&) = delete;
};

constexpr uint32_t kInputPollsBeforeYield = 60;
constexpr uint32_t kInputTicksBeforeYield = 30;
constexpr int32_t kActivationPollsLimit = 500;
