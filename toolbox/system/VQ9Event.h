// VQ9Event: one toolbox event record as a reference-counted object, so that an event can sit in
// a process's queue and be handed to a process without copies. HandleSelf lets a kind of event
// act on its own when the process takes it (updates draw themselves); the base does nothing.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VQ9Event : public VObject, public IRefCountable {
 public:
  explicit VQ9Event(const TbEventRecord& record) : fRecord(record) {}
  ~VQ9Event() override = default;

  const TbEventRecord& GetRecord() const { return fRecord; }
  TbEventRecord& GetRecord() { return fRecord; }
  int16_t GetKind() const { return fRecord.what; }

  virtual bool HandleSelf() { return false; }

 private:
  TbEventRecord fRecord;
};

// Releases an event held in a variable and clears the variable.
inline void ReleaseEvent(VQ9Event** event) {
  if (*event) (*event)->Release();
  *event = nullptr;
}
