/*
 * Walks the pages of a table's form in order and gathers, as transferable items, the fields and
 * variables its objects show. An empty form name or a form that does not load gives an empty list,
 * with no error reported.
 */
#include "services/importexport/FormItems.h"

#include <memory>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"

std::vector<IE_Item> FormItems(int16_t table, const std::string& formName) {
  std::vector<IE_Item> values;
  std::unique_ptr<FormRecord> form;
  if (formName.empty() || LoadTableForm(table, formName, &form) != 0 || !form) return values;
  const TbHandle d = DescriptorOf(table);
  for (const ObjectChain& page : form->pages)
    for (const auto& o : page) {
      if (o->type == kRecordField) {
        // A tableIndex of 0 means the form's own table, whose descriptor was fetched before the
        // loop; another table's descriptor is looked up here for its object.
        const int16_t of = o->tableIndex != 0 ? o->tableIndex : table;
        const TbHandle descriptor = of == table ? d : DescriptorOf(of);
        if (!descriptor || o->fieldNumber < 1 || o->fieldNumber > DescriptorFieldCount(descriptor)) continue;
        const uint8_t type = FieldType(descriptor, o->fieldNumber);
        if (!TransferableFieldType(type) || type == kFieldBlob) continue;
        values.push_back(IE_Item{of, o->fieldNumber, ""});
      } else if (o->type == kRecordActive && !o->variable.empty()) {
        const uint8_t k = o->kind;
        if (k == kActiveEnterable || k == kActiveDisplay || k == kActiveCheckBox || k == kActivePopUp ||
            k == kActiveDropDownList || k == kActiveComboBox)
          values.push_back(IE_Item{0, 0, o->variable});
      }
    }
  return values;
}
