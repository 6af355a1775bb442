/*
 * Measures and draws the rows of a text menu. Measure works out the column widths and stores the
 * row height that Draw later reads, so it must run first. Text items fetch their text through the
 * virtual GetText, which lets derived items supply their own; when it is empty they turn to
 * MeasureContent and DrawContent instead. Their colours depend on whether the item is enabled and
 * selected, and the mark at the left edge comes from GetMark.
 */
#include "toolbox/views/VMenuItemText.h"

#include <algorithm>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/MenuMarkIcons.h"
#include "toolbox/views/VMenu.h"
#include "toolbox/views/VShortcut.h"

namespace {

constexpr int32_t kMenuCheckWidth = 13;  // the native menu's check column
constexpr int32_t kIconGap = 4;

constexpr int32_t kShortcutGap = 13;

// The colour indexes of the painter's table an item is drawn with.
enum : int32_t {
  kItemEngraving = 20,
  kItemText = 25,
  kItemDisabledText = 29,
  kItemSelectedText = 32,
  kItemFace = 33,
  kItemSelectedFace = 34,
};

int32_t TextWidth(VPainter* painter, const VString& text) { return int32_t(painter->GetTextWidth(text)); }

// Engraved text is first drawn one pixel right and down in the engraving colour.
void DrawItemText(VPainter* painter, const VString& text, int32_t x, int32_t baseline, int32_t color, bool engraved) {
  if (engraved) {
    painter->SetTextColor(kItemEngraving);
    painter->MovePenTo(x + 1, baseline + 1, true);
    painter->DrawString(text);
  }
  painter->SetTextColor(color);
  painter->MovePenTo(x, baseline, true);
  painter->DrawString(text);
}

void DrawIconAt(VPainter* painter, VIcon& icon, int32_t x, int32_t height, int16_t mode) {
  // An icon 16 high in a row of 20 gets y = (20 - 16) / 2 = 2.
  icon.SetPosition(x, (height - icon.GetHeight()) / 2);
  painter->DrawIcon(icon, mode);
}

}  // namespace

VMenuItemLine::VMenuItemLine(VMenu* menu) : VMenuItem(menu, 0, false) { SetEnabledFlag(false); }

int32_t VMenuItemLine::Measure(VPainter*, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                               int32_t* modifierWidth, int32_t* keyWidth) {
  *checkWidth = *textWidth = *modifierWidth = *keyWidth = 0;
  // Half a line, rounded down: a line height of 17 gives 8, and Draw puts the line at 4.
  SetHeight(lineHeight >> 1);
  return GetHeight();
}

// The separator's line is always drawn: the porting layer reports a system version below 0x1000,
// where separators of every look show it.
void VMenuItemLine::Draw(VPainter* painter, bool, int32_t width, int32_t, int32_t, int32_t, int32_t) {
  painter->DrawLabeledBox(kElementMenuSeparator, kElementNormal, 0, GetHeight() / 2, width, 0, nullptr, nullptr);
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
    // Leaves a pixel above and below a tall icon: one 16 high in a line of 16 makes a row of 18.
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
      // The full text is taken to include the key, so the modifier's width is the difference: 50
      // for the full text and 10 for the key leave 40.
      shortcut->GetKeyText(key);
      shortcut->GetShortcutText(full);
      *keyWidth = TextWidth(painter, key);
      *modifierWidth = TextWidth(painter, full) - *keyWidth;
    }
  }
  SetHeight(height);
  return height;
}

void VMenuItemText::Draw(VPainter* painter, bool selected, int32_t width, int32_t checkColumn, int32_t textColumn,
                         int32_t modifierColumn, int32_t keyColumn) {
  // Without a menu the command is ignored too, so below this a non-null command also means a
  // non-null menu.
  VCommand* command = GetMenu() ? GetCommand() : nullptr;
  bool enabled = false;
  const VValueSingle* value = nullptr;
  const VValueSingle* groupValue = nullptr;
  if (command) {
    // The item's own flag and the command must both allow it; an item without a command is drawn
    // disabled.
    enabled = IsEnabledFlag() && command->IsEnabled();
    value = command->GetValue();
    if (VCommand* group = command->GetGroupCommand()) groupValue = group->GetValue();
  }
  const bool engraved = GetLookKind() == 3 && !enabled && !selected;
  const int32_t height = GetHeight();
  painter->SetFillColor(selected ? kItemSelectedFace : SystemKind == kOSWindowsXP ? 0 : kItemFace);
  painter->FillRectCoords(0, 0, width, height);
  // Disabled wins over selected: such a row has text colour 29 on face colour 34.
  const int32_t textColor = !enabled ? kItemDisabledText : selected ? kItemSelectedText : kItemText;
  painter->SetFontByNumber(IsSmallFont() ? 1 : 0);
  // Needs the font set just above. A row of 20, a line height of 16 and an ascent of 12 give 2 +
  // 12 + 1 = 15.
  const int32_t baseline = (height - painter->GetLineHeight()) / 2 + painter->GetFontAscent() + 1;
  if (command) {
    if (VIcon* mark = GetMenuMarkIcon(GetMark(value, groupValue, command->GetNumber())))
      DrawIconAt(painter, *mark, 0, height, selected ? 3 : engraved ? 2 : enabled ? 0 : 1);
  }
  VStr<255> text;
  GetText(text);
  if (text.GetLength() > 0) {
    int32_t x = checkColumn;
    if (fIcon) {
      // Enabled is tested first here, so a selected, enabled item draws its icon in mode 0 while
      // its mark uses mode 3.
      DrawIconAt(painter, *fIcon, checkColumn, height, enabled ? 0 : selected ? 3 : 1);
      x += fIcon->GetWidth() + kIconGap;
    }
    DrawItemText(painter, text, x, baseline, textColor, engraved);
  } else {
    DrawContent(painter, selected, width, checkColumn, textColumn, modifierColumn, keyColumn);
  }
  if (command) {
    if (VShortcut* shortcut = GetMenu()->FindShortcut(command->GetNumber())) {
      VStr<255> full;
      shortcut->GetShortcutText(full);
      // Modifiers and key are drawn as one string: a check column of 13 and a text column of 80
      // put it at 13 + 80 + 13 = 106.
      DrawItemText(painter, full, checkColumn + textColumn + kShortcutGap, baseline, textColor, engraved);
    }
  }
}

int16_t VMenuItemText::GetMark(const VValueSingle* commandValue, const VValueSingle* groupValue,
                               int32_t commandNumber) const {
  // A group's value is compared with the command's number and decides alone: with 1203, command
  // 1203 gets the check and 1204 no mark, whether or not the item toggles.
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
  // Asked anew at each measuring and drawing, so the item follows its command's current name.
  if (GetCommand()) GetCommand()->GetName(text);
  else text.Clear();
}
