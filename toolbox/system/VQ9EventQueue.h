// VQ9EventQueue and VQ9EventIterator: a process's queue of events, first in first out. The queue
// holds one reference on each event; the iterator visits the events whose kind a mask admits and
// takes the current one out, handing its reference to the caller.
#pragma once

#include <cstdint>
#include <deque>

#include "toolbox/values/VObject.h"
#include "toolbox/system/VQ9Event.h"

class VQ9EventQueue : public VObject {
 public:
  VQ9EventQueue() = default;
  ~VQ9EventQueue() override;
  VQ9EventQueue(const VQ9EventQueue&) = delete;
  VQ9EventQueue& operator=(const VQ9EventQueue&) = delete;

  void Append(VQ9Event* event);  // retains
  int32_t Count() const { return int32_t(fEvents.size()); }
  VQ9Event* At(int32_t index) const { return fEvents[size_t(index)]; }
  VQ9Event* TakeAt(int32_t index);  // the queue's reference goes to the caller
  VQ9Event* TakeFirst() { return TakeAt(0); }

 private:
  std::deque<VQ9Event*> fEvents;
};

class VQ9EventIterator {
 public:
  VQ9EventIterator(VQ9EventQueue* queue, uint16_t mask);

  VQ9Event* Current() const;  // null past the last admitted event
  // From the current event (or from the start when there is none) to the next admitted one; once
  // there is none the walk has ended for good.
  void Next();
  VQ9Event* TakeCurrent();  // removes it; the iterator moves on to the next admitted event
  // Removes the current event and hands the queue's reference to the caller; the event before it
  // becomes the current one, so that Next goes on after it (after the first, Next starts again
  // from the new first).
  VQ9Event* Take();

 private:
  void Seek();
  VQ9EventQueue* fQueue;
  uint16_t fMask;
  int32_t fIndex = 0;
  bool fBeforeFirst = false;
};
