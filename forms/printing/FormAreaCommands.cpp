#include "forms/printing/FormAreaCommands.h"

#include <algorithm>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/printing/FormPrinting.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/FormResources.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandDispatch.h"

namespace {

constexpr int16_t kMostPosition = 32000;

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// The table's form of that name (compared as names are) when the user is in its group; the access
// alert otherwise.
bool FormOf(int16_t table, const unsigned char* name, TableFormEntry* found) {
  const std::vector<TableFormEntry> forms = TableForms(table);
  const int16_t index = FindFormIndex(std::string(reinterpret_cast<const char*>(name + 1), name[0]), 0, forms);
  if (index == 0) return false;
  const TableFormEntry& form = forms[size_t(index - 1)];
  const ApplicationServices& app = Installed<ApplicationServices>();
  if (form.accessGroup != 0 && app.isUserInGroup && !app.isUserInGroup(form.accessGroup)) {
    if (app.showAccessDeniedAlert) app.showAccessDeniedAlert();
    return false;
  }
  *found = form;
  return true;
}

// The marker's area: from the next marker above it (the form's top when none) down to it.
bool MarkerArea(const TableFormEntry& form, int32_t marker, int16_t* top, int16_t* bottom) {
  if (marker < 0 || marker >= int32_t(form.markers.size())) return false;
  *bottom = form.markers[size_t(marker)];
  *top = 0;
  for (int16_t position : form.markers)
    if (position < *bottom) *top = std::max(*top, position);
  return true;
}

int16_t Position(int32_t value) { return int16_t(value < 0 || value > kMostPosition ? 0 : value); }

// 5: {table;} form name {; marker | ; top; bottom}: the area printed for the current record, the
// height printed as the result.
void CmdPrintFormArea(CommandCall& call) {
  SetResultLong(call, 0);
  SetOK(false);
  int16_t n = 1;
  unsigned char name[256];
  const int16_t table = TakeTableAndFormName(call, n, name);
  TableFormEntry form;
  if (table == 0 || !FormOf(table, name, &form)) return;
  int16_t top = 0, bottom = 0;
  int32_t first = 0, second = 0;
  const bool one = GetOptionalParamLong(call, n, &first);
  const bool two = one && GetOptionalParamLong(call, int16_t(n + 1), &second);
  if (two) {
    top = Position(first);
    bottom = Position(second);
    if (bottom < top) top = bottom = 0;
  } else if (!MarkerArea(form, one ? first : kMarkerDetail, &top, &bottom)) {
    return;
  }
  const int32_t printed = PrintFormAreaOfRecord(table, form, top, bottom);
  if (EndJobOnPrintError() || printed < 0) return;
  SetResultLong(call, printed);
  SetOK(true);
}

// 299: {table;} form name: the form's stored page set-up is the one the next jobs print with.
void CmdUseFormPageSetup(CommandCall& call) {
  SetOK(false);
  int16_t n = 1;
  unsigned char name[256];
  const int16_t table = TakeTableAndFormName(call, n, name);
  TableFormEntry form;
  if (table == 0 || !FormOf(table, name, &form)) return;
  S().pageSetup.assign(form.printTemplate.begin(), form.printTemplate.end());
  ResetPrintJobRange(S().pageSetup.data(), S().pageSetup.size());
  SetOK(true);
}

}  // namespace

void RegisterFormAreaCommands() {
  RegisterCommandRoutine(kCmdPrintFormArea, CmdPrintFormArea);
  RegisterCommandRoutine(kCmdUseFormPageSetup, CmdUseFormPageSetup);
}
