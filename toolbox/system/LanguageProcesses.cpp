#include "toolbox/system/LanguageProcesses.h"

#include <climits>

#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/LanguageServices.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/SchedulerState.h"

namespace {

PendingLanguageStart& PendingStart() { return CurrentSchedulerState().processes.pendingStart; }

// Runs first on the new fiber: the record becomes the process's own.
void StartLanguageProcess() {
  PendingLanguageStart p = PendingStart();
  PendingStart() = PendingLanguageStart{};
  gCurrentTaskUser = p.record;
  BindProcessRecord(p.record, CurrentProcessNumber());
  p.start();
  if (int16_t slot = FindRecordOfProcess(CurrentProcessNumber())) LanguageProcessEnds(slot);
}

}  // namespace

int16_t NewLanguageProcess(LanguageProcessStart start, uint32_t timeSlice, uint32_t stackSize,
                           const unsigned char* name) {
  if (!start) return 0;
  int16_t position = FindReusableTaskUserEntry();
  if (position == 0) position = AppendTaskUserEntry();
  if (position == 0) return 0;
  taskuser* record = static_cast<taskuser*>(NewProcessRecord(nullptr));
  if (!record) return 0;
  TaskUserBasic** entry = TaskUserListEntry(position);
  delete *entry;
  *entry = record;
  record->fLanguageNumber = position;
  if (name) CopyPString(name, record->fName, int16_t(sizeof record->fName));
  PendingStart() = PendingLanguageStart{record, start};
  int16_t n = CreateProcessFiber(StartLanguageProcess, timeSlice, stackSize, false);
  PendingStart() = PendingLanguageStart{};
  return n;
}

uint32_t ProcessStackSize(int16_t number) {
  constexpr int32_t kDefaultStack = 524288;
  const int32_t size = ReadPseudoResourceLong(TbFourCC("QSTK"), number, kDefaultStack);
  // A negative size counts as its absolute value, as the process creation takes it.
  if (size == 0 || size == INT32_MIN) return uint32_t(kDefaultStack);
  return uint32_t(size < 0 ? -size : size);
}
