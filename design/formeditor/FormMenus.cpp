/*
 * Carries out the form, pages and display menus on the current layout editor and sets their marks,
 * texts and enabled items from its state. The editor is looked up anew in each command and update,
 * and may be null. The page commands test their own conditions again instead of relying on the
 * disabled items, so a condition changed in UpdateFormMenu has to change in DoFormMenuCommand too.
 * Changes to the pages are followed by LayoutPagesChanged, simpler ones by a redraw of the window.
 */
#include "design/formeditor/FormMenus.h"

#include <string>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayerPalette.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutEntryOrder.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/ScaleDialog.h"
#include "design/formeditor/UnitsDialog.h"
#include "design/methods/MethodEditor.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/dialogs/ConfirmDialog.h"

namespace {

// The dialog takes a length-prefixed string: byte 0 holds the length and the text follows, cut to
// 255 bytes so that it fits the buffer.
bool Confirmed(const char* question) {
  unsigned char text[256];
  const std::string q(question);
  text[0] = uint8_t(std::min<size_t>(q.size(), 255));
  std::copy(q.begin(), q.begin() + text[0], text + 1);
  return ShowConfirmDialog(LayoutEditorWindow(), text);
}

void Enable(TbMenuHandle menu, int16_t item, bool on) {
  if (on) TbEnableMenuItem(menu, item);
  else TbDisableMenuItem(menu, item);
}

// Page 0 shows behind the others: the pages a user steps through are the ones in front of it.
int16_t FrontPages(const LayoutEditor& e) { return int16_t(e.PageCount() - 1); }

}  // namespace

// True means the item was recognised, even when the user refused the question or the command only
// beeped. False is left for an unknown item, or for no editor.
bool DoFormMenuCommand(int16_t item) {
  LayoutEditor* e = CurrentLayoutEditor();
  // Handled before the editor is required, so the properties window can be toggled with no form
  // open.
  if (item == kFormMenuProperties) {
    TogglePropertiesWindow();
    return true;
  }
  if (!e) return false;
  switch (item) {
    case kFormMenuMethod:
      // A form without a method has none to open.
      if (e->FormMethodNumber() <= 0 || OpenMethodEditor(e->FormMethodNumber()) == 0) TbSysBeep(5);
      return true;
    case kFormMenuEntryOrder:
      ToggleEntryOrderTool(*e);
      RefreshLayoutWindow();
      return true;
    case kFormMenuUnits: ChooseUnitsAfterAsking(*e); return true;
    case kFormMenuLayers: ToggleLayerPalette(); return true;
    case kFormMenuMagnetism: SetAutoMagnetism(!GetAutoMagnetism()); return true;
    case kFormMenuScale:
      if (ScaleFormAfterAsking(*e)) LayoutPagesChanged();
      return true;
    case kFormMenuAddPage:
      if (Confirmed("Add a page to the form?") && e->AddPageAtEnd()) LayoutPagesChanged();
      return true;
    // Page 0 is refused before the question is asked. A refusal by the user ends the condition
    // there, so the form stays untouched.
    case kFormMenuInsertPage:
      if (e->CurrentPage() < 1) TbSysBeep(5);
      else if (Confirmed("Insert a page before this one?") && e->InsertPageHere()) LayoutPagesChanged();
      return true;
    // One front page has to remain: with pages 0 and 1 FrontPages gives 1 and the command beeps,
    // with pages 0 to 2 it gives 2 and the deletion may go on.
    case kFormMenuDeletePage:
      if (e->CurrentPage() < 1 || FrontPages(*e) < 2) TbSysBeep(5);
      else if (Confirmed("Delete this page and its objects?") && e->DeleteCurrentPage()) LayoutPagesChanged();
      return true;
    default: return false;
  }
}

bool DoPagesMenuCommand(int16_t item) {
  LayoutEditor* e = CurrentLayoutEditor();
  // Item n shows page n; the current page's item does nothing.
  if (!e || item < 1 || item > FrontPages(*e)) return false;
  if (item != e->CurrentPage()) {
    e->GoToPage(item);
    LayoutPagesChanged();
  }
  return true;
}

bool DoDisplayMenuItem(int16_t item) {
  LayoutEditor* e = CurrentLayoutEditor();
  if (!e || !DoDisplayMenuCommand(*e, item)) return false;
  RefreshLayoutWindow();
  return true;
}

void UpdateDisplayMenu(TbMenuHandle menu) { MarkDisplayMenu(menu, CurrentLayoutEditor()); }

// A step labelled "Left" gives "Undo Left". With no editor, no step or an empty label the bare
// word comes back, without a trailing space.
std::string UndoMenuText(const LayoutEditor* editor, bool undo) {
  std::string text = undo ? "Undo" : "Redo";
  const bool can = editor && (undo ? editor->CanUndo() : editor->CanRedo());
  if (can && !editor->UndoLabel(undo).empty()) text += " " + editor->UndoLabel(undo);
  return text;
}

void UpdateFormMenu(TbMenuHandle menu) {
  if (!menu) return;
  LayoutEditor* e = CurrentLayoutEditor();
  Enable(menu, kFormMenuEntryOrder, e != nullptr);
  TbCheckMenuItem(menu, kFormMenuEntryOrder, e && e->CurrentTool() == kToolEntryOrder);
  Enable(menu, kFormMenuUnits, e != nullptr);
  Enable(menu, kFormMenuLayers, e && !e->UserMode());
  TbCheckMenuItem(menu, kFormMenuLayers, IsLayerPaletteShown());
  TbCheckMenuItem(menu, kFormMenuProperties, IsPropertiesWindowShown());
  Enable(menu, kFormMenuMethod, e != nullptr);
  TbCheckMenuItem(menu, kFormMenuMagnetism, GetAutoMagnetism());
  Enable(menu, kFormMenuScale, e != nullptr);
  Enable(menu, kFormMenuAddPage, e != nullptr);
  Enable(menu, kFormMenuInsertPage, e && e->CurrentPage() >= 1);
  // The same rule as the command's: more than one front page here is the opposite of its "fewer
  // than 2".
  Enable(menu, kFormMenuDeletePage, e && e->CurrentPage() >= 1 && FrontPages(*e) > 1);
}

// Adjusts the existing menu instead of rebuilding it: surplus items are deleted from the end, then
// each page's item is retitled or appended. Going from 5 pages to 3 deletes item 5, then 4. Item
// numbers must equal page numbers, since DoPagesMenuCommand uses the item as the page.
void UpdatePagesMenu(TbMenuHandle menu) {
  if (!menu) return;
  LayoutEditor* e = CurrentLayoutEditor();
  // No editor counts as no pages, which empties the menu.
  const int16_t pages = e ? FrontPages(*e) : 0;
  while (TbCountMenuItems(menu) > pages) TbDeleteMenuItem(menu, TbCountMenuItems(menu));
  for (int16_t page = 1; page <= pages; ++page) {
    const std::string title = "Page " + std::to_string(page);
    unsigned char text[32];
    text[0] = uint8_t(title.size());
    std::copy(title.begin(), title.end(), text + 1);
    // Pages are taken in rising order, so a missing item is always the next one and appending puts
    // it at its page's number.
    if (page > TbCountMenuItems(menu)) TbAppendMenuItem(menu, text);
    else TbSetMenuItemText(menu, page, text);
    TbCheckMenuItem(menu, page, e && page == e->CurrentPage());
  }
}
