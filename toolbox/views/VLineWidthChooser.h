// VLineWidthChooser: the chooser of a line width in pixels (0 or less: none, shown by its label):
// a click pops up its text menu of widths with the current one marked; a choice sets the command.
#pragma once

#include <memory>

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VMenuChooser.h"

class VTextMenu;

class VLineWidthChooser : public VMenuChooser {
 public:
  VLineWidthChooser(VFrame* parent, int32_t commandNumber);
  // The template's parameter is the number of the menu resource.
  VLineWidthChooser(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                    int32_t commandNumber);
  ~VLineWidthChooser() override;

  bool MouseDown(VClic& clic) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void DrawSample(VPainter& painter, const VRect& rect) override;

  VTextMenu* GetMenu() const { return fMenu.get(); }
  const VString& GetNoneLabel() const { return fNoneLabel; }

 private:
  // Shared by clones.
  std::shared_ptr<VTextMenu> fMenu;
  VStr<255> fNoneLabel;
  bool fMenuShown = false;
};
