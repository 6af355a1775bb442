// FormMenus: the form editor's menus in the design menu bar while one of its windows is in front: the
// form menu (289: the entry-order tool, the properties window, the form's method, the layer palette, the scale and the
// rulers' unit, automatic magnetism, pages added, put in and deleted), the pages menu (106: a page an item, the current one marked, a choice shows it)
// and the display menu (105, LayoutDisplay.h);
// the Edit menu's texts of its steps.
#pragma once

#include <cstdint>
#include <string>

#include "design/formeditor/LayoutDisplay.h"
#include "platform/porting/TbMenus.h"

constexpr int16_t kFormMenu = 289, kPagesMenu = 106;
enum : int16_t {
  kFormMenuEntryOrder = 1,
  kFormMenuProperties = 2,
  kFormMenuMethod = 3,
  kFormMenuLayers = 4,
  kFormMenuScale = 6,
  kFormMenuUnits = 7,
  kFormMenuMagnetism = 8,
  kFormMenuAddPage = 11,
  kFormMenuInsertPage = 12,
  kFormMenuDeletePage = 13,
};

// The item of the form menu or of the pages menu carried out on the front form editor; false for one
// that does nothing here.
bool DoFormMenuCommand(int16_t item);
bool DoPagesMenuCommand(int16_t item);
// The display menu's (105) option switched on the front form editor, its window drawn again.
bool DoDisplayMenuItem(int16_t item);
class LayoutEditor;

// The Edit menu's Undo (true) or Redo item for the editor: the step it takes back or does again
// ("Undo Left"), the bare word without one.
std::string UndoMenuText(const LayoutEditor* editor, bool undo);
// The marks and enabled items for the form editor as it stands; the pages menu made one item a page.
void UpdateFormMenu(TbMenuHandle menu);
void UpdatePagesMenu(TbMenuHandle menu);
void UpdateDisplayMenu(TbMenuHandle menu);
