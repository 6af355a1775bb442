// OrderByEditor: the dialog that lets the user choose a table's sort criteria. It lists the
// criteria chosen so far; the user types the beginning of a field's name and adds the field in
// ascending or descending order (Return adds it ascending), removes the last criterion, and
// accepts with OK or cancels. Criteria that are formulas are kept as they were given and shown as
// such. Where nobody can answer a dialog, it is cancelled at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

// A field that can be chosen, with its name (length-prefixed Mac Roman).
struct OrderByField {
  int16_t table = 0;
  int16_t field = 0;
  TbStr255 name = {0};
  uint8_t type = 0;     // the field's type: text, picture, subtable, blob and 10 cannot be sorted
  uint8_t indexed = 0;
};

// The field types that no criterion can sort by.
bool IsUnsortableFieldType(uint8_t type);

// One criterion: the order, a field (its number and its table's) or a formula the caller owns.
struct OrderByLine {
  uint8_t ascending = 1;
  uint8_t isField = 1;
  int16_t field = 0;
  int16_t table = 0;
  TbHandle formula = nullptr;
};

struct OrderByContext {
  int16_t table = 0;
  TbStr255 tableName = {0};
  std::vector<OrderByField> fields;
  std::vector<OrderByLine> lines;
};

// True when accepted, with the lines as the user left them. Inside a language process the editor is the
// design dialog on the form "Order By" (ADialOrderBy.h), which leaves the lines edited also when
// cancelled; elsewhere a dialog of the porting layer, after whose cancel the lines stay as given.
bool RunOrderByEditor(OrderByContext& context);

// The items of the editor's dialog, for those who drive it.
enum : int16_t {
  kOrderByOk = 1,
  kOrderByCancel = 2,
  kOrderByAddAscending = 3,
  kOrderByAddDescending = 4,
  kOrderByRemoveLast = 5,
  kOrderByFieldName = 6,
  kOrderByCriteria = 7,
};
