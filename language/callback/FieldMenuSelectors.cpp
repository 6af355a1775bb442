// FieldMenuSelectors: the field pop-up menus of the design dialogs (48: the fields of one table;
// 49: one submenu of fields per table), built from the structure in its order with its names and
// opened at the block's point (272 top, 276 left, global coordinates). Invisible fields, and for 49
// invisible tables and the tables without a visible field, are left out except for the environment process. The
// client alone has them.
#include <string>
#include <vector>

#include "language/callback/CallBackServices.h"
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureNumbering.h"
#include "language/callback/SystemStrings.h"
#include "language/commands/FieldHierLists.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// With this value at 2, selector 49 disables picture fields as well.
constexpr intptr_t kNoPictureFields = 17272;

struct MenuChoice {
  int16_t table;
  int16_t field;
};

std::string NameOf(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string FieldName(TbHandle d, int16_t field) {
  const char* entry = *d + kTableDescriptorHeadSize + (field - 1) * kFieldEntrySize;
  return std::string(entry + 1, size_t(uint8_t(entry[0]) < 32 ? uint8_t(entry[0]) : 31));
}

bool ShowsEveryField() {
  const int16_t environment = Installed<CallBackServices>().environmentProcess();
  return environment != 0 && environment == CurrentProcessNumber();
}

// The menus and what each identifier stands for; the submenus die with it.
class FieldMenus {
 public:
  ~FieldMenus() {
    for (TbNativeMenu m : fMenus) TbDestroyNativeMenu(m);
  }
  // A menu of the table's fields (null when none shows); with disable, the fields a design dialog
  // cannot take are shown disabled.
  TbNativeMenu AddTable(int16_t table, bool everyField, bool disable, bool noPictures) {
    const TbHandle d = TableDescriptor(table);
    TbNativeMenu menu = nullptr;
    std::vector<int16_t> fields = ListVisibleFields(table);
    if (everyField) {
      fields.clear();
      for (int16_t f = 1; f <= DescriptorFieldCount(d); ++f) fields.push_back(f);
    }
    for (int16_t f : fields) {
      if (fChoices.size() >= 0xFFFF) break;
      if (!menu) fMenus.push_back(menu = TbCreatePopupMenu());
      const uint8_t type = FieldType(d, f);
      TbNativeMenuItem item;
      item.identifier = uint16_t(fChoices.size() + 1);
      item.text = FieldName(d, f);
      item.enabled = !disable || !(type == kSubtableFieldType || type == kFieldBlob || (noPictures && type == kFieldPicture));
      TbAppendNativeMenuItem(menu, item);
      fChoices.push_back({table, f});
    }
    return menu;
  }
  TbNativeMenu NewMenu() {
    fMenus.push_back(TbCreatePopupMenu());
    return fMenus.back();
  }
  MenuChoice Track(TbNativeMenu menu, const EngineBlock& block) const {
    const TbPoint where{int16_t(block.first), int16_t(block.second)};
    const uint16_t chosen = TbTrackNativeMenu(menu, where, TbNativeMenuOwner{});
    return chosen >= 1 && chosen <= fChoices.size() ? fChoices[chosen - 1] : MenuChoice{0, 0};
  }

 private:
  std::vector<TbNativeMenu> fMenus;
  std::vector<MenuChoice> fChoices;
};

void SetName(unsigned char* out, const std::string& name) {
  const size_t n = name.size() < 80 ? name.size() : 80;
  out[0] = uint8_t(n);
  name.copy(reinterpret_cast<char*>(out + 1), n);
}

void SelPopupFieldMenu(int16_t, EngineBlock& block) {
  block.secondText[0] = 0;
  const int16_t table = RealTable(block.table, block.fourth);
  if (table == 0) {
    block.error = kEngineBadTable;
    return;
  }
  FieldMenus menus;
  TbNativeMenu menu = menus.AddTable(table, ShowsEveryField(), false, false);
  const MenuChoice choice = menu ? menus.Track(menu, block) : MenuChoice{0, 0};
  block.field = choice.field;
  if (choice.field) SetName(block.secondText, FieldName(TableDescriptor(table), choice.field));
}

void SelPopupTableFieldMenu(int16_t, EngineBlock& block) {
  const bool everyField = ShowsEveryField();
  FieldMenus menus;
  TbNativeMenu tables = menus.NewMenu();
  const int16_t count = DescriptorTableCount();
  for (int16_t t = 1; t <= count; ++t) {
    if (!everyField && TableListByte(t, kTableEntryInvisible) != 0) continue;
    TbNativeMenu fields = menus.AddTable(t, everyField, true, block.field == kNoPictureFields);
    if (!fields) continue;
    unsigned char name[256];
    StructureTableName(t, name);
    TbNativeMenuItem item;
    item.text = NameOf(name);
    item.submenu = fields;
    TbAppendNativeMenuItem(tables, item);
  }
  const MenuChoice choice = TbCountNativeMenuItems(tables) > 0 ? menus.Track(tables, block) : MenuChoice{0, 0};
  block.table = choice.table;
  block.field = choice.field;
  block.secondText[0] = 0;
  if (!choice.table) return;
  unsigned char open[256], close[256], table[256];
  GetSystemString(kTableNameOpen, open);
  GetSystemString(kTableNameClose, close);
  StructureTableName(choice.table, table);
  SetName(block.secondText,
          NameOf(open) + NameOf(table) + NameOf(close) + FieldName(TableDescriptor(choice.table), choice.field));
}

const SelectorRow kRows[] = {
    {kSelPopupFieldMenu, SelPopupFieldMenu, SelectorSide::kClient},
    {kSelPopupTableFieldMenu, SelPopupTableFieldMenu, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> FieldMenuSelectorRows() { return kRows; }
