#include "language/core/LanguageProcessEnd.h"

#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

void EndLanguageProcess(int16_t slot) {
  TaskUserBasic** entry = TaskUserListEntry(slot);
  if (!entry || !*entry || (*entry)->fInactive) return;
  TaskUserBasic* ending = *entry;
  ending->fInactive = 1;
  ending->fKept = 1;  // not reused while it is emptied
  ReleaseAllSemaphoresOf(slot);
  if (ReplaceProcessRecord(entry) && gCurrentTaskUser == ending) gCurrentTaskUser = nullptr;
  (*entry)->fKept = 0;
}
