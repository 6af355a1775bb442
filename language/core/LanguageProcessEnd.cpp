#include "language/core/LanguageProcessEnd.h"

#include "language/core/ProcessEndServices.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

void EndLanguageProcess(int16_t slot) {
  TaskUserBasic** entry = TaskUserListEntry(slot);
  if (!entry || !*entry || (*entry)->fInactive) return;
  // What it holds of the database goes first, while the process still reads as running (a client
  // may ask the server to release its records).
  if ((*entry)->fProcessNumber > 0) ReleaseDatabaseStateOfProcess((*entry)->fProcessNumber);
  entry = TaskUserListEntry(slot);
  if (!entry || !*entry || (*entry)->fInactive) return;
  TaskUserBasic* ending = *entry;
  ending->fInactive = 1;
  ending->fKept = 1;  // not reused while it is emptied
  ReleaseAllSemaphoresOf(slot);
  if (ReplaceProcessRecord(entry) && gCurrentTaskUser == ending) gCurrentTaskUser = nullptr;
  (*entry)->fKept = 0;
}
