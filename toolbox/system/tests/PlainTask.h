// PlainTask: a toolbox task whose own operations do nothing, for the tests of what VTask_Root
// itself does.
#pragma once

#include <cstdint>

#include "toolbox/system/VTask_Root.h"

class PlainTask : public VTask_Root {
 public:
  using VTask_Root::VTask_Root;
  void DelayMilliseconds(int32_t) override {}
  void FirstTaskOperation() override {}
  void Run() override {}
  void SecondTaskOperation() override {}
};
