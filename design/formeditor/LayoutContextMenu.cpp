#include "design/formeditor/LayoutContextMenu.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "design/formeditor/AlignDialog.h"
#include "design/formeditor/DefaultObjects.h"
#include "design/formeditor/DefaultStringsDialog.h"
#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayerPalette.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/PropertySources.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/LibraryPictureServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/methods/MethodEditor.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/PaletteMenus.h"

namespace {

constexpr int16_t kContextMenus[2][2] = {{554, 555}, {558, 559}};
constexpr int16_t kColorMenu = 108;
// The texts of the built submenus: the six borders, then the lists' none.
constexpr int16_t kContextTexts = 556, kFirstBorderText = 1, kBorderTexts = 6, kNoListText = 7;
// The align submenu's distributions and its dialog.
constexpr int16_t kDistributeVertically = 8, kDistributeHorizontally = 9, kAlignmentDialog = 11;
// The names of the value types (the standard actions a button carries).
constexpr int16_t kValueTypeTexts = 131;
constexpr int16_t kRoles554[] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 0, 9, 10};
constexpr int16_t kRoles555[] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 0, 10, 11, 12, 13, 14, 15, 0, 16, 17, 18};
constexpr int16_t kRoles558[] = {1, 19, 4, 5, 6, 7, 8, 0, 9, 10};
constexpr int16_t kRoles559[] = {1, 19, 4, 5, 6, 7, 8, 0, 10, 11, 12, 13, 15, 0, 16};
struct RoleTable {
  int16_t menu;
  const int16_t* roles;
  size_t count;
};
constexpr RoleTable kRoleTables[] = {{554, kRoles554, std::size(kRoles554)},
                                     {555, kRoles555, std::size(kRoles555)},
                                     {558, kRoles558, std::size(kRoles558)},
                                     {559, kRoles559, std::size(kRoles559)}};

// The program's own menu of that number, whatever file the process has current.
TbMenuHandle ProgramMenu(int16_t number) {
  const int16_t kept = TbCurResFile();
  if (const int16_t program = TbOpenModuleResFile(); program >= 0) TbUseResFile(program);
  TbMenuHandle menu = MenuFromResource(number);
  TbUseResFile(kept);
  return menu;
}

void SetText(TbMenuHandle menu, int16_t item, const std::string& text) {
  unsigned char p[256];
  p[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::copy(text.begin(), text.begin() + p[0], p + 1);
  TbSetMenuItemText(menu, item, p);
}

void Append(TbMenuHandle menu, const std::string& text) {
  unsigned char p[256];
  p[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::copy(text.begin(), text.begin() + p[0], p + 1);
  // As it stands: the text is no metacharacter list.
  TbAppendMenuItem(menu, p);
}

void Enable(TbMenuHandle menu, int16_t item, bool on) {
  if (!item) return;
  if (on) TbEnableMenuItem(menu, item);
  else TbDisableMenuItem(menu, item);
}

// A menu number no menu of the lists holds, from 2 up.
int16_t FreeMenuNumber(const std::vector<TbMenuHandle>& taken) {
  for (int16_t n = 2;; ++n) {
    bool used = TbGetMenuHandle(n) != nullptr;
    for (TbMenuHandle m : taken) used = used || TbGetMenuID(m) == n;
    if (!used) return n;
  }
}

void Attach(ContextMenus& menus, int16_t item, TbMenuHandle sub) {
  if (!sub) return;
  TbInsertMenu(sub, kTbHierarchicalMenu);
  menus.submenus.push_back(sub);
  if (!item) return;
  TbSetMenuItemCommand(menus.menu, item, kTbHierarchicalCommand);
  TbSetMenuItemMark(menus.menu, item, TbGetMenuID(sub));
}

// The variables whose values a list gives: pop-up menus, drop-downs, combo boxes and lists.
bool IsListVariable(const LayoutObject& o) {
  static constexpr uint32_t kListTypes[] = {5, 21, 24, 25, 26};
  const uint32_t type = static_cast<const VarObject&>(o).objectType;
  return std::find(std::begin(kListTypes), std::end(kListTypes), type) != std::end(kListTypes);
}

LayoutObject* FirstSelected(const LayoutEditor& e) {
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected) return o;
  return nullptr;
}

// The form a single selected subform shows as its list form (its detail form while Shift is down),
// among its table's forms; false when the table has no form of that name.
bool SubformForm(const LayoutEditor& e, TableFormEntry* entry) {
  LayoutObject* first = FirstSelected(e);
  if (!first || !first->IsSubForm()) return false;
  const auto& subform = static_cast<const SubFormObject&>(*first);
  if (subform.tableNumber >= 0) return false;
  const std::string name =
      VSystem::IsShiftKeyDown() && !subform.detailFormName.empty() ? subform.detailFormName : subform.listFormName;
  for (const TableFormEntry& form : TableForms(int16_t(-subform.tableNumber)))
    if (form.name == name) {
      *entry = form;
      return true;
    }
  return false;
}

// The first selected object's method, made for it when it has none.
bool OpenObjectMethod(LayoutEditor& e) {
  LayoutObject* o = FirstSelected(e);
  if (!o || !o->IsEditable()) return false;
  auto& data = static_cast<EditableObject&>(*o);
  if (data.objectMethod <= 0) {
    int16_t number = 0;
    if (!SaveMethodCode(&number, nullptr, 0, nullptr) || number <= 0) return false;
    data.objectMethod = number;
    e.SetModified();
  }
  return OpenMethodEditor(data.objectMethod) != 0;
}

}  // namespace

std::vector<ValueTypeChoice> ValueTypeChoices(uint32_t objectType) {
  // Buttons and their kin carry every action but the page one; the page one is the only one of the
  // objects that hold a page number (pop-ups, lists, button grids).
  static constexpr uint32_t kActionTypes[] = {2, 7, 8, 18, 27, 28, 31};
  static constexpr uint32_t kPageTypes[] = {5, 6, 16, 17, 21, 22, 23};
  static constexpr int32_t kActions[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                         16, 17, 31, 18, 19, 20, 21, 22, 23, 32, 24, 25, 26, 27};
  std::vector<ValueTypeChoice> choices;
  if (std::find(std::begin(kActionTypes), std::end(kActionTypes), objectType) != std::end(kActionTypes)) {
    for (size_t i = 0; i < std::size(kActions); ++i)
      choices.push_back({kActions[i], int16_t(i < 15 ? i + 1 : i + 2)});
  } else if (std::find(std::begin(kPageTypes), std::end(kPageTypes), objectType) != std::end(kPageTypes)) {
    choices = {{0, 1}, {15, 16}};
  }
  return choices;
}

int16_t ItemOfRole(int16_t menu, int16_t role) {
  for (const RoleTable& table : kRoleTables)
    if (table.menu == menu)
      for (size_t i = 0; i < table.count; ++i)
        if (table.roles[i] == role) return int16_t(i + 1);
  return 0;
}

ContextMenus BuildContextMenu(LayoutEditor& e) {
  ContextMenus menus;
  const bool selected = e.HasSelection();
  const bool user = e.UserMode();
  menus.number = kContextMenus[user ? 1 : 0][selected ? 1 : 0];
  menus.menu = ProgramMenu(menus.number);
  if (!menus.menu) return menus;
  const int16_t n = menus.number;
  auto item = [n](int16_t role) { return ItemOfRole(n, role); };
  TbMenuHandle m = menus.menu;
  TbCheckMenuItem(m, item(kRoleProperties), IsPropertiesWindowShown());
  LayoutObject* first = FirstSelected(e);
  const bool singleSubform = first && first->IsSubForm() && e.CountSelectedObjects() == 1;
  Enable(m, item(kRoleMethod), selected ? singleSubform || (first && first->IsEditable()) : true);
  TbCheckMenuItem(m, item(kRoleLayers), IsLayerPaletteShown());
  // In the user mode a user cuts only what he made, and places or sizes only what he may.
  const bool mayPlace = e.SelectionHasRight(kUserRightToPlace, false);
  Enable(m, item(kRoleCut), selected && e.SelectionMadeByUser());
  Enable(m, item(kRoleCopy), selected);
  Enable(m, item(kRolePaste), e.CanPaste());
  Enable(m, item(kRoleUndo), e.CanUndo());
  Enable(m, item(kRoleRedo), e.CanRedo());
  if (item(kRoleUndo)) SetText(m, item(kRoleUndo), UndoMenuText(&e, true));
  if (item(kRoleRedo)) SetText(m, item(kRoleRedo), UndoMenuText(&e, false));
  TbCheckMenuItem(m, item(kRoleMagnetism), GetAutoMagnetism());
  // The user mode's display submenu: the display menu's switches.
  if (item(kRoleDisplay)) {
    menus.displayMenu = FreeMenuNumber(menus.submenus);
    Attach(menus, item(kRoleDisplay), MakeDisplaySubmenu(menus.displayMenu, e));
  }
  if (!selected) return menus;

  // A subform shows its form's colours: it has none of its own to change.
  Enable(m, item(kRoleColors), !singleSubform);
  Enable(m, item(kRoleSizeToContent), first && first->IsFreelyResizable() && mayPlace);
  Enable(m, item(kRoleUseAsDefault), first && DefaultObjectKey(*first) >= 0);
  if (TbMenuHandle order = ProgramMenu(kOrderMenu)) {
    // Forward and to the front while the page's last object is not selected; back while its first is not.
    LayoutObject* last = e.GetLayoutObjectAt(-1);
    while (last && last->next) last = last->next;
    const bool front = last && !last->selected, back = e.GetLayoutObjectAt(-1) && !e.GetLayoutObjectAt(-1)->selected;
    for (int16_t i = 1; i <= 4; ++i) Enable(order, i, i == 1 || i == 3 ? front : back);
    Attach(menus, item(kRoleOrder), order);
  }
  if (TbMenuHandle align = ProgramMenu(kAlignMenu)) {
    // Lining up takes two objects, distributing three.
    const int32_t count = e.CountSelectedObjects();
    for (int16_t i = 1; i <= TbCountMenuItems(align); ++i)
      Enable(align, i, mayPlace && (i == kDistributeVertically || i == kDistributeHorizontally ? count >= 3 : count >= 2));
    Attach(menus, item(kRoleAlign), align);
  }
  // The value type of a single variable, its own marked (the first item when none is).
  if (item(kRoleValueType)) {
    menus.valueTypeMenu = FreeMenuNumber(menus.submenus);
    TbMenuHandle types = TbNewMenu(menus.valueTypeMenu, reinterpret_cast<const unsigned char*>("\x06" "Action"));
    const VarObject* variable =
        first && first->IsVariable() && e.CountSelectedObjects() == 1 ? static_cast<const VarObject*>(first) : nullptr;
    int16_t marked = 1;
    for (const ValueTypeChoice& c : variable ? ValueTypeChoices(variable->objectType) : std::vector<ValueTypeChoice>{}) {
      Append(types, TbIndText(kValueTypeTexts, c.text));
      menus.valueTypes.push_back(c.valueType);
      if (c.valueType == variable->optionValue) marked = int16_t(menus.valueTypes.size());
    }
    if (!menus.valueTypes.empty()) TbCheckMenuItem(types, marked, true);
    Enable(m, item(kRoleValueType), !menus.valueTypes.empty());
    Attach(menus, item(kRoleValueType), types);
  }
  // The border: none and the five styles, the first object's marked.
  if (item(kRoleBorder)) {
    menus.borderMenu = FreeMenuNumber(menus.submenus);
    TbMenuHandle borders = TbNewMenu(menus.borderMenu, reinterpret_cast<const unsigned char*>("\x06" "Border"));
    for (int16_t b = 0; b < kBorderTexts; ++b) Append(borders, TbIndText(kContextTexts, int16_t(kFirstBorderText + b)));
    const PropertyValue border = e.GetPropertyOfSelection(kPropBorder);
    if (!border.IsNull()) TbCheckMenuItem(borders, int16_t(border.number), true);
    Enable(m, item(kRoleBorder), !border.IsNull() || first->IsEditable() || dynamic_cast<DrawingObject*>(first));
    Attach(menus, item(kRoleBorder), borders);
  }
  // A library picture is shown in the toolkit's picture library, where it is kept.
  if (int16_t lists = item(kRoleLists); lists && first && first->GetKind() == kKindLibraryPicture) {
    menus.listsShowPicture = true;
    SetText(m, lists, "Show in Picture Library");
    return menus;
  }
  // A single subform opens its form instead.
  if (int16_t lists = item(kRoleLists); lists && first && first->IsSubForm() && e.CountSelectedObjects() == 1) {
    menus.listsOpenSubform = true;
    SetText(m, lists, "Open Subform's Form");
    const auto& subform = static_cast<const SubFormObject&>(*first);
    Enable(m, lists, subform.tableNumber < 0 && !subform.listFormName.empty());
    return menus;
  }
  // A list variable's default values.
  if (int16_t lists = item(kRoleLists); lists && first && first->IsVariable() && IsListVariable(*first)) {
    menus.listsEditDefaults = true;
    SetText(m, lists, "Default Values...");
    return menus;
  }
  // A data object's choice list, or a field's field of its table.
  if (int16_t lists = item(kRoleLists)) {
    menus.listsMenu = FreeMenuNumber(menus.submenus);
    TbMenuHandle sub = TbNewMenu(menus.listsMenu, reinterpret_cast<const unsigned char*>("\x05Lists"));
    std::vector<std::string> names;
    if (first && first->IsField()) {
      menus.listsAreFields = true;
      SetText(m, lists, "Field");
      names = e.FieldChoicesOfSelection();
      const PropertyValue now = e.GetPropertyOfSelection(kPropFieldName);
      for (size_t i = 0; i < names.size(); ++i) {
        Append(sub, names[i]);
        if (!now.IsNull() && now.text == names[i]) TbCheckMenuItem(sub, int16_t(i + 1), true);
      }
    } else {
      SetText(m, lists, "Choice List");
      names = ChoiceListChoices(TbIndText(kContextTexts, kNoListText)).names;
      for (const std::string& name : names) Append(sub, name);
      const PropertyValue now = e.GetPropertyOfSelection(kPropChoiceList);
      TbCheckMenuItem(sub, int16_t(now.IsNull() ? 1 : now.number), true);
    }
    Enable(m, lists, first && first->IsEditable() && !names.empty());
    Attach(menus, lists, sub);
  }
  return menus;
}

void DisposeContextMenu(ContextMenus& menus) {
  for (TbMenuHandle sub : menus.submenus) {
    TbDeleteMenu(TbGetMenuID(sub));
    TbDisposeMenu(sub);
  }
  menus.submenus.clear();
  if (menus.menu) TbDisposeMenu(menus.menu);
  menus.menu = nullptr;
}

bool DoContextMenuChoice(LayoutEditor& e, const ContextMenus& menus, int32_t choice, TbPoint global) {
  const int16_t menu = int16_t(choice >> 16), chosen = int16_t(choice & 0xFFFF);
  if (chosen <= 0) return false;
  if (menu == kOrderMenu) {
    static constexpr LayoutEditor::OrderChange kOrders[] = {LayoutEditor::OrderChange::kToFront,
                                                             LayoutEditor::OrderChange::kToBack,
                                                             LayoutEditor::OrderChange::kForward,
                                                             LayoutEditor::OrderChange::kBackward};
    return chosen <= 4 && e.ChangeOrder(kOrders[chosen - 1]);
  }
  if (menu == kAlignMenu) {
    switch (chosen) {
      case 1: return e.AlignSelection(1, false, 0, false);
      case 2: return e.AlignSelection(3, false, 0, false);
      case 3: return e.AlignSelection(0, false, 1, false);
      case 4: return e.AlignSelection(0, false, 3, false);
      case 5: return e.AlignSelection(2, false, 0, false);
      case 6: return e.AlignSelection(0, false, 2, false);
      case kDistributeVertically: return e.AlignSelection(0, false, 2, true);
      case kDistributeHorizontally: return e.AlignSelection(2, true, 0, false);
      case kAlignmentDialog: return RunAlignDialog(e);
      default: return false;
    }
  }
  // Item n of the display submenu is item n + 1 of the display menu.
  if (menus.displayMenu && menu == menus.displayMenu) return DoDisplayMenuCommand(e, int16_t(chosen + 1));
  if (menus.borderMenu && menu == menus.borderMenu) {
    e.BeginUndoStep("Border");
    if (e.SetPropertyOfSelection(kPropBorder, PropertyValue::Number(chosen))) return true;
    e.DropUndoStep();
    return false;
  }
  if (menus.valueTypeMenu && menu == menus.valueTypeMenu) {
    if (size_t(chosen) > menus.valueTypes.size()) return false;
    return e.SetValueTypeOfSelection(menus.valueTypes[size_t(chosen - 1)]);
  }
  if (menus.listsMenu && menu == menus.listsMenu) {
    std::string name;
    if (menus.listsAreFields) {
      const std::vector<std::string> fields = e.FieldChoicesOfSelection();
      if (size_t(chosen) > fields.size()) return false;
      name = fields[size_t(chosen - 1)];
    }
    e.BeginUndoStep(menus.listsAreFields ? "Field" : "Choice List");
    const bool changed = menus.listsAreFields ? e.SetPropertyOfSelection(kPropFieldName, PropertyValue::Text(name))
                                              : e.SetPropertyOfSelection(kPropChoiceList, PropertyValue::Number(chosen));
    if (!changed) e.DropUndoStep();
    return changed;
  }
  if (menu != menus.number) return false;
  const int16_t n = menus.number;
  auto is = [&](int16_t role) { return chosen == ItemOfRole(n, role); };
  if (is(kRoleProperties)) {
    TogglePropertiesWindow();
    return true;
  }
  if (is(kRoleMethod)) {
    if (!e.HasSelection()) return DoFormMenuCommand(kFormMenuMethod);
    // A single subform opens the method of the form it shows.
    if (LayoutObject* first = FirstSelected(e); first && first->IsSubForm() && e.CountSelectedObjects() == 1) {
      TableFormEntry form;
      if (!SubformForm(e, &form) || form.methodNumber <= 0) TbSysBeep(5);
      else OpenMethodEditor(form.methodNumber);
      return false;
    }
    if (!OpenObjectMethod(e)) TbSysBeep(5);
    return true;
  }
  if (is(kRoleLayers)) {
    ToggleLayerPalette();
    return true;
  }
  if (is(kRoleCut)) return e.CutSelection();
  if (is(kRoleCopy)) return e.CopySelection();
  if (is(kRolePaste)) return e.Paste();
  if (is(kRoleUndo)) return UndoLayoutEditing(true);
  if (is(kRoleRedo)) return UndoLayoutEditing(false);
  if (is(kRoleMagnetism)) return DoFormMenuCommand(kFormMenuMagnetism);
  if (is(kRoleSelectSimilar)) return e.SelectSimilar(FirstSelected(e));
  if (is(kRoleSizeToContent)) return e.ResizeToContent(FirstSelected(e));
  if (is(kRoleLists) && menus.listsEditDefaults) return EditDefaultStrings(e);
  if (is(kRoleLists) && menus.listsShowPicture) {
    LayoutObject* first = FirstSelected(e);
    if (!first || first->GetKind() != kKindLibraryPicture) return false;
    // The picture may come back edited: the form is drawn again.
    if (!Installed<LibraryPictureServices>().showPicture(static_cast<LibraryImageObject*>(first)->libraryNumber))
      TbSysBeep(5);
    return true;
  }
  if (is(kRoleLists) && menus.listsOpenSubform) {
    // The list form, with Shift the detail form, of the subform's table in a window of its own beside
    // this one. A user editing a variant of a form edits that one only.
    TableFormEntry form;
    if (e.UserMode() || !SubformForm(e, &form)) {
      TbSysBeep(5);
      return false;
    }
    OpenLayoutWindow(int16_t(-static_cast<const SubFormObject*>(FirstSelected(e))->tableNumber), form.formNumber);
    return false;
  }
  if (is(kRoleUseAsDefault)) {
    LayoutObject* first = FirstSelected(e);
    if (!first || !SaveAsDefaults(*first)) TbSysBeep(5);
    return false;
  }
  if (is(kRoleColors)) {
    int16_t fore = 0, back = 0;
    e.SummarizeColors(&fore, &back);
    SetPaletteCurrentColors(fore, back);
    TbMenuHandle colors = MakePaletteMenu(kColorMenu, kForeBackPalette);
    if (!colors) return false;
    const int32_t color = TbPopUpMenuSelect(colors, global.v, global.h, 0);
    TbDisposeMenu(colors);
    if ((color & 0xFFFF) == 0) return false;
    e.ColorCommand((int32_t(kColorMenu) << 16) | (color & 0xFFFF));
    return true;
  }
  return false;
}

void ContextMenuAt(LayoutEditor& e, TbPoint at, TbPoint global) {
  LayoutObject* hit = e.ObjectAt(at);
  // The knobs show the new selection; the form itself is the same (the release is still to come).
  if (hit && !hit->selected) e.SelectOnly(hit);
  ContextMenus menus = BuildContextMenu(e);
  if (!menus.menu) return;
  const int32_t choice = TbPopUpMenuSelect(menus.menu, global.v, global.h, 0);
  const bool done = DoContextMenuChoice(e, menus, choice, global);
  DisposeContextMenu(menus);
  if (done) RefreshLayoutWindow();
}
