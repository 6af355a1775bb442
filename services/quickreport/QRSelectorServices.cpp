// A run for a selector sends the report to a spreadsheet-area output whose destination is the text
// of that call, then gives the report its own output back: the text ends with the call.
#include "services/quickreport/QRSelectorServices.h"

#include <cstring>
#include <memory>
#include <string>

#include "language/callback/QuickReportSelectorServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Q9ViewOutput.h"

namespace {

// Table numbers run from 1 to the descriptor count, and any other answers 0 instead of an id.
// Nothing here keeps the new object: the later calls find it again through its reference, and it
// stays until DisposeReport.
uint32_t NewReport(int16_t table) {
  if (table < 1 || table > DescriptorTableCount()) return 0;
  return uint32_t((new CQR_BuilderPlugin(table, true))->Reference());
}

// LoadReportFromBytes answers 0 for success, so the test turns its code into a bool; an id without
// an area answers false too.
bool LoadReport(uint32_t id, const void* bytes, int32_t size) {
  CQR_BuilderPlugin* area = FindQuickReportArea(int32_t(id));
  return area && area->LoadReportFromBytes(bytes, size) == 0;
}

void DisposeReport(uint32_t id) {
  CQR_BuilderPlugin* area = FindQuickReportArea(int32_t(id));
  // An id may also name an area that was not made by command; such an area is left alone.
  if (area && area->MadeByCommand()) delete area;
}

bool RunReport(uint32_t id, int16_t table, TbHandle* text) {
  *text = nullptr;
  CQR_BuilderPlugin* area = FindQuickReportArea(int32_t(id));
  if (!area) return false;
  CQR_Document& r = area->Report();
  if (!r.SetMainTable(table)) return false;
  std::string sylk;
  // The report's own output is held here during the run, while the temporary one gathers its text
  // in the local string.
  std::unique_ptr<CQR_Output> own(r.TakeOutput());
  r.SetOutput(new CQR_Q9ViewOutput(r, &sylk));
  const bool ran = r.Run();
  // Put back before the result is tested, so a failed run restores it as well. The temporary
  // output points at a local string and must not stay with the report after the return.
  r.SetOutput(own.release());
  if (!ran) return false;
  *text = TbNewHandle(int32_t(sylk.size()));
  if (*text && !sylk.empty()) std::memcpy(**text, sylk.data(), sylk.size());
  return *text != nullptr;
}

void AddColumn(uint32_t id, int16_t table, int16_t field, bool sorted) {
  CQR_BuilderPlugin* area = FindQuickReportArea(int32_t(id));
  if (!area) return;
  CQR_Document& r = area->Report();
  if (r.ReportKind() != kQRListReport) return;
  const int32_t count = r.ColumnCount();
  auto* column = new CQR_Column(&r);
  // The new column gets one break line for each break level the report has.
  for (int32_t c = 0; c < r.BreakLevels(); ++c) column->breakLines.Add(new CQR_BreakLine());
  r.AppendObject(column);
  // The count was read before the append, so it is the 0-based index of the new column: with three
  // columns before, the new one is 3.
  r.SetFieldReference(count, table, field, 0);
  VText title;
  r.ReferenceOfColumn(count)->ShortName(title);
  r.SetTitle(count, title);
  if (!sorted) return;
  std::vector<int16_t> order = r.SortOrder();
  // The sort order counts columns from 1, so column index 3 is entered as 4.
  order.push_back(int16_t(count + 1));
  r.SetSortOrder(order);
}

}  // namespace

QuickReportSelectorServices QuickReportSelectorServicesOfAreas() {
  return QuickReportSelectorServices{.newReport = NewReport,
                                     .loadReport = LoadReport,
                                     .disposeReport = DisposeReport,
                                     .runReport = RunReport,
                                     .addColumn = AddColumn};
}
