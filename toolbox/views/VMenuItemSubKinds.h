// The submenu items of a text menu: an item opening a menu of colours, of fonts, of patterns (each
// made when first asked for, for the item's command), or another text menu read with the item.
#pragma once

#include <cstdint>

#include "toolbox/views/VMenuItemSub.h"

class VResourceFile;

class VMenuItemSubColor : public VMenuItemSub {
 public:
  using VMenuItemSub::VMenuItemSub;
  VMenu* GetSubmenu(VPainter* painter) override;
};

class VMenuItemSubFont : public VMenuItemSub {
 public:
  // The font-list kind: 1 every font, 0 the scalable ones.
  VMenuItemSubFont(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon, uint8_t fontListKind);
  VMenu* GetSubmenu(VPainter* painter) override;

 private:
  uint8_t fFontListKind;
};

class VMenuItemSubPattern : public VMenuItemSub {
 public:
  using VMenuItemSub::VMenuItemSub;
  VMenu* GetSubmenu(VPainter* painter) override;
};

class VMenuItemSubText : public VMenuItemSub {
 public:
  // The submenu is the text menu of that 'XMNU' number in the file; its title is the item's text.
  VMenuItemSubText(VMenu* menu, int32_t commandNumber, VIcon* icon, VPainter* painter, VResourceFile* file,
                   int16_t submenuNumber);
  VMenu* GetSubmenu(VPainter*) override { return Submenu(); }
  void GetText(VString& text) const override;
};
