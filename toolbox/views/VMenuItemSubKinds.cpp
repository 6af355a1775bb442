/*
 * Makes the submenu that each kind of item opens. Colour, font and pattern items build theirs on
 * the first GetSubmenu call and keep it through SetSubmenu, so later calls answer the same menu,
 * while the text item makes its own at construction.
 */
#include "toolbox/views/VMenuItemSubKinds.h"

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VColorMenu.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VFontMenu.h"
#include "toolbox/views/VPatternMenu.h"
#include "toolbox/views/VTextMenu.h"

VMenu* VMenuItemSubColor::GetSubmenu(VPainter*) {
  // An item without a command makes nothing and answers null.
  if (!Submenu() && GetCommand()) SetSubmenu(new VColorMenu(GetMenu(), GetCommand()->GetNumber()));
  return Submenu();
}

VMenuItemSubFont::VMenuItemSubFont(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon,
                                   uint8_t fontListKind)
    : VMenuItemSub(menu, commandNumber, text, icon), fFontListKind(fontListKind) {}

VMenu* VMenuItemSubFont::GetSubmenu(VPainter* painter) {
  if (!Submenu() && GetCommand())
    SetSubmenu(new VFontMenu(GetMenu(), painter, GetCommand()->GetNumber(), fFontListKind));
  return Submenu();
}

VMenu* VMenuItemSubPattern::GetSubmenu(VPainter*) {
  if (!Submenu() && GetCommand()) SetSubmenu(new VPatternMenu(GetMenu(), GetCommand()->GetNumber()));
  return Submenu();
}

VMenuItemSubText::VMenuItemSubText(VMenu* menu, int32_t commandNumber, VIcon* icon, VPainter* painter,
                                   VResourceFile* file, int16_t submenuNumber)
    : VMenuItemSub(menu, commandNumber, VStr<1>(), icon) {
  // Made at once, because GetText takes the item's text from this menu's title, before the item is
  // ever opened.
  SetSubmenu(new VTextMenu(menu, painter, 0, file, submenuNumber));
}

void VMenuItemSubText::GetText(VString& text) const {
  if (Submenu()) {
    Submenu()->GetTitle(text);
  } else {
    text.Clear();
  }
}
