#include "toolbox/views/VMenuItemText.h"

#include <algorithm>

#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VShortcut.h"

namespace {

constexpr int32_t kMenuCheckWidth = 13;  // the native menu's check column
constexpr int32_t kIconGap = 4;

int32_t TextWidth(VPainter* painter, const VString& text) { return int32_t(painter->GetTextWidth(text)); }

}  // namespace

VMenuItemLine::VMenuItemLine(VMenu* menu) : VMenuItem(menu, 0, false) { SetEnabledFlag(false); }

int32_t VMenuItemLine::Measure(VPainter*, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                               int32_t* modifierWidth, int32_t* keyWidth) {
  *checkWidth = *textWidth = *modifierWidth = *keyWidth = 0;
  SetHeight(lineHeight >> 1);
  return GetHeight();
}

VMenuItemText::VMenuItemText(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon, bool toggles)
    : VMenuItem(menu, commandNumber, toggles), fIcon(icon) {
  fText.AssignString(text);
}

VMenuItemText::~VMenuItemText() { delete fIcon; }

int32_t VMenuItemText::Measure(VPainter* painter, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                               int32_t* modifierWidth, int32_t* keyWidth) {
  int32_t height = lineHeight;
  *checkWidth = kMenuCheckWidth;
  int32_t iconTerm = 0;
  if (fIcon) {
    iconTerm = fIcon->GetWidth() + kIconGap;
    height = std::max(height, fIcon->GetHeight() + 2);
  }
  VStr<255> text;
  GetText(text);
  *textWidth = iconTerm + (text.GetLength() > 0 ? TextWidth(painter, text) : MeasureContent(painter));
  *modifierWidth = *keyWidth = 0;
  if (GetCommand() && GetMenu()) {
    if (VShortcut* shortcut = GetMenu()->FindShortcut(GetCommand()->GetNumber())) {
      VStr<255> key;
      VStr<255> full;
      shortcut->GetKeyText(key);
      shortcut->GetShortcutText(full);
      *keyWidth = TextWidth(painter, key);
      *modifierWidth = TextWidth(painter, full) - *keyWidth;
    }
  }
  SetHeight(height);
  return height;
}

int16_t VMenuItemText::GetMark(const VValueSingle* commandValue, const VValueSingle* groupValue,
                               int32_t commandNumber) const {
  if (groupValue) {
    const int32_t group = groupValue->GetLong();
    if (group == kGroupMixed) return kMenuMarkMixed;
    return group == commandNumber ? kMenuMarkCheck : kMenuMarkNone;
  }
  if (Toggles() && commandValue) {
    const int32_t value = commandValue->GetLong();
    if (value == 2) return kMenuMarkMixed;
    if (value == 1) return kMenuMarkCheck;
  }
  return kMenuMarkNone;
}

VMenuItemName::VMenuItemName(VMenu* menu, int32_t commandNumber, bool toggles)
    : VMenuItemText(menu, commandNumber, VStr<255>(), nullptr, toggles) {}

void VMenuItemName::GetText(VString& text) const {
  if (GetCommand()) GetCommand()->GetName(text);
  else text.Clear();
}
