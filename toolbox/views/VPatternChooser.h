// VPatternChooser: the chooser of a fill pattern: value 1 is no pattern (its label shown), n from 2
// shows pattern n - 1 of the application's pattern list; a click pops up the pattern menu.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/PatternList.h"
#include "toolbox/views/VMenuChooser.h"

class VPatternChooser : public VMenuChooser {
 public:
  VPatternChooser(VFrame* parent, int32_t commandNumber);
  VPatternChooser(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  bool MouseDown(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void DrawSample(VPainter& painter, const VRect& rect) override;

  int32_t CountPatterns() const { return int32_t(fPatterns.size()); }

 private:
  void LoadPatterns();

  std::vector<FillPattern> fPatterns;
};
