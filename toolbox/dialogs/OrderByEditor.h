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
};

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
  std::vector<OrderByField> fields;
  std::vector<OrderByLine> lines;
};

// True when accepted, with the lines as the user left them; when cancelled the lines stay as given.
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
