// The print session's dialogs and job: the page set-up and print dialogs over the device record,
// and the job on a printing context whose pages the printer painter draws, its coordinates in
// screen pixels from the paper's corner.
#include <algorithm>
#include <cstring>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostPrinterDC.h"
#include "platform/host/HostPrinters.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/PrintDialogServices.h"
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
  // A printer with 600 pixels per inch over a screen with 96 gives 6.25. The value 96 also stands
  // in when there is no screen context or it reports no resolution.
  HDC screen = CreateCompatibleDC(nullptr);
  int32_t sx = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96, sy = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) DeleteDC(screen);
  *x = double(GetDeviceCaps(printer, LOGPIXELSX)) / (sx > 0 ? sx : 96);
  *y = double(GetDeviceCaps(printer, LOGPIXELSY)) / (sy > 0 ? sy : 96);
}

}  // namespace

// The dialogs work on a copy of the printer and its record, which the session takes when confirmed.
PrintDialogRequest VPrintSession::DialogRequest() const {
  PrintDialogRequest request;
  std::strncpy(request.printer, fDeviceName, sizeof request.printer - 1);
  if (fDeviceRecord) std::memcpy(&request.mode, *fDeviceRecord, sizeof request.mode);
  // The copies come from the session because SetCopies does not touch the record. The clamp keeps
  // them within the record's 16-bit field.
  request.mode.dmCopies = int16_t(std::clamp<int32_t>(fCopies, 1, INT16_MAX));
  request.firstPage = fFirstPage;
  request.lastPage = fLastPage;
  // The -1 that stands for an unset page count is handed over as 0.
  request.pageCount = std::max<int32_t>(fPageCount, 0);
  return request;
}

void VPrintSession::TakeDialogRequest(const PrintDialogRequest& request) {
  // A session without a printer gets an empty record of the fixed size to take the confirmed one.
  // If that allocation fails, nothing of the request is taken.
  if (!fDeviceRecord && !(fDeviceRecord = TbNewHandleClear(int32_t(sizeof(DEVMODEA))))) return;
  if (std::strcmp(request.printer, fDeviceName) != 0) {
    std::strncpy(fDeviceName, request.printer, sizeof fDeviceName - 1);
    std::strcpy(fDriverName, std::strcmp(fDeviceName, kPdfPrinterName) == 0 ? kPdfPrinterDriver : kCupsPrinterDriver);
  }
  std::memcpy(*fDeviceRecord, &request.mode, sizeof request.mode);
  DeleteInfoContext();
  // The confirmed record now leads, so Synchronize reads paper, orientation and scale from it
  // instead of writing the old settings over it.
  fFromDevice = 1;
  Synchronize();
}

bool VPrintSession::PageSetupDialog() {
  // Refused during a job, because a confirmed dialog replaces the record and names the job was
  // started with. The printer use is held until the dialog's result has been taken.
  if (fJobRunning || !BeginPrinterUse(false)) return false;
  PrintDialogRequest request = DialogRequest();
  const bool confirmed = Installed<PrintDialogServices>().pageSetup(&request);
  if (confirmed) TakeDialogRequest(request);
  EndPrinterUse();
  return confirmed;
}

bool VPrintSession::PrintDialog(const void*) {
  if (fJobRunning || !BeginPrinterUse(false)) return false;
  PrintDialogRequest request = DialogRequest();
  VEngine::NotifyPrintDialog();
  const bool confirmed = Installed<PrintDialogServices>().print(&request);
  if (confirmed) {
    TakeDialogRequest(request);
    // Set after TakeDialogRequest, whose Synchronize has already taken the record's copies without
    // a lower limit.
    fCopies = std::max<int32_t>(request.mode.dmCopies, 1);
    fFirstPage = std::max<int32_t>(request.firstPage, 1);
    // A negative last page means an open end and is stored as -1. Otherwise the range cannot run
    // backwards: first page 5 with last page 3 becomes 5 to 5.
    fLastPage = request.lastPage < 0 ? -1 : std::max(request.lastPage, fFirstPage);
  }
  EndPrinterUse();
  return confirmed;
}

void VPrintSession::PreparePage(double scaleX, double scaleY) {
  SetMapMode(fJobContext, MM_TEXT);
  SetViewportOrgEx(fJobContext, 0, 0, nullptr);
  // The device's origin is the corner of the printable area. Moving the origin back by the offset
  // puts 0, 0 at the paper's corner: 150 printer pixels at scale 6.25 give -24.
  fPainter->PushOrigin(int32_t(-GetDeviceCaps(fJobContext, PHYSICALOFFSETX) / scaleX),
                       int32_t(-GetDeviceCaps(fJobContext, PHYSICALOFFSETY) / scaleY));
}

VPainter* VPrintSession::StartJob(const VString* documentName) {
  if (fJobRunning || !BeginUseForJob()) return nullptr;
  fJobFailed = false;
  if (fDeviceRecord && !fJobContext) {
    HandleStateSaver locked(fDeviceRecord);
    auto* mode = reinterpret_cast<DEVMODEA*>(*fDeviceRecord);
    // The copies asked for reach the printer in its record, as the print dialog hands them over.
    mode->dmCopies = int16_t(fCopies);
    mode->dmFields |= DM_COPIES;
    fJobContext = CreateDCA(fDriverName, fDeviceName, nullptr, mode);
  }
  if (!fJobContext) {
    // The use begun at the top has to be given back on each failure after it, or the printer would
    // stay taken.
    EndUseForJob();
    return nullptr;
  }
  char name[kDocumentNameBytes + 1] = {0};
  if (documentName) documentName->ToCString(name, sizeof name, kCharSetAnsi);
  char output[kOutputNameBytes + 1] = {0};
  if (fOutputKind == kPrintToFile) fOutputFileName.ToCString(output, sizeof output, kCharSetAnsi);
  DOCINFOA info{sizeof(DOCINFOA), name, fOutputKind == kPrintToFile ? output : nullptr, nullptr, 0};
  if (StartDocA(fJobContext, &info) <= 0 || StartPage(fJobContext) <= 0) {
    // The job does not count as running yet, so EndJob would return at once; the context and the
    // printer use are released here instead.
    DeleteDC(fJobContext);
    fJobContext = nullptr;
    EndUseForJob();
    return nullptr;
  }
  double scaleX = 1, scaleY = 1;
  PrinterScale(fJobContext, &scaleX, &scaleY);
  fJobRunning = 1;
  // Pages 2 to 5 give 4. The open range 1 to -1 gives -1, which as an unsigned number is
  // 4294967295, so NextPage in practice never reaches the limit.
  fPagesPlanned = uint32_t(fLastPage - fFirstPage + 1);
  fPagesDone = 1;
  fPainter = std::make_unique<VPrinterPainter>(fJobContext, scaleX, scaleY);
  PreparePage(scaleX, scaleY);
  // The session keeps ownership of the painter, so the pointer is valid only until EndJob or
  // AbortJob.
  return fPainter.get();
}

bool VPrintSession::NextPage() {
  if (!fJobRunning || fPrinterUseCount == 0 || !fJobContext || !fPainter) return false;
  fPainter->DetachDC(true);
  bool ended = EndPage(fJobContext) > 0;
  if (!ended) fJobFailed = true;
  ++fPagesDone;
  // After the last planned page the result is still true, but no new page is started. With 2 pages
  // planned, the second call raises the count to 3, which tells EndJob that no page is open.
  if (!ended || fPagesDone > fPagesPlanned) return ended;
  if (StartPage(fJobContext) <= 0) {
    fJobFailed = true;
    return false;
  }
  // The scales are read before the context is attached again and set afterwards, so each page is
  // drawn at the scale of the first.
  double scaleX = fPainter->GetScaleX(), scaleY = fPainter->GetScaleY();
  fPainter->AttachDC(fJobContext);
  fPainter->SetScale(scaleX, scaleY);
  PreparePage(scaleX, scaleY);
  return true;
}

void VPrintSession::EndJob() {
  if (!fJobRunning || fPrinterUseCount == 0 || !fJobContext || !fPainter) return;
  fPainter->DetachDC(true);
  // A count within the plan means that the current page is still open and has to be ended before
  // the document.
  if (fPagesDone <= fPagesPlanned && EndPage(fJobContext) <= 0) fJobFailed = true;
  fPagesPlanned = fPagesDone = 0;
  fJobRunning = 0;
  if (EndDoc(fJobContext) <= 0) fJobFailed = true;
  // The painter draws on the job's context, so it is destroyed before the context is deleted.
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
  // The document is dropped without ending its open page, and fJobFailed is left as it was.
  AbortDoc(fJobContext);
  fPainter.reset();
  DeleteDC(fJobContext);
  fJobContext = nullptr;
  EndUseForJob();
}
