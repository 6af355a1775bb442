/*
 * Fills a native menu with font names and keeps its marks in step with a command whose text value
 * is the chosen name. Menu items and list entries are matched by position, counted from 1, and the
 * list is fetched anew for each operation. Building gives the command the first name if it holds
 * no text, choosing writes a name into it and then sends the choice, and a change of the command
 * updates the items already built. Measuring needs no native menu: it works out the size from the
 * names and a painter, and keeps the line figures in the object.
 */
#include "toolbox/views/VFontMenu.h"

#include <algorithm>
#include <string>

#include "platform/porting/TbNativeMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/MenuColumns.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/WinMenuLine.h"

namespace {

constexpr char kCheckCharacter = 18;  // the width of the mark a checked name shows

std::string NativeText(const VString& text) {
  char buffer[1024] = {};
  text.ToCString(buffer, sizeof buffer, kCharSetMac);
  return buffer;
}

// The number (from 1) of the first name equal to the text; 0 when absent.
int32_t FindName(const VArrayString& list, const VString& name) {
  VStr<255> entry;
  for (int32_t n = 1; n <= list.GetCount(); ++n) {
    list.GetString(entry, nullptr, n);
    if (entry.CompareString(name) == 0) return n;
  }
  return 0;
}

}  // namespace

VFontMenu::VFontMenu(VMenu* parentMenu, VPainter*, int32_t commandNumber, uint8_t fontListKind)
    : VMenu(parentMenu, commandNumber), fFontListKind(fontListKind) {}

VFontMenu::VFontMenu(VFrame* ownerControl, VPainter*, int32_t commandNumber, uint8_t fontListKind)
    : VMenu(ownerControl, commandNumber), fFontListKind(fontListKind) {}

VFontMenu::~VFontMenu() { VFontMenu::DisposeNativeMenu(false); }

// Null while there is no system object, so each caller tests the result. A kind other than 1 asks
// for the list with false.
const VArrayString* VFontMenu::FontList() const {
  return gVSystem ? &gVSystem->GetFontList(fFontListKind == 1) : nullptr;
}

int32_t VFontMenu::CountItems() const {
  const VArrayString* list = FontList();
  return list ? list->GetCount() : 0;
}

// Without a command there is nothing to show a choice for: no native menu is made.
void VFontMenu::BuildNativeMenu(VPainter*, bool, bool) {
  VCommand* command = GetCommand();
  const VArrayString* list = FontList();
  // A native menu that already exists is kept, so a second call appends nothing.
  if (!command || !list || GetNativeMenu()) return;
  const VValueSingle* value = command->GetValue();
  // This comes before the current text is read, so that the first font also shows as checked. An
  // empty list leaves the command's value alone.
  if ((!value || value->GetValueKind() != kValueString) && list->GetCount() > 0) {
    auto* first = new VText;
    list->GetString(*first, nullptr, 1);
    command->SetValue(nullptr, *first, true, kRedrawLater);
  }
  VText current;
  command->GetValueText(current);
  SetNativeMenu(TbCreatePopupMenu());
  MenuColumnCounter columns(NativeMenuItemsPerColumn(list->GetCount()));
  VStr<255> name;
  for (int32_t n = 1; n <= list->GetCount(); ++n) {
    list->GetString(name, nullptr, n);
    TbNativeMenuItem item;
    item.columnBreak = columns.StartsColumn();
    // The line ties the native item's identifier to this menu and to the font's position in the
    // list.
    item.identifier = (new WinMenuLine(this, int16_t(n)))->GetIdentifier();
    item.text = NativeText(name);
    item.enabled = command->IsEnabled();
    item.checked = current.CompareString(name) == 0;
    TbAppendNativeMenuItem(GetNativeMenu(), item);
  }
}

void VFontMenu::CommandChanged(VCommand* command) {
  const VArrayString* list = FontList();
  if (!GetNativeMenu() || !list || !command) return;
  VText current;
  command->GetValueText(current);
  // Gives 0 when the command's text names no listed font, and then no item is checked.
  const int32_t chosen = FindName(*list, current);
  const int16_t count = TbCountNativeMenuItems(GetNativeMenu());
  // The list may no longer have the length it had when the menu was built, so the loop stops at
  // the shorter of the two.
  for (int16_t n = 1; n <= std::min<int32_t>(count, list->GetCount()); ++n) {
    // Starts from a copy of the item, so its text, identifier and column break survive the update.
    TbNativeMenuItem item = *TbGetNativeMenuItem(GetNativeMenu(), n);
    item.enabled = command->IsEnabled();
    item.checked = n == chosen;
    TbSetNativeMenuItem(GetNativeMenu(), n, item);
  }
}

void VFontMenu::ChooseItem(int32_t item) {
  VCommand* command = GetCommand();
  const VArrayString* list = FontList();
  if (!command || !list || item < 1 || item > list->GetCount()) return;
  VValueSingle* value = command->GetValue();
  // A text value already in the command is changed in place; otherwise a new one is made.
  // SetValue's third argument is true just for the new one, as in BuildNativeMenu.
  const bool fresh = !value || value->GetValueKind() != kValueString;
  if (fresh) value = new VText;
  VStr<255> name;
  list->GetString(name, nullptr, item);
  value->FromString(name);
  command->SetValue(nullptr, *value, fresh, kRedrawLater);
  SendChoice(this, command->GetNumber(), 0);
}

void VFontMenu::Measure(VPainter* painter, int32_t* width, int32_t* height) {
  const VArrayString* list = FontList();
  if (!painter || !list) return;
  // The font must be set before any width or line height is taken, since those depend on it.
  painter->SetFontByNumber(IsSmallFont() ? 1 : 0);
  int32_t widest = 0;
  VStr<255> name;
  for (int32_t n = 1; n <= list->GetCount(); ++n) {
    list->GetString(name, nullptr, n);
    widest = std::max(widest, int32_t(painter->GetTextWidth(name)));
  }
  VStr<1> check;
  check.FromCString(std::string(1, kCheckCharacter).c_str(), kCharSetMac);
  fCheckWidth = int32_t(painter->GetTextWidth(check));
  *width = widest + fCheckWidth + 2 + 10;
  fLineHeight = painter->GetLineHeight();
  fTotalHeight = list->GetCount() * fLineHeight;
  fLinesThatFit = list->GetCount();
  // On entry the height is the room available, on return the height used. With 40 fonts of 16
  // pixels and room for 200, 12 lines fit and the height becomes 192, while the total stays 640. A
  // line height of 0 skips the division.
  if (fLineHeight > 0 && *height < fTotalHeight) {
    fLinesThatFit = *height / fLineHeight;
    *height = fLinesThatFit * fLineHeight;
  } else {
    *height = fTotalHeight;
  }
}
