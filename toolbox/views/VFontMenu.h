// VFontMenu: the names of the system's fonts (every font, or the scalable ones) as a native menu,
// the command's font checked; the choice stores the name in the command as a text.
#pragma once

#include <cstdint>

#include "toolbox/views/VMenu.h"

class VArrayString;

class VFontMenu : public VMenu {
 public:
  // The font-list kind: 1 every font, 0 the scalable ones.
  VFontMenu(VMenu* parentMenu, VPainter* painter, int32_t commandNumber, uint8_t fontListKind);
  VFontMenu(VFrame* ownerControl, VPainter* painter, int32_t commandNumber, uint8_t fontListKind);
  ~VFontMenu() override;

  void BuildNativeMenu(VPainter* painter, bool popUp, bool asSubmenu) override;
  void CommandChanged(VCommand* command) override;
  void ChooseItem(int32_t item) override;
  int32_t CountItems() const override;
  void Measure(VPainter* painter, int32_t* width, int32_t* height) override;

  int32_t GetLineHeight() const { return fLineHeight; }
  int32_t GetLinesThatFit() const { return fLinesThatFit; }

 private:
  const VArrayString* FontList() const;

  uint8_t fFontListKind;
  int32_t fCheckWidth = 0;
  int32_t fLineHeight = 0;
  int32_t fLinesThatFit = 0;
  int32_t fTotalHeight = 0;
};
