// QuickReportSelectorServices: the quick report's side of the call-back's quick-report selectors
// (520 to 527), served by the quick report, which installs these: report objects made, loaded from a
// document, run into text, given a column, and deleted, each named by the 32-bit id the handle record
// carries. Standard: there is no quick report, so no report can be made (id 0) and the others have
// nothing to work on.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct QuickReportSelectorServices {
  // A new report for the table: its id, 0 when none could be made.
  uint32_t (*newReport)(int16_t table);
  // The report's document read from the bytes; false when they are no document of a report.
  bool (*loadReport)(uint32_t id, const void* bytes, int32_t size);
  void (*disposeReport)(uint32_t id);
  // The report run over the table's selection into SYLK text, a new handle in *text owned by the
  // caller (null when none was made); false when the report ran not.
  bool (*runReport)(uint32_t id, int16_t table, TbHandle* text);
  // A column added after the last one, showing the field of the table; with sorted the report's sort
  // order gains it.
  void (*addColumn)(uint32_t id, int16_t table, int16_t field, bool sorted);
};
template <>
const QuickReportSelectorServices ServiceHook<QuickReportSelectorServices>::kStandard;
