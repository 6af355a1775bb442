// VMenuButton: a button with a text and a drop arrow that pops up a menu bound to its command: a
// text, font, colour or pattern menu, from an 'XMBU' template. Toolbars set its placement: in a
// vertical bar it is as wide as the bar and opens its menu to its right, else it is as wide as
// its text needs and opens the menu below it.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/views/VControl.h"

class VMenu;
class VPainter;
class VResourceFile;

class VMenuButton : public VControl {
 public:
  // A command number of 0 takes the template's.
  VMenuButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  ~VMenuButton() override;

  TbTypeCode GetFrameKind() const override { return TbFourCC("XMBU"); }
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void SetLookKind(int16_t kind) override;

  void SetPlacement(uint8_t placement);
  uint8_t GetPlacement() const { return fPlacement; }
  VMenu* GetMenu() const { return fMenu.get(); }
  // While a native menu bar stands in for the button, the bar shows its menu; the button gets it back.
  std::shared_ptr<VMenu> TakeMenu() { return std::move(fMenu); }
  std::shared_ptr<VMenu> SharedMenu() const { return fMenu; }
  void GiveMenuBack(std::shared_ptr<VMenu> menu) { fMenu = std::move(menu); }
  bool OwnsMenu() const { return fOwnsMenu; }
  int16_t GetMinimumWidth() const { return fMinimumWidth; }

 private:
  explicit VMenuButton(VFrame* parent);
  bool OpensToTheRight() const { return fPlacement == 0 || fPlacement == 1 || fPlacement == 3; }

  // Shared by clones.
  std::shared_ptr<VMenu> fMenu;
  int16_t fMinimumWidth = 0;
  bool fOwnsMenu = true;
  uint8_t fPlacement = 255;
};
