#include "toolbox/system/VQ9EventQueue.h"

#include "platform/porting/TbEvents.h"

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
  return fQueue && fIndex < fQueue->Count() ? fQueue->At(fIndex) : nullptr;
}

void VQ9EventIterator::Next() {
  if (!Current()) return;
  ++fIndex;
  Seek();
}

VQ9Event* VQ9EventIterator::TakeCurrent() {
  if (!Current()) return nullptr;
  VQ9Event* e = fQueue->TakeAt(fIndex);
  Seek();
  return e;
}
