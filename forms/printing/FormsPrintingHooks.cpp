#include "forms/printing/FormsPrintingHooks.h"

#include <memory>
#include <string>

#include "design/formeditor/LayoutSubforms.h"
#include "design/formeditor/PrintedPageServices.h"
#include "forms/printing/FormPictures.h"
#include "forms/printing/FormPrinting.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PluginPrintInfo.h"
#include "forms/printing/PrintingCommands.h"
#include "language/callback/PrintSettingsSelectorServices.h"
#include "language/commands/CommandHostServices.h"
#include "platform/porting/TbPrintOptions.h"
#include "toolbox/graphics/PrintDialogServices.h"
#include "toolbox/looks/PrinterPortServices.h"
#include "toolbox/system/ToolboxWrapperServices.h"

namespace {

// Kinds 0 sum, 1 sum of squares, 3 smallest, 4 largest, as the statistics commands ask.
double PrintTotal(int16_t kind, int16_t field, int16_t table, const unsigned char* variable, int32_t* count) {
  *count = 0;
  if (kind == 2 || kind < 0 || kind > 4) return 0;
  const std::string name = variable ? std::string(reinterpret_cast<const char*>(variable + 1), variable[0]) : std::string();
  return CurrentFormsPrintingState().accumulators.GetSummary(SummaryKind(kind), field, table, count, name);
}

// The client always has print settings: the job's, or the printer's.
bool HasPrintSettings() { return true; }

// The program's print options with, when asked, their resolution; the vertical one is the
// horizontal one when the driver gives none.
void* PrintRecordWithResolution(bool askValues, int32_t* horizontal, int32_t* vertical) {
  TbPrintRecord& record = ProgramPrintRecord();
  if (askValues) {
    int32_t quality = 0, unused = 0;
    TbGetPrintOption(record, kTbPrintOptionResolution, &quality, &unused, nullptr);
    *horizontal = quality;
    *vertical = record.mode.dmYResolution > 0 ? record.mode.dmYResolution : quality;
  }
  return &record;
}

// A job whose page is open is ended, its page written; a job between pages is left to its method.
void EndPrintJobWithOpenPage() {
  if (!CurrentFormsPrintingState().pageFinished && HoldsPrinter()) EndPrintJob();
}

}  // namespace

void InstallFormsPrintingHooks() {
  InstallHook<PrintSettingsSelectorServices>(PrintSettingsSelectorServices{.hasPrintSettings = HasPrintSettings,
                                                                           .newPrintInfo = NewPluginPrintInfo,
                                                                           .setPrintSettings = CopyPrintRecordToBlock,
                                                                           .swapPrintInfo = SwapPluginPrintInfo,
                                                                           .programPrintRecord = PrintRecordWithResolution});
  InstallHook<CommandHostServices>(CommandHostServices{
      .getPrintTotal = PrintTotal, .isPrinting = IsPrintingSelection, .endPrintJobWithOpenPage = EndPrintJobWithOpenPage});
  InstallHook<PrintedPageServices>(PrintedPageServices{.pageSize = PrintedPageSize});
  InstallHook<PrintDialogServices>(PrintDialogServices{.pageSetup = ShowPageSetupDialog, .print = ShowPrintJobDialog});
  InstallHook<PrinterPortServices>(PrinterPortServices{.isPrintingToPrinterPort = IsPrintingToPrinterPort});
  ToolboxWrapperServices wrappers = Installed<ToolboxWrapperServices>();
  wrappers.isPrintingToPrinterPort = IsPrintingToPrinterPort;
  InstallHook<ToolboxWrapperServices>(wrappers);
  InstallHook<SubformPreviewServices>(SubformPreviewServices{.formPicture = MakeFormPicture});
  RegisterPrintingCommands();
}
