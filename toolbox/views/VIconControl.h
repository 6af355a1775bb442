// VIconControl: a status indicator that shows one icon chosen by its command's value from a table
// of values and icon ids read from its template. A clone shares its source's table and icon; both
// stay alive while any control shows them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/views/VControl.h"

class VIcon;
class VPainter;
class VResourceFile;

class VIconControl : public VControl {
 public:
  explicit VIconControl(VFrame* parent);
  // From an 'XICO' template.
  VIconControl(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  // The icon id for the command's value; 0 when the command, its value or the entry is missing.
  int16_t GetIconIdForValue() const;
  const VIcon* GetIcon() const { return fIcon.get(); }

  void Draw(VPainter& painter) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;

 private:
  struct IconTable {
    std::vector<int16_t> values;
    std::vector<int16_t> iconIds;
  };

  std::shared_ptr<const IconTable> fTable;
  std::shared_ptr<VIcon> fIcon;
};

// VDragArea: the grip of a toolbar; a press on it asks the frames above to start the drag.
class VDragArea : public VControl {
 public:
  explicit VDragArea(VFrame* parent);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int32_t GetCursorIdAt(const VPoint&) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
};
