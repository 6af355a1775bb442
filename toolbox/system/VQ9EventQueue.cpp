/*
 * Numbers events as they are made and passes them through a queue by reference: Append adds a
 * reference, TakeAt gives it up to the caller, who must release it, and the destructor releases
 * what is left. The iterator walks by index, so its two removals differ in where they leave that
 * index.
 */
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/SystemState.h"

#include "platform/porting/TbEvents.h"

VQ9Event::VQ9Event() : fRecord{}, fSerial(++CurrentSystemState().tables.eventSerial) {}

VQ9Event::VQ9Event(const TbEventRecord& record) : fRecord(record), fSerial(++CurrentSystemState().tables.eventSerial) {}

VQ9Event::VQ9Event(const VQ9Event& other) : VObject(), IRefCountable(), fRecord(other.fRecord), fSerial(++CurrentSystemState().tables.eventSerial) {}

void VQ9Event::Run() {
  HandleSelf();
  fDone = 1;
}

VQ9EventQueue::~VQ9EventQueue() {
  for (VQ9Event* e : fEvents) e->Release();
}

void VQ9EventQueue::Append(VQ9Event* event) {
  if (!event) return;
  event->Retain();
  fEvents.push_back(event);
}

VQ9Event* VQ9EventQueue::TakeAt(int32_t index) {
  if (index < 0 || index >= Count()) return nullptr;
  VQ9Event* e = fEvents[size_t(index)];
  fEvents.erase(fEvents.begin() + index);
  return e;
}

VQ9EventIterator::VQ9EventIterator(VQ9EventQueue* queue, uint16_t mask) : fQueue(queue), fMask(mask) { Seek(); }

void VQ9EventIterator::Seek() {
  if (!fQueue) return;
  while (fIndex < fQueue->Count() && !TbMaskAdmitsKind(fMask, fQueue->At(fIndex)->GetKind())) ++fIndex;
}

VQ9Event* VQ9EventIterator::Current() const {
  return fQueue && !fBeforeFirst && fIndex < fQueue->Count() ? fQueue->At(fIndex) : nullptr;
}

void VQ9EventIterator::Next() {
  if (!fQueue) return;
  if (fBeforeFirst) {
    fBeforeFirst = false;
    fIndex = 0;
  } else {
    ++fIndex;
  }
  Seek();
  // Dropping the queue ends the walk even if events are appended later.
  if (!Current()) fQueue = nullptr;
}

VQ9Event* VQ9EventIterator::Take() {
  if (!Current()) return nullptr;
  VQ9Event* e = fQueue->TakeAt(fIndex);
  // Taking index 1 of three leaves 0, and Next steps to 1, the former 2. Index 0 has no place
  // before it, so the flag makes Next start at 0 without stepping.
  if (fIndex > 0)
    --fIndex;
  else
    fBeforeFirst = true;
  return e;
}

VQ9Event* VQ9EventIterator::TakeCurrent() {
  if (!Current()) return nullptr;
  VQ9Event* e = fQueue->TakeAt(fIndex);
  // The following event has slid into fIndex, so the search starts there without a step.
  Seek();
  return e;
}
