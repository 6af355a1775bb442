// SubformServices: a subform object shows the rows of records that data entry loads, above the
// forms runtime; the object asks data entry for the list context of its rows through this table.
// Without it (a program with no data entry) a subform shows nothing and takes no input.
#pragma once

#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/values/ServiceHook.h"

class VFormContext;
class VFormListContext;

struct SubformServices {
  // The list context of the subform record shown in the parent form, its list form loaded; null
  // when the subform shows nothing (no such table or form, no access, nested subforms). The caller
  // owns it.
  VFormListContext* (*createSubformContext)(VFormContext& parent, RuntimeObjectRecord& record);
};
template <>
const SubformServices ServiceHook<SubformServices>::kStandard;
