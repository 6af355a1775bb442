#include "language/core/LanguageProcessEnd.h"

#include "language/core/ProcessEndServices.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/WindowLayers.h"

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
  // Its windows and what the window framework keeps for it go before its record: no message or
  // update may reach a process that has ended.
  if (const int16_t process = ending->fProcessNumber; process > 0) {
    UnregisterDialogsOfProcess(process);
    ReleaseDebuggerWindowOfProcess(process);
    CloseProcessWindows(process);
    DisposeResourceMessagesOfProcess(process);
  }
  ReleaseAllSemaphoresOf(slot);
  if (ReplaceProcessRecord(entry) && gCurrentTaskUser == ending) gCurrentTaskUser = nullptr;
  (*entry)->fKept = 0;
}
