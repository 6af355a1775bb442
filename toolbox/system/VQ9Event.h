// VQ9Event: one toolbox event record as a reference-counted object, so that an event can sit in
// a process's queue and be handed to a process without copies. HandleSelf lets a kind of event
// act on its own when the process takes it (updates draw themselves); the base does nothing. Each
// event has a serial number in the order events were made.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VQ9Event : public VObject, public IRefCountable {
 public:
  VQ9Event();  // a zero record
  explicit VQ9Event(const TbEventRecord& record);
  explicit VQ9Event(const VQ9Event& other);  // the other's record, a reference and a number of its own
  ~VQ9Event() override = default;
  VQ9Event& operator=(const VQ9Event&) = delete;

  const TbEventRecord& GetRecord() const { return fRecord; }
  TbEventRecord& GetRecord() { return fRecord; }
  int16_t GetKind() const { return fRecord.what; }
  uint32_t GetSerial() const { return fSerial; }
  bool IsDone() const { return fDone != 0; }

  virtual bool HandleSelf() { return false; }
  // Lets the event act (HandleSelf) and marks it done.
  void Run();

 private:
  TbEventRecord fRecord;
  int16_t fDone = 0;
  uint32_t fSerial;
};

// Releases an event held in a variable and clears the variable.
inline void ReleaseEvent(VQ9Event** event) {
  if (*event) (*event)->Release();
  *event = nullptr;
}
