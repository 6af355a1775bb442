// VListControl: the base of the controls that offer a list of choices; a control with no behaviour
// of its own.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VListControl : public VControl {
 public:
  VListControl(VFrame* parent, int32_t commandNumber) : VControl(parent, commandNumber) {}
};
