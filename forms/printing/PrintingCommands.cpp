#include "forms/printing/PrintingCommands.h"

#include "forms/printing/FormPrinting.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/TableDescriptors.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// 60 and 71: {table} {; >} {; *}. A sign among the parameters skips the dialogs.
void CmdPrintWithForm(CommandCall& call) {
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0) return;
  bool noDialogs = false, star = false;
  for (int16_t p = n; p <= call.paramCount; ++p) {
    if (IsStarParameter(call, p)) star = true;
    else if (IsSignParameter(call, p)) noDialogs = true;
  }
  if (IsPrintingSelection()) {
    RaiseCommandError(kErrorAlreadyPrinting, call);
    return;
  }
  if (call.command == kCmdPrintRecord) {
    if (!HasCurrentRecord(table)) return;
    const int32_t position = SelectionPositionOf(table);
    PrintSelectionWithForm(table, noDialogs || star, star, true);
    SetSelectionPosition(table, position);
    return;
  }
  PrintSelectionWithForm(table, noDialogs || star, star, false);
}

// 97: field {; page-break level}: the field's subtotal at the break level being printed.
void CmdSubtotal(CommandCall& call) {
  if (call.paramCount < 1 || !call.params[0] || !ParamIsReference(call, 0)) return;
  const ValueReference& r = *ParamReference(call, 0);
  int32_t pageBreak = 0;
  if (GetOptionalParamLong(call, 2, &pageBreak)) {
    S().pageBreakLevel = int16_t(pageBreak);
    S().breakLevelsExplicit = true;
  }
  if (r.kind != kReferenceField) {
    SetResultReal(call, 0);
    return;
  }
  const int16_t table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
  SetResultReal(call, S().accumulators.GetSubtotal(r.field.field, table, S().currentBreakLevel));
}

void CmdBreakLevel(CommandCall& call) { SetResultLong(call, S().currentBreakLevel); }

// 302: number of levels {; page-break level}.
void CmdSetBreaks(CommandCall& call) {
  S().breakLevels = int16_t(GetParamLong(call, 1));
  S().breakProcessing = S().breakLevels > 0;
  S().breakLevelsExplicit = true;
  int32_t pageBreak = 0;
  S().pageBreakLevel = GetOptionalParamLong(call, 2, &pageBreak) ? int16_t(pageBreak) : 0;
}

void CmdPrintingPage(CommandCall& call) {
  SetResultLong(call, S().pageNumber);
  SetOK(PrinterOwner() != 0);
}

void CmdSetPrintableMargins(CommandCall& call) {
  SetPrintMargins(int16_t(GetParamLong(call, 1)), int16_t(GetParamLong(call, 2)), int16_t(GetParamLong(call, 3)),
                  int16_t(GetParamLong(call, 4)));
  SetOK(true);
}

void CmdGetPrintableMargins(CommandCall& call) {
  const PrintMargins& m = S().margins;
  SetVariableParamLong(call, 1, m.left);
  SetVariableParamLong(call, 2, m.top);
  SetVariableParamLong(call, 3, m.right);
  SetVariableParamLong(call, 4, m.bottom);
}

}  // namespace

void RegisterPrintingCommands() {
  RegisterCommandRoutine(kCmdPrintSelection, CmdPrintWithForm);
  RegisterCommandRoutine(kCmdPrintRecord, CmdPrintWithForm);
  RegisterCommandRoutine(kCmdSubtotal, CmdSubtotal);
  RegisterCommandRoutine(kCmdBreakLevel, CmdBreakLevel);
  RegisterCommandRoutine(kCmdSetBreaks, CmdSetBreaks);
  RegisterCommandRoutine(kCmdPrintingPage, CmdPrintingPage);
  RegisterCommandRoutine(kCmdSetPrintableMargins, CmdSetPrintableMargins);
  RegisterCommandRoutine(kCmdGetPrintableMargins, CmdGetPrintableMargins);
}
