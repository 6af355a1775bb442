// VMenuChooser: a small button that shows a sample of its command's value (a colour, a pattern, a
// line width), with an optional icon at its left; a click pops up the menu of that kind below it.
// Built from an 'XCCH' template. The kinds supply the sample and the menu.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/views/VControl.h"

class VIcon;
class VMenu;
class VPainter;
class VRect;
class VResourceFile;

class VMenuChooser : public VControl {
 public:
  VMenuChooser(VFrame* parent, int32_t commandNumber);
  // A command number of 0 takes the template's.
  VMenuChooser(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  void Draw(VPainter& painter) override;
  bool IsActive() const override { return false; }
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;

  // After those of VControl.
  virtual void DrawSample(VPainter&, const VRect&) {}

  VIcon* GetIcon() const { return fIcon.get(); }
  int16_t GetParameter() const { return fParameter; }

 protected:
  // The checker of a sample without a value: colour index 2 on colour index 0.
  static void FillChecker(VPainter& painter, const VRect& rect);
  // A text in the sample: font kind 5, text colour 10.
  static void DrawSampleText(VPainter& painter, const VString& text, const VRect& rect);
  // The screen point below the chooser where its menu opens.
  void GetMenuPoint(int32_t* x, int32_t* y) const;
  // The menu made for the one click, in the small font, shown below the chooser.
  void PopUpBelow(VMenu& menu);

 private:
  // Shared by clones.
  std::shared_ptr<VIcon> fIcon;
  int16_t fParameter = 0;
};
