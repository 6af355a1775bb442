// VQ9UpdateEvent: the update event the scheduler hands a process for one of its update records.
// Taken by the process, it runs the window's update handler at once inside that process.
#pragma once

#include "toolbox/system/VQ9Event.h"

class VQ9UpdateEvent : public VQ9Event {
 public:
  explicit VQ9UpdateEvent(const TbEventRecord& record) : VQ9Event(record) {}
  ~VQ9UpdateEvent() override = default;

  bool HandleSelf() override;
};
