#include "toolbox/system/LanguageProcesses.h"

#include <climits>
#include <memory>
#include <new>

#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerState.h"

namespace {

PendingLanguageStart& PendingStart() { return CurrentSchedulerState().processes.pendingStart; }

uint32_t Magnitude(int32_t value) { return value < 0 ? uint32_t(0) - uint32_t(value) : uint32_t(value); }

// Runs first on the new fiber: the record becomes the process's own.
void StartLanguageProcess() {
  PendingLanguageStart p = PendingStart();
  PendingStart() = PendingLanguageStart{};
  gCurrentTaskUser = p.record;
  BindProcessRecord(p.record, CurrentProcessNumber());
  p.start();
  if (int16_t slot = FindRecordOfProcess(CurrentProcessNumber())) LanguageProcessEnds(slot);
}

// Memory for the process must be there before its record goes live.
bool MemoryAvailable() {
  std::unique_ptr<uint8_t[]> probe(new (std::nothrow) uint8_t[kCreationMemoryProbe]);
  return probe != nullptr;
}

// A slot with a new record, marked ended and busy; 0 when none can be had.
int16_t FillSlot(taskuser** made) {
  int16_t slot = FindReusableTaskUserEntry();
  if (slot == 0) slot = AppendTaskUserEntry();
  if (slot == 0) return 0;
  auto* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  if (!record) return 0;
  TaskUserBasic** entry = TaskUserListEntry(slot);
  delete *entry;
  *entry = record;
  record->fInactive = 1;
  record->fKept = 1;
  *made = record;
  return slot;
}

void SetStartValues(taskuser* record, int16_t slot, const unsigned char* name, int32_t mode, bool wait,
                    bool positiveStack) {
  record->fLanguageNumber = slot;
  if (name) CopyPString(name, record->fName, int16_t(kMaxProcessNameLength + 1));
  record->fSequenceNumber = ++CurrentSchedulerState().processes.languageSequence;
  record->fKindCode = mode;
  record->fStartPending = wait ? 1 : 0;
  record->fStartFailed = 0;
  record->fPositiveStack = positiveStack ? 1 : 0;
  record->fInactive = 0;
  // Live, it is not ended, which keeps its slot; the end marks it busy again while it is emptied,
  // and the small record that replaces it must not stay busy whoever ends it.
  record->fKept = 0;
}

// The slot still holds the record that was started (another process may have ended it meanwhile).
taskuser* SameRecord(int16_t slot, taskuser* record, int32_t sequence) {
  TaskUserBasic* now = TaskUserListAt(slot);
  return now == record && record->fSequenceNumber == sequence ? record : nullptr;
}

// The record gives up what it holds and its slot is free again.
void GiveBack(int16_t slot, taskuser* record) {
  record->fInactive = 1;
  if (TaskUserBasic** entry = TaskUserListEntry(slot); entry && *entry == record && ReplaceProcessRecord(entry))
    (*entry)->fKept = 0;
  else
    record->fKept = 0;
}

int16_t CreateLanguageProcess(LanguageProcessStart start, int32_t timeSlice, int32_t stackSize,
                              const unsigned char* name, uint8_t fiberOption, int32_t creationMode,
                              int16_t* processNumber) {
  taskuser* const creator = gCurrentTaskUser;
  if (creator) creator->fCreatingProcess = 1;
  const bool wait = timeSlice > 0;
  taskuser* record = nullptr;
  const int16_t slot = FillSlot(&record);
  if (slot == 0) return 0;
  if (!MemoryAvailable()) {
    GiveBack(slot, record);
    return 0;
  }
  SetStartValues(record, slot, name, creationMode, wait && start, stackSize >= 0);
  if (!start) {
    BindProcessRecord(record, CurrentProcessNumber());
    return slot;
  }
  const int32_t sequence = record->fSequenceNumber;
  PendingStart() = PendingLanguageStart{record, start};
  const int16_t n = CreateProcessFiber(StartLanguageProcess, Magnitude(timeSlice), Magnitude(stackSize), fiberOption != 0);
  PendingStart() = PendingLanguageStart{};
  gCurrentTaskUser = creator;
  if (n <= 0) {
    if (SameRecord(slot, record, sequence)) GiveBack(slot, record);
    return 0;
  }
  *processNumber = n;
  if (taskuser* live = SameRecord(slot, record, sequence); live && !live->fInactive) {
    live->fProcessNumber = n;
    while (wait && (live = SameRecord(slot, record, sequence)) && !live->fInactive && live->fStartPending) {
      YieldToScheduler();
      gCurrentTaskUser = creator;
    }
    if (live && !live->fInactive && live->fStartFailed) {
      live->fProcessNumber = 0;
      return 0;
    }
  }
  return slot;
}

}  // namespace

int16_t NewLanguageProcess(LanguageProcessStart start, int32_t timeSlice, int32_t stackSize,
                           const unsigned char* name, uint8_t fiberOption, int32_t creationMode) {
  int16_t processNumber = 0;
  return CreateLanguageProcess(start, timeSlice, stackSize, name, fiberOption, creationMode, &processNumber);
}

int16_t NewLanguageProcess(LanguageProcessStart start, uint32_t timeSlice, uint32_t stackSize,
                           const unsigned char* name) {
  if (!start) return 0;
  const int32_t slice = -int32_t(timeSlice > uint32_t(INT32_MAX) ? uint32_t(INT32_MAX) : timeSlice);
  const int32_t stack = int32_t(stackSize > uint32_t(INT32_MAX) ? uint32_t(INT32_MAX) : stackSize);
  int16_t processNumber = 0;
  return CreateLanguageProcess(start, slice, stack, name, 0, 0, &processNumber) ? processNumber : 0;
}

void LanguageProcessStarted() {
  if (gCurrentTaskUser) gCurrentTaskUser->fStartPending = 0;
}

void LanguageProcessStartFailed() {
  if (!gCurrentTaskUser) return;
  gCurrentTaskUser->fStartFailed = 1;
  gCurrentTaskUser->fStartPending = 0;
}

uint32_t GetProcessStackSize(int16_t number) {
  constexpr int32_t kDefaultStack = 524288;
  const int32_t size = ReadPseudoResourceLong(TbFourCC("QSTK"), number, kDefaultStack);
  // A negative size counts as its absolute value, as the process creation takes it.
  if (size == 0 || size == INT32_MIN) return uint32_t(kDefaultStack);
  return uint32_t(size < 0 ? -size : size);
}
