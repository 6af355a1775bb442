// VColorChooser: the chooser of a colour: its sample is the command's colour, or the name of one of
// the command's named entries; a click pops up the colour menu.
#pragma once

#include "toolbox/views/VMenuChooser.h"

class VColorChooser : public VMenuChooser {
 public:
  using VMenuChooser::VMenuChooser;

  bool MouseDown(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void DrawSample(VPainter& painter, const VRect& rect) override;
};
