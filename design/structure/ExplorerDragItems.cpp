/*
 * Turns the explorer's selected line into the item a drag carries. The list's name picks the
 * tables or the forms page, the selected line of that page is fetched, and the object behind it
 * tells whether it is a field or a form. Nothing is kept between calls.
 */
#include "design/structure/ExplorerDragItems.h"

#include "design/structure/ExplorerItems.h"
#include "design/structure/ExplorerWindow.h"
#include "toolbox/grids/HierLists.h"

namespace {

constexpr char kFieldList[] = "explo_lh_file", kFieldListShort[] = "fl", kFormList[] = "explo_lh_form";

const HierListItem* SelectedLine(int16_t page) {
  ExplorerWindow* explorer = TheExplorer();
  HierList* list = explorer ? explorer->PageList(page) : nullptr;
  if (!list) return nullptr;
  // The lines are brought up to date before the selected one is read.
  UpdateHierListLines(list);
  HierItem line = GetHierListSelectedItem(list);
  return line ? reinterpret_cast<const HierListItem*>(*line) : nullptr;
}

bool DraggedForm(ExplorerDraggedItem* item) {
  const HierListItem* line = SelectedLine(kPageForms);
  auto* form = line ? dynamic_cast<ObjectQ9Form*>(static_cast<ObjectQ9*>(line->data)) : nullptr;
  if (!form || form->InTrash()) return false;
  unsigned char name[256] = {0};
  form->FormName(name);
  item->kind = ExplorerDraggedItem::Kind::kForm;
  item->table = int16_t(form->TableIndex() + 1);
  item->formName.assign(reinterpret_cast<const char*>(name + 1), std::min<size_t>(name[0], 31));
  item->formProtected = !form->IsViewable();
  return !item->formName.empty();
}

}  // namespace

bool ExplorerDraggedField(int16_t* table, int16_t* field) {
  const HierListItem* item = SelectedLine(kPageTables);
  // A field's line has no object of its own, only its number as the reference and a parent line
  // whose object is the table. A table's own line is refused by this test.
  if (!item || item->data || !item->parent) return false;
  auto* owner = static_cast<ObjectQ9*>(reinterpret_cast<const HierListItem*>(*item->parent)->data);
  auto* tableItem = dynamic_cast<ObjectQ9Table*>(owner);
  if (!tableItem) return false;
  *table = int16_t(tableItem->TableIndex() + 1);
  *field = int16_t(item->reference);
  return *field >= 1;
}

bool ExplorerDraggedItemOf(const std::string& list, ExplorerDraggedItem* item) {
  *item = ExplorerDraggedItem();
  if (list == kFieldList || list == kFieldListShort) {
    if (!ExplorerDraggedField(&item->table, &item->field)) return false;
    item->kind = ExplorerDraggedItem::Kind::kField;
    return true;
  }
  return list == kFormList && DraggedForm(item);
}
