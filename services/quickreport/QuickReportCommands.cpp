// The commands check their parameters and call the report's operations; column numbers from 1 at
// the language become indexes from 0. Colours travel as 0x00RRGGBB in the language and 0x00BBGGRR
// in the report. A report of the area is refused in ERROR (and shown to the user as an attention
// alert naming the command) without a runtime error, so the method goes on.
#include "services/quickreport/QuickReportCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_Graph_Output.h"
#include "services/quickreport/CQR_Q9ViewOutput.h"
#include "services/quickreport/QRSpreadsheetArea.h"
#include "services/quickreport/CQR_Output.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/CQuickReportDialog.h"
#include "services/quickreport/QRFiles.h"
#include "services/quickreport/QRTextOutputs.h"
#include "services/quickreport/QuickReportState.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

namespace {

// Carries out the language's quick report commands on a CQR_BuilderPlugin, the area, and on the
// CQR_Document it holds. RegisterQuickReportCommands binds the numbers below to the routines. A
// routine of the area commands looks its area up from the reference in parameter 1, checks the
// other parameters and then reads or changes the report. The lookup through Area sets the last
// error to 0 and a refusal stores its code there, which LastQuickReportError hands out. Commands
// 197 and 216 take a table instead of a reference; 197 runs a stored document in a temporary area
// or opens the editor when no document is found.
enum : int16_t {
  kCmdQuickReport = 197,
  kCmdQuickReportCheck = 216,
  kCmdNewArea = 735,
  kCmdSetRowSource = 736,
  kCmdSetLeftSource = 737,
  kCmdSetKind = 738,
  kCmdSetColumnSourceCell = 739,
  kCmdSetMiddleSource = 740,
  kCmdSetRightSource = 741,
  kCmdSetCrossTotals1 = 742,
  kCmdSetCrossTotals2 = 743,
  kCmdSetCrossTotals3 = 744,
  kCmdSetDestination = 745,
  kCmdRun = 746,
  kCmdSetColumnSource = 748,
  kCmdDeleteColumn = 749,
  kCmdSetOutputText = 750,
  kCmdGetOutputText = 751,
  kCmdSetSorts = 752,
  kCmdGetSorts = 753,
  kCmdDeleteArea = 754,
  kCmdGetKind = 755,
  kCmdGetDestination = 756,
  kCmdSetTable = 757,
  kCmdGetTable = 758,
  kCmdSetTextProperty = 759,
  kCmdGetTextProperty = 760,
  kCmdSetRowValue = 761,
  kCmdGetRowValue = 762,
  kCmdSetRowHidden = 763,
  kCmdCountColumns = 764,
  kCmdSetColumn = 765,
  kCmdGetColumn = 766,
  kCmdSetCell = 767,
  kCmdGetCell = 768,
  kCmdGetRowHidden = 769,
  kCmdToBlob = 770,
  kCmdFromBlob = 771,
  kCmdSetHeaderFooter = 774,
  kCmdGetHeaderFooter = 775,
  kCmdFindColumn = 776,
  kCmdSetCallbackName = 790,
  kCmdGetAreaEvent = 747,
  kCmdSetOption = 772,
  kCmdGetOption = 773,
  kCmdExecuteEditorCommand = 791,
  kCmdGetEditorCommandStatus = 792,
  kCmdGetSelection = 793,
  kCmdSetSelection = 794,
  kCmdGetDisplayElement = 795,
  kCmdSetDisplayElement = 796,
  kCmdSetTotals = 797,
  kCmdGetTotals = 798,
};

// Destination codes of the language. They do not run parallel to the output kinds of the
// documents: spreadsheet is 3 here and 2503 there, graph is 4 here and 2502 there. Commands 745
// and 756 therefore translate case by case, and adding an offset would swap the two.
enum : int32_t {
  kDestinationPrinter = 1,
  kDestinationFile = 2,
  kDestinationSpreadsheet = 3,
  kDestinationGraph = 4,
  kDestinationHTML = 5,
};

// A longer list of sorts is refused as a whole by command 752, not cut.
constexpr int32_t kMostSorts = 30;
// Upper bound for the numbers of commands 791 and 792. It is a range check alone; whether a number
// within it can run now is asked of the area.
constexpr int32_t kLastEditorCommand = 3006;
// Display elements are numbered 1 to 7 by commands 795 and 796.
constexpr int32_t kDisplayElements = 7;
// Raised by command 216 when the table's selection size is not 0.
constexpr int16_t kErrorSelectionNotEmpty = 51;

// The language's name of the command (list 8), its number when the list has none.
std::string CommandName(int16_t command) {
  constexpr int16_t kCommandNamesList = 8;
  unsigned char name[256] = {0};
  // The name comes back as a Pascal string, its length in byte 0. The zeroed buffer makes a lookup
  // that writes nothing read as length 0, so the number stands in: command 745 becomes "Quick
  // report command 745".
  GetIndexedString(name, kCommandNamesList, command);
  if (name[0] == 0) return "Quick report command " + std::to_string(command);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// The code with the command's name: an error method receives the negated code, else the alert shows.
void ReportCodeWithText(CommandCall& call, int16_t code) {
  // Both records of the code are written before the report goes out, so an error method started by
  // ReportErrorText already finds them set.
  CurrentQuickReportState().lastError = code;
  SetErrorVariable(code);
  ReportErrorText(code, CommandName(call.command));
}

// The base code; errors about a parameter are counted up from it.
void ReportAreaError(CommandCall& call) { ReportCodeWithText(call, kQRErrorNoArea); }

// Finds the area of parameter 1, null when there is none. The last error is reset before the
// lookup, so a command that succeeds leaves 0 behind and an earlier failure does not linger. With
// report false a missing area stays silent and the last error stays 0; callers have to test for
// null either way.
CQR_BuilderPlugin* Area(CommandCall& call, bool report = true) {
  CurrentQuickReportState().lastError = 0;
  CQR_BuilderPlugin* area = FindQuickReportArea(GetParamLong(call, 1));
  if (!area && report) ReportAreaError(call);
  return area;
}

// A parameter out of range: 9850 + its position.
void ReportAreaParameterError(CommandCall& call, int16_t position) {
  // Parameter 3 out of range gives 9853, for example.
  ReportCodeWithText(call, int16_t(kQRErrorNoArea + position));
}

// Exchanges the lowest and the third byte and keeps the green and the top byte: 0x00FF8000 becomes
// 0x000080FF. Applying it twice gives the first value back, so one function serves both
// directions. It also maps -1 to -1, which lets that value pass through as "no colour".
int32_t SwapRedBlue(int32_t colour) {
  return (colour & ~0xFFFFFF) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Reads parameter n into text. A parameter that was not passed gives an empty text, so callers
// can't tell an omitted one from an empty one unless they look at paramCount themselves.
void Text(CommandCall& call, int16_t n, VString& text) {
  text.Clear();
  if (n > call.paramCount) return;
  TbHandle h = GetParamTextHandle(call, n);
  if (h) {
    // The bytes are copied before the handle goes, since the handle is disposed of here.
    text.AppendBytes(*h, TbGetHandleSize(h), kCharSetMac);
    TbDisposeHandle(h);
    return;
  }
  // No handle came back, so the parameter is read as a Pascal string: one length byte and up to
  // 255 characters.
  unsigned char p[256] = {0};
  GetParamText(call, n, p);
  text.FromMacPString(p);
}

// Stores text in the variable passed as parameter n and does nothing when the call has fewer
// parameters, so callers need no count check of their own. The Pascal string limits the stored
// text to 255 bytes.
void SetTextVariable(CommandCall& call, int16_t n, const VString& text) {
  if (n > call.paramCount) return;
  unsigned char p[256] = {0};
  text.ToPString(p, 255, kCharSetMac);
  SetVariableParamText(call, n, p);
}

std::string NativePath(const VString& text) { return QRUtf8(text); }

// Rows of the language: -1 titles, -2 detail, -3 the last level, 1 to n the levels; a cross table 1 to 3.
bool ValidRow(CQR_Document& r, int32_t row, bool withBands) {
  // The page bands are accepted ahead of the test of the report kind, so they are valid rows in a
  // cross table too. Only the font commands ask for them.
  if (withBands && (row == -4 || row == -5)) return true;
  if (r.ReportKind() == kQRCrossTable) return row >= 1 && row <= 3;
  // Row 0 lies in neither range and is refused. With two sorts the valid rows are -3, -2, -1, 1
  // and 2.
  return (row >= -3 && row <= -1) || (row >= 1 && row <= int32_t(r.SortOrder().size()));
}

// The model's row kind of a language row (fonts): -1 titles, -2 detail, -3 the grand total, k level k - 1.
int16_t RowKindOf(CQR_Document& r, int32_t row) {
  if (row == -4) return kQRPageHeaderRow;
  if (row == -5) return kQRPageFooterRow;
  if (row == -1) return kQRTitleRow;
  if (row == -2) return kQRDetailRow;
  // BreakLevels counts the grand total as its last level. With 3 levels, -3 gives 2 + 3 - 1 = 4,
  // while rows 1 and 2 give 2 and 3.
  if (row == -3) return int16_t(kQRFirstBreakRow + r.BreakLevels() - 1);
  return int16_t(kQRFirstBreakRow + row - 1);
}

// The index from 0 that the report's break functions take. With 3 levels, row -3 becomes 2 and row
// 1 becomes 0; in a cross table rows 1 to 3 become 0 to 2. Rows -1 and -2 have no level, so the
// row must be checked before the call.
int32_t LevelOf(CQR_Document& r, int32_t row) { return row == -3 ? r.BreakLevels() - 1 : row - 1; }

bool ValidColumn(CQR_Document& r, int32_t column) { return column >= 1 && column <= r.ColumnCount(); }

// Commands.

void CmdNewOffscreenReportArea(CommandCall& call) {
  // A database without a default table still gets an area: the table falls back to number 1.
  const int16_t table = DefaultTableOf(call);
  auto* area = new CQR_BuilderPlugin(table >= 1 ? table : 1, true);
  // The method holds just this number. Later commands find the area again by it, and the area
  // lives on until command 754 deletes it.
  SetResultLong(call, area->Reference());
}

void CmdDeleteOffscreenReportArea(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  // An area that was not made by a command is refused before the delete, as this routine has no
  // claim on it.
  if (!area->MadeByCommand()) return ReportCodeWithText(call, kQRErrorNotOffscreen);
  delete area;
}

void CmdSetReportKind(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t kind = GetParamLong(call, 2);
  // The language says 1 for a list and 2 for a cross table; the report stores 0 and 1.
  if (kind != 1 && kind != 2) return ReportAreaParameterError(call, 2);
  area->Report().SetReportKindGuarded(kind - 1);
}

void CmdGetReportKind(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  // A missing area has already been reported by Area; the -1 gives the method an answer that no
  // report kind can have, as the kinds start at 1 here.
  SetResultLong(call, area ? area->Report().ReportKind() + 1 : -1);
}

void CmdSetReportTable(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  // The report itself judges the table number, and its refusal becomes the error of parameter 2.
  if (!area->Report().SetMainTable(int16_t(GetParamLong(call, 2)))) ReportAreaParameterError(call, 2);
}

void CmdGetReportTable(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  SetResultLong(call, area ? area->Report().MainTable() : -1);
}

// 737, 740, 741: the reference of the cross table's position 0, 1 or 2.
void CmdSetReportTextSource(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  VText text;
  Text(call, 3, text);
  // An empty text leaves the present reference as it is rather than clearing it.
  if (text.GetLength() == 0) return;
  // One routine serves three commands and tells them apart by the number in the call, so it
  // depends on being registered for exactly these three.
  const int32_t position = call.command == kCmdSetLeftSource ? 0 : call.command == kCmdSetMiddleSource ? 1 : 2;
  CQR_Document& r = area->Report();
  // In a cross table the formula number follows from the position, 1 to 3. In a list the position
  // must be an existing column, otherwise the call is ignored without an error; the column's
  // formula number is kept, or 0 is used when it had no reference yet.
  if (r.ReportKind() == kQRCrossTable)
    r.SetReferenceFromText(position, text, int16_t(position + 1));
  else if (ValidColumn(r, position + 1))
    r.SetReferenceFromText(position, text, r.ReferenceOfColumn(position) ? r.ReferenceOfColumn(position)->FormulaNumber() : 0);
}

// 736, 739: the text of a cross table's cell (column 1 row 2, column 2 row 1); a missing area is ignored.
void SetCrossTableCellText(CommandCall& call, int32_t column, int32_t line) {
  CQR_BuilderPlugin* area = Area(call, false);
  if (!area) return;
  VText text;
  Text(call, 2, text);
  area->Report().SetBreakText(column, line, text);
}

// Both indexes count from 0 here. Column 0 with level 2 is the cell that command 767 reaches as
// column 1, row 3 of a cross table.
void CmdSetCrossTableRowSource(CommandCall& call) { SetCrossTableCellText(call, 0, 2); }

// Column 1 with level 1 is the cell that command 767 reaches as column 2, row 2 of a cross table.
void CmdSetCrossTableColumnSource(CommandCall& call) { SetCrossTableCellText(call, 1, 1); }

void CmdSetCrossTableTotals(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t mask = GetParamLong(call, 2);
  // The mask adds up the operation bits, so sum and count together are 1 + 16 = 17. 0 is accepted
  // and leaves the cell without operations.
  if (mask < 0 || mask > kQRAllOperations) return ReportAreaParameterError(call, 2);
  // The three commands have consecutive numbers, and their distance from the first is the level:
  // 742 gives 0, 743 gives 1, 744 gives 2. Renumbering them would break this. The column index 2
  // is the same for the three.
  area->Report().SetBreakOperations(2, call.command - kCmdSetCrossTotals1, uint8_t(mask));
}

void CmdCountReportColumns(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  SetResultLong(call, area ? area->Report().ColumnCount() : -1);
}

void CmdDeleteReportColumn(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  // The first three columns of a cross table cannot be deleted, as positions 0 to 2 are what its
  // sources are addressed by.
  if (!ValidColumn(r, column) || (r.ReportKind() == kQRCrossTable && column <= 3)) return ReportAreaParameterError(call, 2);
  r.DeleteColumn(column - 1);
}

// Title and source are read at each call, while the settings from parameter 5 on are changed only
// when passed. A caller can thus leave out the tail of the parameters and keep what the column
// has.
void CmdSetReportColumn(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  const int32_t i = column - 1;
  VText title, source, format;
  Text(call, 3, title);
  // An empty title is stored and so clears the old one, unlike an empty source below, which keeps
  // the reference.
  r.SetTitle(i, title);
  Text(call, 4, source);
  if (source.GetLength() > 0) {
    // A cross table's formula number is the column number. In a list the number of the present
    // reference is carried over, so that the new source takes its place; 0 stands for a column
    // without a reference.
    const int16_t number = r.ReportKind() == kQRCrossTable ? int16_t(i + 1)
                           : r.ReferenceOfColumn(i)    ? r.ReferenceOfColumn(i)->FormulaNumber()
                                                       : 0;
    r.SetReferenceFromText(i, source, number);
  }
  if (call.paramCount >= 5) r.SetHidden(i, GetParamLong(call, 5) != 0);
  if (call.paramCount >= 6) {
    const int32_t width = GetParamLong(call, 6);
    // A negative width asks for the automatic one and is stored as -1 whatever its size; the upper
    // limit keeps the value inside 16 bits. So -250 becomes -1 and 40000 becomes 32000.
    r.SetWidth(i, int16_t(width < 0 ? -1 : std::min(width, 32000)));
  }
  if (call.paramCount >= 7) r.SetRepeatedValuesShown(i, GetParamLong(call, 7) != 0);
  if (call.paramCount >= 8) {
    Text(call, 8, format);
    area->SetColumnDataText(i, format);
  }
}

void CmdGetReportColumn(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  const int32_t i = column - 1;
  VText title, source, format;
  r.GetTitle(i, title);
  // A column without a reference leaves the source empty.
  if (CQR_Data_Ref* reference = r.ReferenceOfColumn(i)) reference->DisplayName(source, r.MainTable(), false);
  area->GetColumnDataText(i, format);
  SetTextVariable(call, 3, title);
  SetTextVariable(call, 4, source);
  if (call.paramCount >= 5) SetVariableParamLong(call, 5, r.GetHidden(i) ? 1 : 0);
  if (call.paramCount >= 6) {
    const int32_t width = r.GetWidth(i);
    // The sign tells an automatic width from a fixed one: an automatic 120 is answered as -120.
    // Handing that value back to command 765 makes the column automatic again.
    SetVariableParamLong(call, 6, r.IsAutomaticWidth(i) ? -width : width);
  }
  if (call.paramCount >= 7) SetVariableParamLong(call, 7, r.GetRepeatedValuesShown(i) ? 1 : 0);
  // No count check is needed here, as SetTextVariable ignores a parameter that was not passed.
  SetTextVariable(call, 8, format);
}

void CmdFindReportColumn(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return SetResultLong(call, -1);
  CQR_Document& r = area->Report();
  VText wanted;
  Text(call, 2, wanted);
  // The search runs from the last column to the first, so of several columns with the same source
  // the highest number is answered: for a match in columns 2 and 5 the result is 5.
  for (int32_t i = r.ColumnCount() - 1; i >= 0; --i) {
    VText name;
    // The name is formed the same way as in command 766, so a source read there can be looked up
    // here. A column without a reference has an empty name and matches an empty search text.
    if (CQR_Data_Ref* reference = r.ReferenceOfColumn(i)) reference->DisplayName(name, r.MainTable(), false);
    if (name.CompareTo(wanted) == 0) return SetResultLong(call, i + 1);
  }
  SetResultLong(call, -1);
}

void CmdSetReportColumnSource(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  VText text;
  Text(call, 3, text);
  // An empty text is an error here, 9853, whereas commands 737, 740 and 741 ignore it.
  if (text.GetLength() == 0) return ReportAreaParameterError(call, 3);
  // In a cross table the call has no effect and reports nothing. In a list the formula number is
  // set to 0 and not taken over from the old reference.
  if (r.ReportKind() == kQRListReport) r.SetReferenceFromText(column - 1, text, 0);
}

// 767: the text of a cell of a break row, or its operations (a number).
void CmdSetReportCell(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  int32_t row = GetParamLong(call, 3);
  // A list accepts -3 and the levels 1 to BreakLevels. Since the grand total is the last level,
  // row 3 and row -3 are the same cell in a report with 3 levels.
  if (r.ReportKind() == kQRCrossTable ? (row < 1 || row > 3) : !(row == -3 || (row >= 1 && row <= r.BreakLevels())))
    return ReportAreaParameterError(call, 3);
  const int32_t level = LevelOf(r, row);
  // The type of the value passed decides its meaning: the three string types are the cell's text,
  // anything else is read as a number holding the operation bits.
  const uint8_t kind = GetParameterKind(call, 4);
  if (kind == kLangShortString || kind == kLangText || kind == kLangFixedString) {
    VText text;
    Text(call, 4, text);
    r.SetBreakText(column - 1, level, text);
  } else {
    // The text is emptied so that the operations replace it in the cell.
    r.SetBreakText(column - 1, level, VText());
    // A number out of range is drawn to the nearest limit, not refused as in commands 742 to 744:
    // 100 becomes 63 and -5 becomes 0.
    r.SetBreakOperations(column - 1, level, uint8_t(std::clamp<int32_t>(GetParamLong(call, 4), 0, kQRAllOperations)));
  }
}

void CmdGetReportCell(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  const int32_t row = GetParamLong(call, 3);
  if (r.ReportKind() == kQRCrossTable ? (row < 1 || row > 3) : !(row == -3 || (row >= 1 && row <= r.BreakLevels())))
    return ReportAreaParameterError(call, 3);
  const int32_t level = LevelOf(r, row);
  VText text;
  r.GetBreakText(column - 1, level, text);
  // The variable learns whether the cell has any operation, not which ones.
  if (call.paramCount >= 4) SetVariableParamBoolean(call, 4, r.GetBreakOperations(column - 1, level) != 0);
  SetTextVariable(call, 5, text);
}

// Range of the rows that can be hidden, the same test for lists and cross tables. Rows -3 to -1
// need no sort; a positive row needs a sort entry of that number, so with two sorts row 3 is
// refused.
bool ValidHiddenRow(CQR_Document& r, int32_t row) {
  return row != 0 && row >= -3 && row <= int32_t(r.SortOrder().size());
}

void CmdSetReportRowHidden(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t row = GetParamLong(call, 2);
  if (!ValidHiddenRow(area->Report(), row)) return ReportAreaParameterError(call, 2);
  // The row goes on in the language's numbering, with its negative values; it must not be turned
  // into a level here.
  area->Report().SetRowHidden(row, GetParamLong(call, 3) != 0);
}

void CmdGetReportRowHidden(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t row = GetParamLong(call, 2);
  if (!ValidHiddenRow(area->Report(), row)) return ReportAreaParameterError(call, 2);
  SetResultBoolean(call, area->Report().GetRowHidden(row));
}

void CmdSetReportRowValue(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t row = GetParamLong(call, 2);
  // Spacing belongs to the break rows of the sorts, so the negative rows are refused, the grand
  // total among them.
  if (row < 1 || row > int32_t(area->Report().SortOrder().size())) return ReportAreaParameterError(call, 2);
  // The row becomes an index from 0, and the limits keep the value within 16 bits. Negative
  // spacing is kept with its sign.
  area->Report().SetBreakSpacing(row - 1, int16_t(std::clamp<int32_t>(GetParamLong(call, 3), -32000, 32000)));
}

void CmdGetReportRowValue(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t row = GetParamLong(call, 2);
  if (row < 1 || row > int32_t(area->Report().SortOrder().size())) return ReportAreaParameterError(call, 2);
  SetVariableParamLong(call, 3, area->Report().GetBreakSpacing(row - 1));
}

// 759, 760: 1 font, 2 size, 3 bold, 4 italic, 5 underline, 6 colour, 7 alignment, 8 background, 9 alternate.
bool FontCell(CommandCall& call, CQR_Document& r, int32_t* column, int16_t* rowKind) {
  *column = GetParamLong(call, 2);
  const int32_t row = GetParamLong(call, 3);
  // The page bands have no columns, so for rows -4 and -5 a column number out of range, such as 0,
  // is let through. Callers must therefore bound the index before using it.
  if (!ValidColumn(r, *column) && row != -4 && row != -5) {
    ReportAreaParameterError(call, 2);
    return false;
  }
  if (!ValidRow(r, row, true)) {
    ReportAreaParameterError(call, 3);
    return false;
  }
  // The property is checked here for both font commands, so the default branch of their switches
  // can stand for property 9 alone.
  const int32_t property = GetParamLong(call, 4);
  if (property < 1 || property > 9) {
    ReportAreaParameterError(call, 4);
    return false;
  }
  *rowKind = RowKindOf(r, row);
  if (r.ReportKind() == kQRCrossTable && row >= 1) *rowKind = int16_t(kQRFirstBreakRow + row - 1);
  return true;
}

void CmdSetReportTextProperty(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  int32_t column = 0;
  int16_t rowKind = 0;
  if (!FontCell(call, r, &column, &rowKind)) return;
  CQR_FontInfo font;
  // The whole font of the cell is read, one attribute is changed and the font is written back,
  // which leaves the other attributes as they were. The column index is held at 0 or more because
  // a page band may come with column 0.
  if (!r.GetFont(std::max(0, column - 1), rowKind, font)) return ReportAreaParameterError(call, 3);
  const int32_t value = GetParamLong(call, 5);
  // Sets or clears one bit and keeps the rest. With style 5, bold and underline, a value of 0 for
  // bit 1 leaves 4, underline alone.
  auto styleBit = [&font, value](uint8_t bit) { font.style = uint8_t(value ? (font.style | bit) : (font.style & ~bit)); };
  bool badValue = false;
  switch (GetParamLong(call, 4)) {
    case 1: font.SetFontNumber(int16_t(value)); break;
    // A size out of range is corrected silently: 0 becomes 1 and 5000 becomes 1000.
    case 2: font.size = int16_t(std::clamp(value, 1, 1000)); break;
    case 3: styleBit(1); break;
    case 4: styleBit(2); break;
    case 5: styleBit(4); break;
    case 6: font.textColor = SwapRedBlue(value); break;
    case 7: {
      // Indexed by the language's code: 0 by type, 1 left, 2 centre, 3 right. The stored numbers
      // have another order, 1 giving 10, 2 giving 11 and 3 giving 9. CmdGetReportTextProperty
      // holds the reverse and must be changed along with it.
      static const int16_t kStored[4] = {kQRAlignByType, kQRAlignLeft, kQRAlignCentre, kQRAlignRight};
      // The range is tested before the table is read; a bad value takes the alignment by type and
      // never reaches the index.
      badValue = value < 0 || value > 3;
      font.alignment = badValue ? kQRAlignByType : kStored[value];
      break;
    }
    case 8: font.backColor = SwapRedBlue(value); break;
    // A negative alternate colour is a marker and no colour, so it is stored as -1 without
    // exchanging bytes. Values from 0 on are converted like the other colours.
    default: font.alternateColor = value < -1 ? -1 : (value < 0 ? value : SwapRedBlue(value)); break;
  }
  r.SetFont(std::max(0, column - 1), rowKind, font);
  // Reported after the font was stored, so a bad alignment both resets the cell to alignment by
  // type and sets error 9855.
  if (badValue) ReportAreaParameterError(call, 5);
}

void CmdGetReportTextProperty(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return SetResultLong(call, -1);
  CQR_Document& r = area->Report();
  int32_t column = 0;
  int16_t rowKind = 0;
  if (!FontCell(call, r, &column, &rowKind)) return SetResultLong(call, -1);
  CQR_FontInfo font;
  // The font can't be read: the answer is -1 with no error reported, where the setting command
  // blames parameter 3.
  if (!r.GetFont(std::max(0, column - 1), rowKind, font)) return SetResultLong(call, -1);
  int32_t answer = 0;
  switch (GetParamLong(call, 4)) {
    case 1: answer = font.fontNumber; break;
    case 2: answer = font.size; break;
    // The style questions answer 1 or 0, not the bit's own value, so underline gives 1 and not 4.
    case 3: answer = (font.style & 1) != 0; break;
    case 4: answer = (font.style & 2) != 0; break;
    case 5: answer = (font.style & 4) != 0; break;
    case 6: answer = SwapRedBlue(font.textColor); break;
    // Back from the stored codes to 0 to 3. A code outside the three known ones, the mark for
    // mixed alignments included, answers 0.
    case 7: answer = font.alignment == kQRAlignRight ? 3 : font.alignment == kQRAlignLeft ? 1 : font.alignment == kQRAlignCentre ? 2 : 0; break;
    case 8: answer = SwapRedBlue(font.backColor); break;
    // Negative markers go out unchanged, matching the way they are stored.
    default: answer = font.alternateColor < 0 ? font.alternateColor : SwapRedBlue(font.alternateColor); break;
  }
  SetResultLong(call, answer);
}

// 797: the operations of a break row's cell and its border: mask, line kind, colour.
void CmdSetReportTotals(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) return ReportAreaParameterError(call, 2);
  const int32_t row = GetParamLong(call, 3);
  if (!ValidRow(r, row, false)) return ReportAreaParameterError(call, 3);
  const int32_t mask = GetParamLong(call, 4);
  // The mask names sides of the border here, not operations; the same limit fits because there are
  // six sides, one bit each. At least one side has to be named, so 0 is refused.
  if (mask < 1 || mask > kQRAllOperations) return ReportAreaParameterError(call, 4);
  const int32_t kind = GetParamLong(call, 5);
  if (kind < 0 || kind > 4) return ReportAreaParameterError(call, 5);
  // -1 stands for "leave the colour alone" and is used when parameter 6 was not passed. A passed
  // -1 survives the byte exchange and means the same.
  const int32_t colour = call.paramCount >= 6 ? SwapRedBlue(GetParamLong(call, 6)) : -1;
  // The border is found by the language's row number, not by a level, and there may be none for a
  // row that passed the check.
  CQR_CellBorders* border = r.Border(column - 1, row);
  if (!border) return ReportAreaParameterError(call, 3);
  // The order of the sides is the meaning of the bits, lowest first. CmdGetReportTotals has the
  // same table, and the two must stay in step.
  static const int32_t kSides[6] = {CQR_CellBorders::kLeft,  CQR_CellBorders::kTop,
                                    CQR_CellBorders::kRight, CQR_CellBorders::kBottom,
                                    CQR_CellBorders::kInnerVertical, CQR_CellBorders::kInnerHorizontal};
  // A mask of 5 has bits 0 and 2 set and so changes the left and the right line; the other four
  // keep their kind and colour.
  for (int32_t bit = 0; bit < 6; ++bit) {
    if (!(mask & (1 << bit))) continue;
    CQR_BorderLine& line = (*border)[kSides[bit]];
    line.kind = uint8_t(kind);
    if (colour != -1) line.SetColor(colour);
  }
  // The lines were changed directly through the pointer, past the report's own setters, so the
  // report has to be told.
  r.Changed();
}

void CmdGetReportTotals(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return SetResultLong(call, -1);
  CQR_Document& r = area->Report();
  const int32_t column = GetParamLong(call, 2);
  if (!ValidColumn(r, column)) {
    ReportAreaParameterError(call, 2);
    return SetResultLong(call, -1);
  }
  const int32_t row = GetParamLong(call, 3);
  // An invalid row and a row without a border end in the same error, that of parameter 3.
  CQR_CellBorders* border = ValidRow(r, row, false) ? r.Border(column - 1, row) : nullptr;
  if (!border) {
    ReportAreaParameterError(call, 3);
    return SetResultLong(call, -1);
  }
  const int32_t side = GetParamLong(call, 4);
  static const int32_t kBits[6] = {1, 2, 4, 8, 16, 32};
  static const int32_t kSides[6] = {CQR_CellBorders::kLeft,  CQR_CellBorders::kTop,
                                    CQR_CellBorders::kRight, CQR_CellBorders::kBottom,
                                    CQR_CellBorders::kInnerVertical, CQR_CellBorders::kInnerHorizontal};
  // Exactly one side can be asked for, by its bit. 8 is found at index 3 and reads the bottom
  // line; a sum such as 3 is not in the list and is refused.
  const int32_t* found = std::find(kBits, kBits + 6, side);
  if (found == kBits + 6) {
    ReportAreaParameterError(call, 4);
    return SetResultLong(call, -1);
  }
  const CQR_BorderLine& line = (*border)[kSides[found - kBits]];
  SetResultLong(call, line.kind);
  if (call.paramCount >= 6) {
    const int32_t colour = line.GetColor();
    // -1 is the line's mark for no colour of its own and is handed out as it is.
    SetVariableParamLong(call, 6, colour == -1 ? -1 : SwapRedBlue(colour));
  }
}

void CmdSetReportDestination(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  const int32_t kind = GetParamLong(call, 2);
  VText path;
  Text(call, 3, path);
  CQR_Output* output = nullptr;
  switch (kind) {
    case kDestinationPrinter: {
      // A "*" in place of the path suppresses the print dialog. Characters of the text are counted
      // from 1.
      const bool noDialog = path.GetLength() == 1 && path.GetUniChar(1) == u'*';
      output = new CQR_Printer_Output(r, noDialog);
      break;
    }
    case kDestinationFile: output = new CQR_FileOutput(r, NativePath(path)); break;
    case kDestinationHTML: output = new CQR_HTML_Output(r, NativePath(path)); break;
    case kDestinationGraph: output = new CQR_Graph_Output(r); break;
    case kDestinationSpreadsheet: {
      // The plug-in is asked once: plug-ins load only with the database.
      int8_t& available = CurrentQuickReportState().spreadsheetDestination;
      // The stored answer has three states: negative while nobody has asked, then 0 or 1. Later
      // calls use it without asking again.
      if (available < 0) available = SpreadsheetAreaAvailable() ? 1 : 0;
      if (!available) return ReportAreaParameterError(call, 2);
      output = new CQR_Q9ViewOutput(r, nullptr);
      break;
    }
    // The refusals leave before an output has been made, so the report keeps its former
    // destination.
    default: return ReportAreaParameterError(call, 2);
  }
  // The new output is passed on to the report, and nothing here deletes it.
  r.SetOutput(output);
  r.Changed();
}

void CmdGetReportDestination(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Output* output = area->Report().Output();
  int32_t code = 0;
  // A report without an output takes the default branch and answers 0, which is none of the
  // language's destination codes.
  switch (output ? output->KindCode() : 0) {
    case kQRPrinterOutput: code = kDestinationPrinter; break;
    case kQRFileOutput: code = kDestinationFile; break;
    case kQRGraphOutput: code = kDestinationGraph; break;
    case kQRSpreadsheetOutput: code = kDestinationSpreadsheet; break;
    case kQRHTMLOutput: code = kDestinationHTML; break;
    default: break;
  }
  SetVariableParamLong(call, 2, code);
  if (call.paramCount >= 3 && output) {
    VText text;
    output->GetDestinationText(text);
    SetTextVariable(call, 3, text);
  }
}

void CmdRunReport(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  // OK is set before the run and afterwards touched only on failure, so code that runs during the
  // report sees it as true.
  SetOK(true);
  if (!area->Report().Run()) SetOK(false);
}

void CmdSetReportOutputText(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  // The text belongs to the output, so without a destination there is nothing to store it in and
  // the call ends without an error.
  if (!area || !area->Report().Output()) return;
  VText text;
  Text(call, 2, text);
  area->Report().Output()->SetTemplate(text);
}

void CmdGetReportText(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  VText text;
  if (area && area->Report().Output()) area->Report().Output()->GetTemplate(text);
  const std::string bytes = [&text] {
    // Two bytes for each character of the text and two more for the end: a text of 10 characters
    // gets a buffer of 22 bytes. Even an empty text has room for its terminator.
    std::vector<char> buffer(size_t(text.GetLength()) * 2 + 2, 0);
    text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetMac);
    return std::string(buffer.data());
  }();
  // The result goes out in a handle, so it is not bound to the 255 bytes of a Pascal string. A
  // missing area or output gives an empty text; if the handle can't be made, no result is set.
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  if (!h) return;
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  SetResultTextHandle(call, h);
}

void CmdSetQuickReportSorts(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  CQR_Document& r = area->Report();
  std::vector<int32_t> columns, orders;
  // The lists are read and checked in full before SetSortOrder, so a refused call leaves the
  // present sorts untouched.
  if (!ReadLongListParameter(call, 2, &columns)) return ReportAreaParameterError(call, 2);
  if (call.paramCount >= 3 && !ReadLongListParameter(call, 3, &orders)) return ReportAreaParameterError(call, 3);
  if (int32_t(columns.size()) > kMostSorts) return ReportAreaParameterError(call, 2);
  // Orders that do not pair up with the columns end the call with no change and no error.
  if (call.paramCount >= 3 && orders.size() != columns.size()) return;
  std::vector<int16_t> entries;
  for (size_t i = 0; i < columns.size(); ++i) {
    const int32_t c = std::abs(columns[i]);
    if (c < 1 || c > r.ColumnCount()) return ReportAreaParameterError(call, 2);
    // Either sign is enough: column -3, or column 3 with order -1, is stored as -3. Both negative
    // still mean descending; they do not cancel out. Entries keep column numbers from 1 because 0
    // could not carry a sign.
    const bool descending = columns[i] < 0 || (i < orders.size() && orders[i] < 0);
    entries.push_back(int16_t(descending ? -c : c));
  }
  r.SetSortOrder(entries);
}

void CmdGetQuickReportSorts(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  std::vector<int32_t> columns, orders;
  for (int16_t entry : area->Report().SortOrder()) {
    // Splits the signed entry again: -3 gives column 3 and order -1. Both lists have the same
    // length, as command 752 requires.
    columns.push_back(std::abs(entry));
    orders.push_back(entry > 0 ? 1 : -1);
  }
  StoreLongListInArrayParameter(call, 2, columns);
  if (call.paramCount >= 3) StoreLongListInArrayParameter(call, 3, orders);
}

void CmdQuickReportToBlob(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  TbHandle h = nullptr;
  if (!area->SaveReportToHandle(&h) || !h) return;
  // The bytes are copied out so that the handle can be released before the result is stored. An
  // empty block skips the copy.
  std::vector<uint8_t> bytes(size_t(gDefaultMemoryMgr->GetBlockSize(h)));
  if (!bytes.empty()) std::memcpy(bytes.data(), *h, bytes.size());
  DisposeMemHandle(h);
  StoreBlobResult(call, 2, bytes);
}

void CmdBlobToQuickReport(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  std::vector<uint8_t> bytes;
  if (call.paramCount < 2 || !GetBlobParameterBytes(call, 2, bytes)) return ReportAreaParameterError(call, 2);
  // 0 is success; another answer shows the alert with the chunk where reading stopped and sets OK
  // to false.
  const int32_t r = area->LoadReportFromBytes(bytes.data(), int32_t(bytes.size()));
  if (r != 0) ShowDamagedDocument("the BLOB", area->Report().DamagedChunkName());
  SetOK(r == 0);
}

// A new picture of the parameter's value; null for another value or an empty picture.
VPicture* PictureOfParameter(const CommandCall& call, int16_t n) {
  const LangValue* value = ParamValueAt(call, n);
  // Rejects a missing parameter, another type, a null handle and an emptied one, in this order,
  // since each test relies on the one before.
  if (!value || value->tag != kLangPicture || !value->sized.handle || !*value->sized.handle) return nullptr;
  // The language's picture ends with six zero bytes that are not the picture's.
  const int32_t size = std::min(int32_t(value->sized.size), TbGetHandleSize(value->sized.handle)) - 6;
  // After the six bytes are taken off, a value of 106 bytes leaves 100 to read, and one of 6 or
  // fewer holds no picture.
  if (size <= 0) return nullptr;
  VValue* made = PictureValueFromHandle(value->sized.handle, size, false, false);
  auto* image = dynamic_cast<VImageData*>(made);
  // The cast gives null when the value made is not image data. The delete goes through made, so
  // such a value is freed as well, and a null does no harm.
  if (!image || !image->HasData()) {
    delete made;
    return nullptr;
  }
  // The caller owns the picture.
  return new VPicture(image);
}

void CmdSetQuickReportHeaderFooter(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t which = GetParamLong(call, 2);
  if (which != 1 && which != 2) return ReportAreaParameterError(call, 2);
  CQR_Document& r = area->Report();
  // The three parts of the band come from parameters 3, 4 and 5. One that was not passed reads as
  // empty and clears that part.
  for (int16_t part = 0; part < 3; ++part) {
    VText text;
    Text(call, int16_t(3 + part), text);
    r.SetBandText(which - 1, part, text);
  }
  if (call.paramCount >= 6) r.SetBandHeight(which - 1, int16_t(std::clamp<int32_t>(GetParamLong(call, 6), 0, 32000)));
  if (call.paramCount >= 7) {
    // The language counts the placements from 1; an empty picture removes the band's.
    const int32_t mode = call.paramCount >= 8 ? GetParamLong(call, 8) - 1 : 0;
    // The picture stays owned here and is freed at the end of the block; the report receives a
    // plain pointer, null when the band is to lose its picture.
    std::unique_ptr<VPicture> picture(PictureOfParameter(call, 7));
    // Placements 1 to 3 become 0 to 2. Without parameter 8 the mode is 0, and one too large, such
    // as 5, ends at 2.
    r.SetBandPicture(which - 1, picture.get(), std::clamp<int32_t>(mode, 0, 2));
  }
}

void CmdGetQuickReportHeaderFooter(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t which = GetParamLong(call, 2);
  if (which != 1 && which != 2) return ReportAreaParameterError(call, 2);
  CQR_Document& r = area->Report();
  for (int16_t part = 0; part < 3; ++part) {
    VText text;
    r.GetBandText(which - 1, part, text);
    SetTextVariable(call, int16_t(3 + part), text);
  }
  if (call.paramCount >= 6) SetVariableParamLong(call, 6, r.GetBandHeight(which - 1));
  if (call.paramCount >= 7) {
    const VPicture* picture = r.GetBandPicture(which - 1);
    LangValue value;
    value.tag = kLangPicture;
    // A band without a picture gives a picture value with a null handle and size 0, so the
    // variable still receives a value of the picture type.
    value.sized.handle = picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
    value.sized.size = value.sized.handle ? TbGetHandleSize(value.sized.handle) : 0;
    StoreValueInParameterVariable(call, 7, value);
  }
  if (call.paramCount >= 8) SetVariableParamLong(call, 8, r.GetBandPictureMode(which - 1) + 1);
}

void CmdSetReportCallbackName(CommandCall& call) {
  const int32_t reference = GetParamLong(call, 1);
  // The name has room for 63 characters.
  VStr<63> name;
  Text(call, 2, name);
  // Reference 0 sets the default name and not that of an area. It is handled before Area is
  // called, which would otherwise report it as a missing area.
  if (reference == 0) {
    CurrentQuickReportState().defaultCallbackName = QRUtf8(name);
    return;
  }
  CQR_BuilderPlugin* area = Area(call);
  if (area) area->SetCommandMethod(QRUtf8(name));
}


void CmdGetReportAreaEvent(CommandCall& call) {
  // An unknown reference is not an error here and answers 0.
  CQR_BuilderPlugin* area = Area(call, false);
  SetResultLong(call, area ? area->TakePendingEvent() : 0);
}

void CmdSetReportOption(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t option = GetParamLong(call, 2), value = GetParamLong(call, 3);
  if (option != 1 && option != 2) return ReportAreaParameterError(call, 2);
  // Option 2 takes 0 to 2; option 1 is passed on with any value, as it is read back as true or
  // false.
  if (option == 2 && (value < 0 || value > 2)) return ReportAreaParameterError(call, 3);
  area->SetReportOption(option, value);
}

void CmdGetReportOption(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t option = GetParamLong(call, 2);
  if (option != 1 && option != 2) return ReportAreaParameterError(call, 2);
  // The type of the result depends on the option: a boolean for 1, a number for 2.
  if (option == 1)
    SetResultBoolean(call, area->GetReportOption(1) != 0);
  else
    SetResultLong(call, area->GetReportOption(2));
}

// The editor's commands: an off-screen area has no editor, which refuses every command; an editor's
// area runs those it can run now.
void CmdExecuteReportCommand(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t command = GetParamLong(call, 2);
  // An area without a list view has no editor and refuses every number with the error of parameter
  // 2, the same as a number out of range.
  if (!area->ListView() || command < 1 || command > kLastEditorCommand) return ReportAreaParameterError(call, 2);
  area->DoCommand(command);
}

void CmdGetReportCommandStatus(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t command = GetParamLong(call, 2);
  if (command < 0 || command > kLastEditorCommand) return ReportAreaParameterError(call, 2);
  // Without an editor the status is 0 and no error is set, so a method can ask before it calls
  // command 791, which would refuse.
  SetResultLong(call, area->ListView() && area->CanRunCommand(command) ? 1 : 0);
  // The third variable is emptied, so it doesn't keep a text from before the call.
  if (call.paramCount >= 3) SetTextVariable(call, 3, VText());
}

void CmdGetReportSelection(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  // Left, top, right and bottom go to parameters 2 to 5. The second condition stops at the last
  // one passed, so a call may ask for the first few alone.
  for (int16_t k = 0; k < 4 && k + 2 <= call.paramCount; ++k) SetVariableParamLong(call, int16_t(k + 2), area->selection[k]);
}

void CmdSetReportSelection(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t left = GetParamLong(call, 2), top = GetParamLong(call, 3);
  // A block needs both corners. With fewer than five parameters the selection is one cell: column
  // 2, row 3 is stored as 2, 3, 2, 3, and a lone fourth parameter is not read. The values are
  // stored unchecked against the report's columns and rows.
  const bool block = call.paramCount >= 5;
  const int32_t right = block ? GetParamLong(call, 4) : left, bottom = block ? GetParamLong(call, 5) : top;
  const int32_t chosen[4] = {left, top, right, bottom};
  std::copy(chosen, chosen + 4, area->selection);
}

void CmdGetReportDisplayElement(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t element = GetParamLong(call, 2);
  if (element < 1 || element > kDisplayElements) return ReportAreaParameterError(call, 2);
  // Only an answer of 1 counts as shown; any other number gives false.
  SetResultBoolean(call, area->GetBarShown(element) == 1);
}

void CmdSetReportDisplayElement(CommandCall& call) {
  CQR_BuilderPlugin* area = Area(call);
  if (!area) return;
  const int32_t element = GetParamLong(call, 2);
  // The element is checked ahead of the off-screen test, so a wrong number is an error for either
  // sort of area.
  if (element < 1 || element > kDisplayElements) return ReportAreaParameterError(call, 2);
  if (area->MadeByCommand()) return;  // ignored while the area is off-screen
  area->SetBarShown(element, GetParamLong(call, 3) != 0);
}

// 197 and 216 take an optional table, then a document's name or "*"; 197 may end with options, a "*"
// among them suppressing the print dialog.
struct DocumentParameters {
  // 0 means that no table could be determined; TakeDocumentParameters then gives up.
  int16_t table = 0;
  // Empty when the call has no name or has a "*" in its place.
  std::string name;
  bool star = false;
  int32_t nameAt = 0;  // the name's (or the "*"'s) position
};

bool TakeDocumentParameters(CommandCall& call, DocumentParameters& p) {
  int16_t n = 1;
  // The position n is passed by reference and comes back as that of the first parameter after the
  // table, so the rest works with or without a table in the call.
  p.table = TakeTableParameter(call, n);
  if (p.table == 0) return false;
  p.nameAt = n;
  // The "*" is looked for in every remaining place, so it may follow a name and options as well as
  // stand alone.
  for (int16_t k = n; k <= call.paramCount; ++k)
    if (IsStarParameter(call, k)) p.star = true;
  if (n <= call.paramCount && !IsStarParameter(call, n)) {
    unsigned char text[256] = {0};
    GetParamText(call, n, text);
    p.name = NativePathOfText(text);
  }
  return true;
}

void CmdQuickReport(CommandCall& call) {
  // OK starts as false, so each early return below reports failure without further work.
  SetOK(false);
  DocumentParameters p;
  if (!TakeDocumentParameters(call, p)) return;
  std::string path;
  // A document that was found decides the outcome, even if it then fails to run; the editor is not
  // opened in that case.
  if (LoadQuickReportDocument(p.name, p.table, &path)) return SetOK(RunQuickReportDocument(p.table, path, p.star));
  // No such document: a name or "*" opens the editor on the table, with the second and third options.
  if (p.name.empty() && !p.star) return;
  const int16_t first = int16_t(p.nameAt + 1);
  // An option that is missing, is a "*" or is 0 counts as off, so the lambda can be given
  // positions past the end of the call.
  auto option = [&](int16_t at) { return uint8_t(at <= call.paramCount && !IsStarParameter(call, at) && GetParamLong(call, at) != 0); };
  bool refused = false;
  // With the name at position 2, first is 3 and the two options are read from parameters 4 and 5.
  const bool ran = OpenQuickReportEditor(p.table, false, &refused, 0, option(int16_t(first + 1)), option(int16_t(first + 2)), 0);
  SetOK(ran && !refused);
}

void CmdQuickReportCheck(CommandCall& call) {
  SetOK(false);
  DocumentParameters p;
  if (!TakeDocumentParameters(call, p)) return;
  if (SelectionSizeOf(p.table) != 0) RaiseCommandError(kErrorSelectionNotEmpty, call);
}

}  // namespace

// A report document refused: the alert names the document and the chunk the reading stopped at.
void ShowDamagedDocument(const std::string& document, const std::string& chunk) {
  const std::string text = "The report in " + document + " cannot be read" + (chunk.empty() ? "" : " (at " + chunk + ")") + ".";
  unsigned char message[256];
  // Byte 0 holds the length of the Pascal string, so a longer message, for instance one with a
  // long path, is cut to 255 bytes.
  message[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(message + 1, text.data(), message[0]);
  ShowAttentionAlert(message);
}

// Finds the file for a document name and checks its first two bytes; it does not read the report.
// The path is written only when the answer is true.
bool LoadQuickReportDocument(const std::string& name, int16_t table, std::string* path) {
  if (name.empty() || table < 1 || table > DescriptorTableCount()) return false;
  // The name is tried as given, then with the extension added, so an exact match wins. A file that
  // is missing, shorter than two bytes or of another type passes the turn to the next candidate.
  for (const std::string& candidate : {name, name + ".q9qr"}) {
    const std::string resolved = QRResolvePath(candidate);
    char head[2] = {0, 0};
    std::ifstream in(resolved, std::ios::binary);
    // The magic 0x801A stands in the file as 0x80 and then 0x1A. The casts matter because char may
    // be signed, and 0x80 would then compare as -128.
    if (in.read(head, 2) && uint8_t(head[0]) == (kQRDocumentMagic >> 8) && uint8_t(head[1]) == (kQRDocumentMagic & 0xFF)) {
      *path = resolved;
      return true;
    }
  }
  return false;
}

bool RunQuickReportDocument(int16_t table, const std::string& path, bool noDialog) {
  // The area lives for this call alone; it and its report are gone on return, after a refused
  // document too.
  CQR_BuilderPlugin area(table, true);
  CQR_Document& r = area.Report();
  if (!r.OpenDocument(path)) {
    ShowDamagedDocument(path, r.DamagedChunkName());
    return false;
  }
  // Set after the document was opened, so that the caller's table holds and not the one the
  // document brought along.
  r.SetMainTable(table);
  // Suppressing the dialog means replacing the document's printer output by a new one made without
  // it. Other kinds of output stay as the document stored them.
  if (noDialog && r.Output() && r.Output()->KindCode() == kQRPrinterOutput) r.SetOutput(new CQR_Printer_Output(r, true));
  return r.Run();
}

// The code of the latest refusal, or 0 once a later command has looked up its area successfully.
// Commands 197 and 216 do not reset it.
int16_t LastQuickReportError() { return CurrentQuickReportState().lastError; }

// Binds the numbers to their routines; a new command needs its constant above and a line here.
// Several numbers may share a routine, which then has to read call.command.
void RegisterQuickReportCommands() {
  RegisterCommandRoutine(kCmdQuickReport, CmdQuickReport);
  RegisterCommandRoutine(kCmdQuickReportCheck, CmdQuickReportCheck);
  RegisterCommandRoutine(kCmdNewArea, CmdNewOffscreenReportArea);
  RegisterCommandRoutine(kCmdDeleteArea, CmdDeleteOffscreenReportArea);
  RegisterCommandRoutine(kCmdSetKind, CmdSetReportKind);
  RegisterCommandRoutine(kCmdGetKind, CmdGetReportKind);
  RegisterCommandRoutine(kCmdSetTable, CmdSetReportTable);
  RegisterCommandRoutine(kCmdGetTable, CmdGetReportTable);
  RegisterCommandRoutine(kCmdSetRowSource, CmdSetCrossTableRowSource);
  RegisterCommandRoutine(kCmdSetColumnSourceCell, CmdSetCrossTableColumnSource);
  // These three are told apart inside the routine by their number.
  for (int16_t c : {kCmdSetLeftSource, kCmdSetMiddleSource, kCmdSetRightSource})
    RegisterCommandRoutine(c, CmdSetReportTextSource);
  for (int16_t c : {kCmdSetCrossTotals1, kCmdSetCrossTotals2, kCmdSetCrossTotals3})
    RegisterCommandRoutine(c, CmdSetCrossTableTotals);
  RegisterCommandRoutine(kCmdCountColumns, CmdCountReportColumns);
  RegisterCommandRoutine(kCmdDeleteColumn, CmdDeleteReportColumn);
  RegisterCommandRoutine(kCmdSetColumn, CmdSetReportColumn);
  RegisterCommandRoutine(kCmdGetColumn, CmdGetReportColumn);
  RegisterCommandRoutine(kCmdFindColumn, CmdFindReportColumn);
  RegisterCommandRoutine(kCmdSetColumnSource, CmdSetReportColumnSource);
  RegisterCommandRoutine(kCmdSetCell, CmdSetReportCell);
  RegisterCommandRoutine(kCmdGetCell, CmdGetReportCell);
  RegisterCommandRoutine(kCmdSetRowHidden, CmdSetReportRowHidden);
  RegisterCommandRoutine(kCmdGetRowHidden, CmdGetReportRowHidden);
  RegisterCommandRoutine(kCmdSetRowValue, CmdSetReportRowValue);
  RegisterCommandRoutine(kCmdGetRowValue, CmdGetReportRowValue);
  RegisterCommandRoutine(kCmdSetTextProperty, CmdSetReportTextProperty);
  RegisterCommandRoutine(kCmdGetTextProperty, CmdGetReportTextProperty);
  RegisterCommandRoutine(kCmdSetTotals, CmdSetReportTotals);
  RegisterCommandRoutine(kCmdGetTotals, CmdGetReportTotals);
  RegisterCommandRoutine(kCmdSetDestination, CmdSetReportDestination);
  RegisterCommandRoutine(kCmdGetDestination, CmdGetReportDestination);
  RegisterCommandRoutine(kCmdRun, CmdRunReport);
  RegisterCommandRoutine(kCmdSetOutputText, CmdSetReportOutputText);
  RegisterCommandRoutine(kCmdGetOutputText, CmdGetReportText);
  RegisterCommandRoutine(kCmdSetSorts, CmdSetQuickReportSorts);
  RegisterCommandRoutine(kCmdGetSorts, CmdGetQuickReportSorts);
  RegisterCommandRoutine(kCmdToBlob, CmdQuickReportToBlob);
  RegisterCommandRoutine(kCmdFromBlob, CmdBlobToQuickReport);
  RegisterCommandRoutine(kCmdSetHeaderFooter, CmdSetQuickReportHeaderFooter);
  RegisterCommandRoutine(kCmdGetHeaderFooter, CmdGetQuickReportHeaderFooter);
  RegisterCommandRoutine(kCmdSetCallbackName, CmdSetReportCallbackName);
  RegisterCommandRoutine(kCmdGetAreaEvent, CmdGetReportAreaEvent);
  RegisterCommandRoutine(kCmdSetOption, CmdSetReportOption);
  RegisterCommandRoutine(kCmdGetOption, CmdGetReportOption);
  RegisterCommandRoutine(kCmdExecuteEditorCommand, CmdExecuteReportCommand);
  RegisterCommandRoutine(kCmdGetEditorCommandStatus, CmdGetReportCommandStatus);
  RegisterCommandRoutine(kCmdGetSelection, CmdGetReportSelection);
  RegisterCommandRoutine(kCmdSetSelection, CmdSetReportSelection);
  RegisterCommandRoutine(kCmdGetDisplayElement, CmdGetReportDisplayElement);
  RegisterCommandRoutine(kCmdSetDisplayElement, CmdSetReportDisplayElement);
}
