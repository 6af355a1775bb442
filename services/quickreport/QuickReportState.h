// QuickReportState: the quick report's live areas, each under the reference the language names it
// by, and the next reference to give; the code the last command reported; and, kept by a reset, the
// measuring painter and the operation icons, made once for the life of the program.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/quickreport/QRTextMeasuring.h"

class CQR_BuilderPlugin;
class CQuickReportDialog;
class CQRCellBorderDialog;
class CQRBreakSpacingDialog;
class CQR_DialHeadersFooters;
class CQR_AutoFormatDialog;
class CQuickReportPackage;
class VComputingPainter;

// Made on first request, never released: measuring callers hold the painter without owning it.
struct QuickReportStartedState {
  // The one text-measuring painter of the editor and the outputs, and the summary operations' icons.
  std::shared_ptr<VComputingPainter> QRMeasuringPainter;
  QROperationIcon QROperationIcons[6];
  bool iconsMade = false;
  // The plug-in's package, made by the host's first initialising call (or the first editor) and
  // kept until the host releases it; the cell stands for the host's when the editor made it.
  CQuickReportPackage* package = nullptr;
  int32_t packageCell = 0;
};

struct TableReportState {
  std::vector<uint8_t> lastReport;
};

struct QuickReportState {
  std::map<int32_t, CQR_BuilderPlugin*> areas;
  int32_t nextReference = 1;
  // The method the areas call for their events when their own name is empty.
  std::string defaultCallbackName;
  int16_t lastError = 0;
  // Each process's records of its tables: the last report edited on the table (its document
  // bytes), which the editor starts from; released when the process ends.
  std::map<int16_t, std::map<int16_t, TableReportState>> processTables;
  // The editor dialog while it runs.
  CQuickReportDialog* editor = nullptr;
  // The table of the running form whose area's event the package is handling (0 outside one).
  int16_t formAreaTable = 0;
  // The border dialog while it runs.
  CQRCellBorderDialog* borderDialog = nullptr;
  // The break spacing dialog while it runs.
  CQRBreakSpacingDialog* spacingDialog = nullptr;
  // The headers and footers dialog while it runs.
  CQR_DialHeadersFooters* headersDialog = nullptr;
  // The automatic formatting dialog while it runs.
  CQR_AutoFormatDialog* autoFormatDialog = nullptr;
  QuickReportStartedState started;
  // The windows opened so far for the spreadsheet area (their titles count them).
  int32_t spreadsheetWindows = 0;
  // Whether the spreadsheet plug-in answered the destination command: -1 not asked yet.
  int8_t spreadsheetDestination = -1;
};

QuickReportState& CurrentQuickReportState();
// The current process's record of the table, made on first use.
TableReportState& ProcessTableReportState(int16_t table);
// What the process kept of its tables' reports is released (the process ended).
void DisposeTableReportState(int16_t process);
// Deletes every area left (test fixtures, a database closed).
void ResetQuickReportState();
