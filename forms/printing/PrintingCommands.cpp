#include "forms/printing/PrintingCommands.h"

#include <algorithm>
#include <vector>

#include "forms/printing/FormAreaCommands.h"
#include "forms/printing/FormPrinting.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelPrinting.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintMarkerCommands.h"
#include "forms/printing/PrinterOptionCommands.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/graphics/VPrintSession.h"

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

// 39: {table} {; document name} {; >} {; *}: the selection as labels; a document name, even an
// empty one, makes a label document the layout. The sign skips the dialogs and the output form's
// stored print settings; the star skips the dialogs.
void CmdShowSelectionInForm(CommandCall& call) {
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0) return;
  unsigned char name[256] = {0};
  bool named = false;
  if (n <= call.paramCount && !IsStarParameter(call, n) && !IsSignParameter(call, n))
    named = GetOptionalParamText(call, n++, name);
  bool sign = false, star = false;
  for (int16_t p = n; p <= call.paramCount; ++p) {
    if (IsStarParameter(call, p)) star = true;
    else if (IsSignParameter(call, p)) sign = true;
  }
  if (IsPrintingSelection()) {
    RaiseCommandError(kErrorAlreadyPrinting, call);
    return;
  }
  const std::string document(reinterpret_cast<const char*>(name + 1), name[0]);
  // The server shows no label editor: a job that would ask it prints nothing.
  if (ProgramIsServer() && named && document == kNoLabelDocument) {
    SetOK(false);
    return;
  }
  PrintLabels(sign ? int16_t(-table) : table, sign || star || S().printSettingsChosen, named, document);
}

// A field (of the method's table when the reference names none) or a variable.
bool Designation(const CommandCall& call, const ValueReference& r, AccumulatedValue* what) {
  if (r.kind == kReferenceField && r.field.field != 0) {
    what->field = r.field.field;
    what->table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
    return true;
  }
  if (r.kind != kReferenceVariable || r.name[0] == 0) return false;
  what->variable.assign(reinterpret_cast<const char*>(r.name + 1), std::min<size_t>(r.name[0], 31));
  what->scope = r.scope;
  what->level = r.scope == kScopeLocal ? CurrentCallLevel() : 0;
  return true;
}

// 97: field {; page-break level}: the field's subtotal at the break level being printed.
void CmdSubtotal(CommandCall& call) {
  if (!IsPrintingSelection()) {
    RaiseCommandError(kErrorSubtotalOutsidePrinting, call);
    return;
  }
  if (call.paramCount < 1 || !call.params[0] || !ParamIsReference(call, 0)) return;
  const ValueReference& r = *ParamReference(call, 0);
  int32_t pageBreak = 0;
  if (GetOptionalParamLong(call, 2, &pageBreak)) {
    S().pageBreakLevel = int16_t(pageBreak);
    S().breakLevelsExplicit = true;
  }
  AccumulatedValue what;
  if (!Designation(call, r, &what)) {
    SetResultReal(call, 0);
    return;
  }
  SetResultReal(call, S().accumulators.GetSubtotal(what, S().currentBreakLevel));
}

// 303: the fields and variables whose sums and subtotals the prints keep besides the printed
// table's own numbers.
void CmdDeclareAccumulation(CommandCall& call) {
  std::vector<AccumulatedValue> declared;
  for (int16_t n = 0; n < call.paramCount; ++n) {
    if (!call.params[n] || !ParamIsReference(call, n)) continue;
    AccumulatedValue what;
    if (Designation(call, *ParamReference(call, n), &what)) declared.push_back(what);
  }
  S().accumulators.Declare(std::move(declared));
}

void CmdBreakLevel(CommandCall& call) {
  if (!IsPrintingSelection()) {
    RaiseCommandError(kErrorBreakOutsidePrinting, call);
    return;
  }
  SetResultLong(call, S().currentBreakLevel);
}

// 302: number of levels {; page-break level}.
void CmdSetBreaks(CommandCall& call) {
  S().breakLevels = int16_t(GetParamLong(call, 1));
  S().breakProcessing = S().breakLevels > 0;
  S().breakLevelsExplicit = true;
  int32_t pageBreak = 0;
  S().pageBreakLevel = GetOptionalParamLong(call, 2, &pageBreak) ? int16_t(pageBreak) : 0;
}

void CmdPrintingPage(CommandCall& call) {
  const bool holds = HoldsPrinter();
  SetResultLong(call, holds && S().pageNumber > 0 ? S().pageNumber : 0);
  SetOK(holds);
}

// A margin is -1 (the printer's own edge) or at least 0; any other value stores none of them.
void CmdSetPrintableMargins(CommandCall& call) {
  int32_t m[4];
  for (int16_t n = 1; n <= 4; ++n) {
    m[n - 1] = GetParamLong(call, n);
    if (m[n - 1] < -1 || m[n - 1] > INT16_MAX) {
      SetOK(false);
      return;
    }
  }
  SetPrintMargins(int16_t(m[0]), int16_t(m[1]), int16_t(m[2]), int16_t(m[3]));
  SetOK(true);
}

// The margins as they fall on the paper: the printer's own edge where a margin is -1.
void CmdGetPrintableMargins(CommandCall& call) {
  UpdatePrintableRect();
  const TbRect p = GetPrintableRect();
  const TbRect r = S().paperRect;
  SetVariableParamLong(call, 1, p.left - r.left);
  SetVariableParamLong(call, 2, p.top - r.top);
  SetVariableParamLong(call, 3, r.right - p.right);
  SetVariableParamLong(call, 4, r.bottom - p.bottom);
}

void CmdGetPrintableArea(CommandCall& call) {
  UpdatePrintableRect();
  const TbRect p = GetPrintableRect();
  SetVariableParamLong(call, 1, p.bottom - p.top);
  if (call.paramCount >= 2) SetVariableParamLong(call, 2, p.right - p.left);
}

// 6: a page break in the job the method prints itself. With a parameter the next page begins at
// once ("*" cancels the job first); without one the page ends, and the document too unless a
// selection is being printed.
void CmdPageBreak(CommandCall& call) {
  if (!HoldsPrinter()) return;
  const bool star = call.paramCount >= 1 && IsStarParameter(call, 1);
  if (star) CancelPrinting();
  if (call.paramCount >= 1 && !star) {
    EndPrintPage();
    if (EndJobOnPrintError()) return;
    BeginPrintPage();
    EndJobOnPrintError();
    return;
  }
  EndPrintPage();
  if (GetPrintError() == kPrintAborted) {
    EndPrintJob();
    return;
  }
  if (EndJobOnPrintError()) return;
  if (IsPrintingSelection()) {
    BeginPrintPage();
    EndJobOnPrintError();
    return;
  }
  EndPrintJob();
}

// 106: the page set-up and print dialogs; confirmed, the prints that follow do not ask again.
void CmdPrintSettings(CommandCall&) {
  if (HoldsPrinter()) EndPrintJob();
  OpenPrintJob();
  bool ok = false;
  if (HoldsPrinter() && S().session) ok = RunPrintSettingsDialog() && RunPrintJobDialog(false);
  if (ok) S().printSettingsChosen = true;
  ClosePrintJob();
  SetOK(ok);
}

}  // namespace

void RegisterPrintingCommands() {
  RegisterCommandRoutine(kCmdPrintSelection, CmdPrintWithForm);
  RegisterCommandRoutine(kCmdPrintRecord, CmdPrintWithForm);
  RegisterCommandRoutine(kCmdPrintLabels, CmdShowSelectionInForm);
  RegisterCommandRoutine(kCmdSubtotal, CmdSubtotal);
  RegisterCommandRoutine(kCmdBreakLevel, CmdBreakLevel);
  RegisterCommandRoutine(kCmdSetBreaks, CmdSetBreaks);
  RegisterCommandRoutine(kCmdPrintingPage, CmdPrintingPage);
  RegisterCommandRoutine(kCmdSetPrintableMargins, CmdSetPrintableMargins);
  RegisterCommandRoutine(kCmdGetPrintableMargins, CmdGetPrintableMargins);
  RegisterCommandRoutine(kCmdGetPrintableArea, CmdGetPrintableArea);
  RegisterCommandRoutine(kCmdPageBreak, CmdPageBreak);
  RegisterCommandRoutine(kCmdPrintSettings, CmdPrintSettings);
  RegisterCommandRoutine(kCmdDeclareAccumulation, CmdDeclareAccumulation);
  RegisterPrinterOptionCommands();
  RegisterFormAreaCommands();
  RegisterPrintMarkerCommands();
}
