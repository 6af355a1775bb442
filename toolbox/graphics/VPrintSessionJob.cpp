// The print session's dialogs and job: the page set-up and print dialogs over the device record,
// and the job on a printing context whose pages the printer painter draws, its coordinates in
// screen pixels from the paper's corner.
#include <algorithm>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostPrinterDC.h"
#include "platform/host/HostPrinters.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int32_t kDocumentNameBytes = 250;
constexpr int32_t kOutputNameBytes = 512;

// The printer's pixels per inch over the screen's, each way.
void PrinterScale(HDC printer, double* x, double* y) {
  HDC screen = CreateCompatibleDC(nullptr);
  int32_t sx = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96, sy = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) DeleteDC(screen);
  *x = double(GetDeviceCaps(printer, LOGPIXELSX)) / (sx > 0 ? sx : 96);
  *y = double(GetDeviceCaps(printer, LOGPIXELSY)) / (sy > 0 ? sy : 96);
}

}  // namespace

bool VPrintSession::PageSetupDialog() {
  if (fJobRunning || !BeginPrinterUse(false)) return false;
  PAGESETUPDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hDevMode = fDeviceRecord;
  dialog.hDevNames = fDeviceNames;
  dialog.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
  double scaled = fSetup.scale != 100 ? fSetup.scale / 100.0 : 1.0;
  dialog.ptPaperSize = POINT{int32_t(fSetup.width * scaled), int32_t(fSetup.height * scaled)};
  dialog.rtMargin = RECT{int32_t(fSetup.left * scaled), int32_t(fSetup.top * scaled), int32_t(fSetup.right * scaled),
                         int32_t(fSetup.bottom * scaled)};
  if (fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    mode->dmPaperSize = fSetup.paperCode;
    mode->dmScale = fSetup.scale;
    mode->dmOrientation = fSetup.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (fSetup.paperCode == 0) {
      mode->dmPaperWidth = int16_t(dialog.ptPaperSize.x / 10);
      mode->dmPaperLength = int16_t(dialog.ptPaperSize.y / 10);
    }
  }
  bool confirmed = PageSetupDlgA(&dialog);
  fDeviceRecord = static_cast<TbHandle>(dialog.hDevMode);
  fDeviceNames = static_cast<TbHandle>(dialog.hDevNames);
  if (confirmed) {
    double factor = 1.0;
    if (fDeviceRecord) {
      HandleStateSaver locked(fDeviceRecord);
      auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
      if ((mode->dmFields & DM_SCALE) && mode->dmScale > 0) factor = 100.0 / mode->dmScale;
      mode->dmPaperWidth = int16_t(factor * dialog.ptPaperSize.x * 0.1);
      mode->dmPaperLength = int16_t(factor * dialog.ptPaperSize.y * 0.1);
    }
    SetMargins(int32_t(factor * dialog.rtMargin.left), int32_t(factor * dialog.rtMargin.top),
               int32_t(factor * dialog.rtMargin.right), int32_t(factor * dialog.rtMargin.bottom));
    fFromDevice = 1;
    Synchronize();
  }
  EndPrinterUse();
  return confirmed;
}

bool VPrintSession::PrintDialog(const void*) {
  if (fJobRunning || !BeginPrinterUse(false)) return false;
  PRINTDLGA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hDevMode = fDeviceRecord;
  dialog.hDevNames = fDeviceNames;
  uint32_t last = std::min(uint32_t(fLastPage), uint32_t(fPageCount));
  dialog.nToPage = uint16_t(last);
  if (dialog.nToPage == 0xFFFF) dialog.nToPage = uint16_t(fFirstPage);
  dialog.nFromPage = uint16_t(std::min<int32_t>(fFirstPage, dialog.nToPage));
  dialog.nMinPage = 1;
  dialog.nMaxPage = uint16_t(fPageCount);
  dialog.nCopies = uint16_t(fCopies);
  dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
  if (!(fFirstPage == 1 && fLastPage == -1)) dialog.Flags |= PD_PAGENUMS;
  if (fOutputKind == kPrintToFile) dialog.Flags |= PD_PRINTTOFILE;
  if (fDeviceRecord) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    mode->dmCopies = int16_t(fCopies);
    WriteDeviceRecord(mode);
  }
  VEngine::NotifyPrintDialog();
  bool confirmed = PrintDlgA(&dialog);
  fDeviceRecord = static_cast<TbHandle>(dialog.hDevMode);
  fDeviceNames = static_cast<TbHandle>(dialog.hDevNames);
  if (confirmed) {
    fFromDevice = 1;
    Synchronize();
    fFirstPage = dialog.nFromPage;
    fLastPage = (dialog.Flags & PD_PAGENUMS) ? dialog.nToPage : -1;
    fJobContext = dialog.hDC;
  }
  EndPrinterUse();
  return confirmed;
}

void VPrintSession::PreparePage(double scaleX, double scaleY) {
  SetMapMode(fJobContext, MM_TEXT);
  SetViewportOrgEx(fJobContext, 0, 0, nullptr);
  fPainter->PushOrigin(int32_t(-GetDeviceCaps(fJobContext, PHYSICALOFFSETX) / scaleX),
                       int32_t(-GetDeviceCaps(fJobContext, PHYSICALOFFSETY) / scaleY));
}

VPainter* VPrintSession::StartJob(const VString* documentName) {
  if (fJobRunning || !BeginUseForJob()) return nullptr;
  fJobFailed = false;
  if (fDeviceRecord && !fJobContext) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    // The copies asked for reach the printer as the print dialog would hand them over, since this
    // platform shows none.
    mode->dmCopies = int16_t(fCopies);
    mode->dmFields |= DM_COPIES;
    fJobContext = CreateDCA(fDriverName, fDeviceName, nullptr, mode);
  }
  if (!fJobContext) {
    EndUseForJob();
    return nullptr;
  }
  char name[kDocumentNameBytes + 1] = {0};
  if (documentName) documentName->ToCString(name, sizeof name, kCharSetAnsi);
  char output[kOutputNameBytes + 1] = {0};
  if (fOutputKind == kPrintToFile) fOutputFileName.ToCString(output, sizeof output, kCharSetAnsi);
  DOCINFOA info{sizeof(DOCINFOA), name, fOutputKind == kPrintToFile ? output : nullptr, nullptr, 0};
  if (StartDocA(fJobContext, &info) <= 0 || StartPage(fJobContext) <= 0) {
    DeleteDC(fJobContext);
    fJobContext = nullptr;
    EndUseForJob();
    return nullptr;
  }
  double scaleX = 1, scaleY = 1;
  PrinterScale(fJobContext, &scaleX, &scaleY);
  fJobRunning = 1;
  fPagesPlanned = uint32_t(fLastPage - fFirstPage + 1);
  fPagesDone = 1;
  fPainter = std::make_unique<VPrinterPainter>(fJobContext, scaleX, scaleY);
  PreparePage(scaleX, scaleY);
  return fPainter.get();
}

bool VPrintSession::NextPage() {
  if (!fJobRunning || fPrinterUseCount == 0 || !fJobContext || !fPainter) return false;
  fPainter->DetachDC(true);
  bool ended = EndPage(fJobContext) > 0;
  if (!ended) fJobFailed = true;
  ++fPagesDone;
  if (!ended || fPagesDone > fPagesPlanned) return ended;
  if (StartPage(fJobContext) <= 0) {
    fJobFailed = true;
    return false;
  }
  double scaleX = fPainter->GetScaleX(), scaleY = fPainter->GetScaleY();
  fPainter->AttachDC(fJobContext);
  fPainter->SetScale(scaleX, scaleY);
  PreparePage(scaleX, scaleY);
  return true;
}

void VPrintSession::EndJob() {
  if (!fJobRunning || fPrinterUseCount == 0 || !fJobContext || !fPainter) return;
  fPainter->DetachDC(true);
  if (fPagesDone <= fPagesPlanned && EndPage(fJobContext) <= 0) fJobFailed = true;
  fPagesPlanned = fPagesDone = 0;
  fJobRunning = 0;
  if (EndDoc(fJobContext) <= 0) fJobFailed = true;
  fPainter.reset();
  DeleteDC(fJobContext);
  fJobContext = nullptr;
  EndUseForJob();
}

void VPrintSession::AbortJob() {
  if (!fJobRunning || !fJobContext || !fPainter) return;
  fPainter->DetachDC(true);
  fPagesPlanned = fPagesDone = 0;
  fJobRunning = 0;
  AbortDoc(fJobContext);
  fPainter.reset();
  DeleteDC(fJobContext);
  fJobContext = nullptr;
  EndUseForJob();
}
