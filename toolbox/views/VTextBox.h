// VTextBox: a read-only text of a status bar: its command's value drawn in one line, cut into
// columns at tab characters.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VPainter;
class VResourceFile;

class VTextBox : public VControl {
 public:
  // From an 'XTXT' template.
  VTextBox(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  int16_t GetColumnWidth() const { return fColumnWidth; }
  void SetColumnWidth(int16_t width) { fColumnWidth = width; }
  void Draw(VPainter& painter) override;

 private:
  int16_t fColumnWidth = 0;
};
