// VEngine: the field menu the engine pops up at a point, for the fields of one table or for every
// table with its fields.
#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

void VEngine::PopupFieldMenu(const VPoint& where, int16_t& table, int16_t& field, bool userNumbers) {
  EngineBlock block;
  block.first = where.GetX();
  block.second = where.GetY();
  block.fourth = userNumbers ? kUserStructure : 0;
  const bool oneTable = table >= 1 && table <= CountTables(userNumbers);
  block.table = oneTable ? table : int16_t(0);
  block.field = 0;
  GetCallBack()(oneTable ? kSelPopupFieldMenu : kSelPopupTableFieldMenu, &block);
  table = block.table;
  field = block.field;
}
