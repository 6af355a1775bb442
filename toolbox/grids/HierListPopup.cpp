// The pop-up form of a hierarchical list. The menus are made for one showing and disposed after it;
// a choice is turned into a line of the list (which, in pop-up mode, shows every item) by the sub-menu
// number its top-level item carries in its annotation.
#include "toolbox/grids/HierListPopup.h"

#include <algorithm>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kMenuTextLimit = 80;
constexpr int32_t kFaceTextLimit = 31;
constexpr int16_t kHierarchicalCommand = kTbHierarchicalCommand;

HierListItem* P(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

// The item's text as a menu item shows it: cut, and without the characters a menu item reads as marks.
void MenuText(HierItem item, unsigned char out[256]) {
  GetHierListItemText(item, out);
  // Byte 0 is the length, so lowering it cuts the text without touching the characters.
  if (out[0] > kMenuTextLimit) out[0] = uint8_t(kMenuTextLimit);
}

// The top-level item whose branch holds the line: its number from 1 (1 without a line).
int16_t TopItemOfLine(HierList* list, int32_t line) {
  int16_t number = 0;
  for (HierItem item = list->firstItem; item; item = P(item)->next) {
    ++number;
    const int32_t first = GetHierListItemLine(list, item);
    const HierItem next = P(item)->next;
    const int32_t after = next ? GetHierListItemLine(list, next) : list->lineCount + 1;
    if (line >= first && line < after) return number;
  }
  return 1;
}

}  // namespace

void LayoutHierListPopup(HierList* list) {
  if (!IsValidHierList(list)) return;
  // The item is fetched before the rebuild, because showing every item can shift line numbers; its
  // new line is looked up afterwards.
  HierItem selected = GetHierListSelectedItem(list);
  list->displayMode = 0;
  RebuildHierListLines(list);
  list->contentRect = list->boundsRect;
  if (!list->centreSelection && selected) list->selectedLine = int16_t(GetHierListItemLine(list, selected));
  list->selectedLine = int16_t(std::clamp<int32_t>(list->selectedLine, 0, list->lineCount));
  list->laidOut = 1;
}

void DrawHierListPopupFace(HierList* list, VPainter& painter) {
  if (!IsValidHierList(list)) return;
  if (list->fontId > 0) painter.SetFontByNumber(list->fontId);
  painter.SetFontSize(list->fontSize > 0 ? list->fontSize : 12, false);
  painter.SetStyle(0);
  const TbRect& b = list->boundsRect;
  const int32_t width = b.right - 2 - b.left, height = painter.GetFontAscent() + painter.GetFontDescent() + 4;
  if (width <= 0) return;
  // The shadow is the same rectangle moved one pixel right and down. It is painted first, so that
  // the box covers all of it but the right and bottom edges.
  painter.SetFillRGB(RGB(0, 0, 0));
  painter.FillRectCoords(b.left + 1, b.top + 1, width, height);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.PaintRectCoords(b.left, b.top, width, height);
  HierItem item = GetHierListSelectedItem(list);
  if (!item) return;
  unsigned char bytes[256];
  GetHierListItemText(item, bytes);
  if (bytes[0] > kFaceTextLimit) bytes[0] = uint8_t(kFaceTextLimit);
  VStr<255> text;
  text.FromPString(bytes, kCharSetMac);
  painter.SetTextRGB(RGB(0, 0, 0));
  painter.DrawTextInBox(text, 0, 1, b.left + 2, b.top + 1, width - 4, height - 2, true);
}

int32_t HierListPopupChoiceLine(HierList* list, int32_t choice) {
  if (!IsValidHierList(list) || choice == 0) return 0;
  UpdateHierListLines(list);
  const int16_t menu = int16_t(choice >> 16), chosen = int16_t(choice & 0xFFFF);
  if (chosen < 1) return 0;
  int16_t number = 0;
  for (HierItem item = list->firstItem; item; item = P(item)->next) {
    ++number;
    const bool inRoot = menu == kHierPopupRootMenu && number == chosen;
    // A childless item can carry an annotation of its own, so an equal number counts only on an
    // item with children.
    const bool inSubMenu = menu != kHierPopupRootMenu && GetHierListItemChildren(item) && P(item)->annotation == menu;
    if (!inRoot && !inSubMenu) continue;
    if (inSubMenu) {
      int16_t children = 0;
      for (HierItem child = GetHierListItemChildren(item); child; child = P(child)->next) ++children;
      if (chosen > children) return 0;
    }
    const int32_t line = GetHierListItemLine(list, item) + (inRoot ? 0 : chosen);
    return line >= 1 && line <= list->lineCount ? line : 0;
  }
  return 0;
}

bool PopupHierList(HierList* list, int16_t top, int16_t left) {
  if (!IsValidHierList(list)) return false;
  UpdateHierListLines(list);
  static const unsigned char kNoTitle[] = {0};
  TbMenuHandle root = TbNewMenu(kHierPopupRootMenu, kNoTitle);
  if (!root) return false;
  std::vector<TbMenuHandle> subMenus;
  int16_t number = 0;
  for (HierItem item = list->firstItem; item; item = P(item)->next) {
    unsigned char text[256];
    MenuText(item, text);
    TbAppendMenuItem(root, kNoTitle);
    // The Menu Manager reads some characters as marks when an item is appended but takes them
    // literally here, so the text is set in a second step.
    TbSetMenuItemText(root, ++number, text);
    HierItem child = GetHierListItemChildren(item);
    if (!child) continue;
    const int16_t id = int16_t(subMenus.size() + 1);
    // This replaces whatever annotation the item had, and the number stays in the item after the
    // menus are gone.
    P(item)->annotation = id;
    TbMenuHandle sub = TbNewMenu(id, kNoTitle);
    if (!sub) continue;
    int16_t entry = 0;
    for (; child; child = P(child)->next) {
      MenuText(child, text);
      TbAppendMenuItem(sub, kNoTitle);
      TbSetMenuItemText(sub, ++entry, text);
    }
    TbInsertMenu(sub, kTbHierarchicalMenu);
    // With this command code the item's mark is read as the number of its sub-menu instead of a
    // character to show.
    TbSetMenuItemCommand(root, number, kHierarchicalCommand);
    TbSetMenuItemMark(root, number, id);
    subMenus.push_back(sub);
  }
  TbInsertMenu(root, kTbHierarchicalMenu);
  // The root menu holds top-level items alone, so a selected child is passed as the number of its
  // parent.
  const int32_t choice = TbPopUpMenuSelect(root, int16_t(top + 1), int16_t(left + 1), TopItemOfLine(list, list->selectedLine));
  const int32_t line = HierListPopupChoiceLine(list, choice);
  // Each menu leaves the menu list before it is disposed of; otherwise that list would keep a
  // dangling handle.
  for (TbMenuHandle sub : subMenus) {
    TbDeleteMenu(TbGetMenuID(sub));
    TbDisposeMenu(sub);
  }
  TbDeleteMenu(kHierPopupRootMenu);
  TbDisposeMenu(root);
  if (line == 0 || line == list->selectedLine) return false;
  MoveHierListSelectionMark(list, list->selectedLine, line);
  list->selectedLine = int16_t(line);
  list->selectionEvent = 1;
  return true;
}
