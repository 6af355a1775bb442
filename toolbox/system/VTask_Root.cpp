/*
 * Gives tasks their common base: a state, a list of owned objects and a queue of messages. Posting
 * adds at the end of the queue and taking removes from the front, so messages come out in the
 * order they went in. Most other operations are neutral answers for derived classes to override.
 */
#include "toolbox/system/VTask_Root.h"

#include "platform/porting/TbUserSettings.h"
#include "toolbox/system/FrameActivationServices.h"

VTask_Root::VTask_Root() : VTask_Root(nullptr, 0, 1) {}

VTask_Root::VTask_Root(VEngine* engine, int32_t taskID, uint8_t flag)
    : VObject(),
      fEngine(engine),
      fState(engine ? kTaskStateBound : kTaskStatePlain),
      fFlag(flag),
      fTaskID(taskID),
      fIdleInterval(int32_t(TbGetCaretTime())) {}

// Records the state and does no more; whatever runs the task has to look at GetState to notice it.
void VTask_Root::Abort() { fState = kTaskStateAborted; }

int32_t VTask_Root::GetTaskID() const { return fTaskID; }

int32_t VTask_Root::FirstQuery() { return 0; }

bool VTask_Root::ThreeArgumentQuery(int32_t, int32_t, int32_t) { return false; }

void VTask_Root::PostTaskMessage(VObject* message) {
  if (message) fMessages.InsertLast(message);
}

// Goes through the virtual call, so overriding ThreeArgumentQuery changes this answer too.
bool VTask_Root::ForwardQuery(int32_t a, int32_t b, int32_t c) { return ThreeArgumentQuery(a, b, c); }

int32_t VTask_Root::GetState() const { return fState; }

void VTask_Root::NotifyWith(int32_t) {}

void VTask_Root::TaskBody() {}

bool VTask_Root::SecondQuery() { return false; }

void VTask_Root::Idle() {}

void VTask_Root::Notify() {}

void VTask_Root::AddOwnedObject(VObject* object) {
  if (object) fOwned.InsertLast(object);
}

void VTask_Root::RemoveOwnedObject(VObject* object) { fOwned.DeleteItem(object, true); }

void VTask_Root::DeactivateOwnedObjects() {
  // Positions in the list count from 1, and the count is read again on each pass.
  for (int32_t i = 1; i <= fOwned.GetCount(); ++i) DeactivateVisibleFrame(fOwned.GetNth(i));
}

VCommand* VTask_Root::GetCommand(int32_t) { return nullptr; }

intptr_t VTask_Root::HandleMessage(VObject*, int32_t, intptr_t) { return 0; }

VObject* VTask_Root::TakeTaskMessage() {
  if (fMessages.GetCount() == 0) return nullptr;
  // The pointer is fetched before its list item goes, since the caller receives the object.
  VObject* first = fMessages.GetFirst();
  fMessages.DeleteNth(1, true);
  return first;
}
