/*
 * Keeps the list of process records in a resizable memory handle holding an array of record
 * pointers. Positions count from 1, so position p is slot p - 1, and an empty slot is null. A
 * record is bound to a process number while it runs; later a small inactive copy can replace it,
 * and the slot can be found again for reuse.
 */
#include "toolbox/system/ProcessRecords.h"

#include <cstring>

#include "toolbox/system/SchedulerState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

TbHandle& TaskUserList() { return CurrentSchedulerState().processes.taskUserList; }

// The address is that of the handle's block, so it must be fetched anew after the list has been
// resized.
TaskUserBasic** Slots() { return TaskUserList() ? reinterpret_cast<TaskUserBasic**>(*TaskUserList()) : nullptr; }

}  // namespace

// Copies the identity fields only. Copying a taskuser through this constructor gives a plain basic
// record, so IsFullRecord turns false.
TaskUserBasic::TaskUserBasic(const TaskUserBasic& other)
    : VObject(),
      fInactive(other.fInactive),
      fKept(other.fKept),
      fProcessNumber(other.fProcessNumber),
      fLanguageNumber(other.fLanguageNumber),
      fShown(other.fShown),
      fNoHandlerCalls(other.fNoHandlerCalls),
      fLanguageFlagA(other.fLanguageFlagA),
      fLanguageFlagB(other.fLanguageFlagB),
      fStateWord(other.fStateWord),
      fAbortRequested(other.fAbortRequested),
      fLanguageFlagC(other.fLanguageFlagC) {
  std::memcpy(fName, other.fName, sizeof fName);
}

TaskUserBasic* NewProcessRecord(const TaskUserBasic* old) {
  TaskUserBasic* record = old ? new TaskUserBasic(*old) : new taskuser;
  // The old record may still be active, but its copy is bound to no running process.
  if (record) record->fInactive = 1;
  return record;
}

TaskUserBasic* ReplaceProcessRecord(TaskUserBasic** entry) {
  if (!entry) return nullptr;
  TaskUserBasic* record = NewProcessRecord(*entry);
  if (!record) return nullptr;
  // The copy is made first, so a failed allocation leaves the entry and its record as they were.
  delete *entry;
  *entry = record;
  return record;
}

void SetProcessRecordValue(int16_t languageNumber, int32_t kindCode) {
  if (taskuser* t = FullRecordAt(languageNumber)) t->fKindCode = kindCode;
}

int16_t TaskUserListCount() {
  // With 8-byte pointers, a handle of 24 bytes holds 3 entries.
  return TaskUserList() ? int16_t(TbGetHandleSize(TaskUserList()) / int32_t(sizeof(TaskUserBasic*))) : 0;
}

TaskUserBasic* TaskUserListAt(int16_t position) {
  if (position < 1 || position > TaskUserListCount()) return nullptr;
  return Slots()[position - 1];
}

TaskUserBasic** TaskUserListEntry(int16_t position) {
  if (position < 1 || position > TaskUserListCount()) return nullptr;
  return &Slots()[position - 1];
}

int16_t AppendTaskUserEntry() {
  int16_t count = TaskUserListCount();
  if (count == INT16_MAX) return 0;
  int32_t bytes = int32_t(count + 1) * int32_t(sizeof(TaskUserBasic*));
  if (!TaskUserList()) {
    TaskUserList() = NewMemHandle(bytes);
    if (!TaskUserList()) return 0;
  } else if (SetMemHandleSize(TaskUserList(), bytes) != 0) {
    return 0;
  }
  Slots()[count] = nullptr;
  return int16_t(count + 1);
}

int16_t FindReusableTaskUserEntry() {
  // The counter is 32 bits wide so that it can pass a count of 32767 and end the loop.
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = Slots()[i - 1];
    if (!r || (r->fInactive && !r->fKept)) return int16_t(i);
  }
  return 0;
}

void BindProcessRecord(taskuser* record, int16_t processNumber) {
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    TaskUserBasic* r = Slots()[i - 1];
    // Ended records keep their old number, which a new process may be given again.
    if (r && r != record && r->fProcessNumber == processNumber) r->fProcessNumber = 0;
  }
  record->fProcessNumber = processNumber;
  record->fInactive = 0;
}

int16_t FindRecordOfProcess(int16_t processNumber) {
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    const TaskUserBasic* r = Slots()[i - 1];
    if (r && !r->fInactive && r->fProcessNumber == processNumber) return int16_t(i);
  }
  return 0;
}

taskuser* FullRecordAt(int16_t position) {
  TaskUserBasic* r = TaskUserListAt(position);
  if (!r || r->fInactive || !r->IsFullRecord()) return nullptr;
  // The cast holds because only a taskuser answers true to IsFullRecord.
  return static_cast<taskuser*>(r);
}

void DisposeTaskUserList() {
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) delete Slots()[i - 1];
  DisposeMemHandleRef(&TaskUserList());
}
