// VEngine: the menu of the structure's fields, one submenu per table, made from what the engine
// answers of the tables and fields; the menu measures its texts with a painter of its own.
#include "toolbox/graphics/VComputingPainter.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VMenuItemSubKinds.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/VTextMenu.h"

namespace {

// A menu item's parameter packs the table into the high 16 bits and the field into the low 16.
constexpr int32_t kTableShift = 65536;

// The characters of the excluded string hold field types plus one, so type 0 is listed as
// character 1. An empty string excludes nothing.
bool Excluded(const VString& excludedTypes, int16_t type) {
  for (int32_t i = 1; i <= excludedTypes.GetLength(); ++i)
    if (int32_t(excludedTypes.GetUniChar(i)) == type + 1) return true;
  return false;
}

// Both passes of BuildFieldsMenu use this test, so the fields counted for a table are the fields
// that get items.
bool Shown(int16_t table, int16_t field, const VString& excludedTypes, bool userNumbers) {
  return VEngine::IsFieldVisible(table, field, userNumbers) &&
         !Excluded(excludedTypes, VEngine::GetFieldType(table, field, userNumbers));
}

}  // namespace

VMenu* VEngine::BuildFieldsMenu(VFrame* frame, const VString& title, const VString& excludedTypes,
                                bool userNumbers) {
  // Stays null until a table with a field to show turns up, so the caller must expect null when
  // there is nothing to list.
  VTextMenu* menu = nullptr;
  VComputingPainter painter;
  const int16_t tables = CountTables(userNumbers);
  for (int16_t table = 1; table <= tables; ++table) {
    if (!IsTableVisible(table, userNumbers)) continue;
    const int16_t fields = CountFields(table, userNumbers);
    int16_t shown = 0;
    // The fields are counted before anything is made, because a table whose fields are all hidden
    // or excluded must not leave an empty submenu behind.
    for (int16_t field = 1; field <= fields; ++field) shown += Shown(table, field, excludedTypes, userNumbers) ? 1 : 0;
    if (shown == 0) continue;
    if (!menu) {
      menu = new VTextMenu(frame, &painter, 0, nullptr, 0);
      menu->SetTitle(title);
    }
    auto* item = new VMenuItemSubText(menu, 0, nullptr, &painter, nullptr, 0);
    VMenu* submenu = item->Submenu();
    if (!submenu) continue;
    VStr<255> name;
    GetTableName(name, table, userNumbers);
    submenu->SetTitle(name);
    for (int16_t field = 1; field <= fields; ++field) {
      if (!Shown(table, field, excludedTypes, userNumbers)) continue;
      GetFieldName(name, table, field, userNumbers);
      auto* fieldItem = new VMenuItemText(submenu, 0, name, nullptr, false);
      // Field 5 of table 3 gives 3 * 65536 + 5 = 196613; dividing by 65536 gives the table back
      // and the remainder the field.
      fieldItem->SetParameter(field + table * kTableShift);
    }
  }
  return menu;
}
