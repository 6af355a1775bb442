// The print manager's document opens with the first page of a job; a page that cannot be opened or
// closed (the printer went away, the file cannot be written) is the print error that stops the
// run, and the partial document is then removed by the abort of the print session's job.
#include "forms/printing/PrintJobs.h"

#include "language/core/StoredResources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintPreview.h"
#include "language/commands/CommandProcessState.h"
#include "forms/printing/PrintProgress.h"
#include "language/callback/CallBackState.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbPrintOptions.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPrinterPainter.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VString.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }
// The process that holds the printer, with the sign as its stage: 0 is free, negative is a job
// opened without a page yet, positive is a job whose printing has begun. Process 5 writes -5 in
// OpenPrintJob, 5 in BeginPrintPage, and ClosePrintJob puts back 0.
int16_t& OwnerWord() { return TheCallBackState().printerHolder; }
int16_t Absolute(int16_t n) { return n < 0 ? int16_t(-n) : n; }

// 96 pixels to the inch, as the printer painter lays pages out; lengths of the session are
// hundredths of a millimetre.
constexpr int16_t kPixelsPerInch = 96;
// The product is taken in 64 bits and the division drops the fraction: 21000 hundredths, the width
// of an A4 sheet, give 793 pixels.
int16_t Pixels(int32_t hundredths) { return int16_t(int64_t(hundredths) * kPixelsPerInch / 2540); }

}  // namespace

bool HoldsPrinter() { return OwnerWord() != 0 && Absolute(OwnerWord()) == CurrentProcessNumber(); }

int16_t PrinterOwner() { return OwnerWord(); }

// True once the printer is free, held by the caller, or held by a process no longer alive. The
// owner comes by reference because it is read afresh after each yield. Outside a process there is
// no way to yield, so a held printer gives false at once.
bool WaitForPrinter(const int16_t& owner) {
  auto heldByOther = [&owner] {
    const int16_t n = Absolute(owner);
    return n != 0 && n != CurrentProcessNumber() && ProcessIsAlive(n);
  };
  if (!heldByOther()) return true;
  if (!InsideProcess()) return false;
  while (heldByOther() && InsideProcess()) YieldToScheduler();
  return !heldByOther();
}

void OpenPrintJob() {
  if (!HoldsPrinter()) {
    WaitForPrinter(OwnerWord());
    // Gives up silently when another live process still holds the printer. Callers learn of it by
    // asking HoldsPrinter afterwards, as BeginPrintPage does.
    if (Absolute(OwnerWord()) != 0 && Absolute(OwnerWord()) != CurrentProcessNumber() &&
        ProcessIsAlive(Absolute(OwnerWord())))
      return;
    OwnerWord() = int16_t(-CurrentProcessNumber());
  }
  // A session already open is kept with its settings; only the error below is cleared.
  if (!S().session) {
    S().session = std::make_unique<VPrintSession>();
    if (S().printRecord && (S().printSettingsChanged || S().printerChanged)) S().session->AdoptPrintRecord(*S().printRecord);
    if (!S().outputFile.empty()) {
      VStr<255> file;
      file.FromCString(S().outputFile.c_str(), kCharSetAnsi);
      S().session->SetOutput(kPrintToFile, file);
    }
    // Comes last because SetCurrentPrintSettings needs both the session and the hold on the
    // printer, and its page set-up is to stand over the adopted record.
    if (!S().pageSetup.empty()) SetCurrentPrintSettings(S().pageSetup.data(), S().pageSetup.size());
  }
  S().printError = kPrintNoError;
}

// The session goes first, then the port, which may point to the session's painter, and the printer
// is released last, so the next holder finds neither.
void ClosePrintJob() {
  if (!HoldsPrinter()) return;
  S().session.reset();
  S().pendingPort = nullptr;
  OwnerWord() = 0;
}

void EndPrintJob() {
  if (!HoldsPrinter()) return;
  // A page begun but not ended is marked finished before the document closes.
  if (!S().pageFinished && S().pendingPort) {
    S().pageFinished = 1;
    S().pagePosition = 0;
  }
  // The document must close while the session exists, since ClosePrintJob destroys it.
  ClosePrintDocument();
  ClosePrintProgress();
  ClosePrintJob();
  S().documentOpen = false;
}

namespace {

// The structure keeps the "no progress" flag of Database Properties ('PRPG' -1).
bool PrintProgressShown() { return ReadResourceByte(TbFourCC("PRPG"), -1, 0) == 0; }

}  // namespace

void FinishPendingPrintJob() {
  // A positive owner means pages were begun. A job that was merely opened holds the negative
  // number and is left open.
  if (OwnerWord() != 0 && OwnerWord() == CurrentProcessNumber()) EndPrintJob();
}

void BeginPrintPage() {
  if (!HoldsPrinter()) OpenPrintJob();
  if (!HoldsPrinter() || !S().session) return;
  const bool preview = PrintingToPreview();
  // The owner is still negative only before a job's first page, so the progress display opens once
  // per job. This test must come before the next line makes it positive.
  if (OwnerWord() != CurrentProcessNumber() && !preview && PrintProgressShown()) OpenPrintProgress();
  OwnerWord() = CurrentProcessNumber();
  if (preview) {
    // Page numbers start over with each document; the increment below makes the first page 1.
    if (!S().documentOpen) S().pageNumber = 0;
    S().pendingPort = BeginPreviewPage();
    if (!S().pendingPort) {
      S().printError = kPrintFailed;
      return;
    }
    S().documentOpen = true;
  } else if (!S().documentOpen) {
    VStr<255> name;
    name.FromCString(S().documentName.c_str(), kCharSetAnsi);
    // The name serves one document; the next needs its own.
    S().documentName.clear();
    S().pendingPort = S().session->StartJob(&name);
    S().pageNumber = 0;
    if (!S().pendingPort) {
      S().printError = kPrintFailed;
      return;
    }
    S().documentOpen = true;
  } else if (!S().session->NextPage()) {
    // The document stays open here, and the error makes EndPrintDocument abort the job instead of
    // finishing it.
    S().printError = kPrintFailed;
    return;
  }
  // The painter is fetched again for each page; a preview page already has its own port.
  if (!preview) S().pendingPort = S().session->GetPrinterPainter();
  ++S().pageNumber;
  S().pageFinished = 0;
  // The progress display counts a page when it sees the position of a page just begun.
  S().pagePosition = -2;
  PrintIdleProc();
  S().pagePosition = 0;
}

void EndPrintPage() {
  // A second call for the same page does nothing. For a printer the page is just marked here, and
  // the session moves on when BeginPrintPage asks for the next one.
  if (S().pageFinished) return;
  if (PrintingToPreview()) EndPreviewPage();
  S().pageFinished = 1;
  S().pagePosition = 0;
}

void ClosePrintDocument() {
  // With nothing open only the flag is cleared, so closing twice does no harm.
  if (!S().documentOpen || !S().session) {
    S().documentOpen = false;
    return;
  }
  if (PrintingToPreview()) {
    ClosePreview();
    S().pendingPort = nullptr;
    S().documentOpen = false;
    return;
  }
  EndPrintDocument();
  S().pendingPort = nullptr;
  S().documentOpen = false;
}

// A job that failed is abandoned (its partial file goes), else it is finished and handed on.
void EndPrintDocument() {
  if (!S().session) return;
  // The first error is kept: a job the user cancelled stays kPrintAborted and does not turn into
  // kPrintFailed.
  if (S().printError != kPrintNoError || S().session->JobFailed()) {
    S().session->AbortJob();
    if (S().printError == kPrintNoError) S().printError = kPrintFailed;
  } else {
    S().session->EndJob();
    // Finishing the job can itself fail, so the session is asked once more after EndJob.
    if (S().session->JobFailed()) S().printError = kPrintFailed;
  }
}

VPainter* PrintPort() { return S().documentOpen ? S().pendingPort : nullptr; }

// False between pages, once EndPrintPage has run and until the next page begins, although the
// document is still open.
bool IsPrintingToPrinterPort() { return S().documentOpen && S().pendingPort && !S().pageFinished; }

int16_t GetPrintError() { return S().printError; }

// Only records the cancellation; the job ends when EndJobOnPrintError finds the error.
void CancelPrinting() { S().printError = kPrintAborted; }

void CheckPrintError() {
  S().lastPrintError = GetPrintError();
  // Raises the abort flag but does not clear it, so an abort set elsewhere stays.
  if (S().lastPrintError != kPrintNoError && !S().abort) S().abort = true;
}

bool EndJobOnPrintError() {
  const int16_t error = GetPrintError();
  if (error == kPrintNoError) return false;
  // A cancellation by the user is no error to report, and a runtime error already pending is not
  // covered by a second message.
  if (error != kPrintAborted && PendingRuntimeError() == 0) ReportError(kPrintErrorMessage, error);
  EndPrintJob();
  return true;
}

// Cut to the 255 characters the string passed to StartJob can hold.
void SetPrintDocumentName(const std::string& name) { S().documentName = name.substr(0, 255); }

void SetPrintOutputFile(const std::string& path) { S().outputFile = path; }

void UpdatePrintableRect() {
  VPrintSession probe;
  // Without a job a temporary session supplies the paper and its margins.
  VPrintSession& session = S().session ? *S().session : probe;
  int32_t width = 0, height = 0, minLeft = 0, minTop = 0, minRight = 0, minBottom = 0;
  session.GetPaperSizeScaled(&width, &height);
  session.GetMinMarginsScaled(&minLeft, &minTop, &minRight, &minBottom);
  // Rectangles list top, left, bottom, right, so the height comes before the width.
  const TbRect paper{0, 0, Pixels(height), Pixels(width)};
  const TbRect page{Pixels(minTop), Pixels(minLeft), int16_t(paper.bottom - Pixels(minBottom)),
                    int16_t(paper.right - Pixels(minRight))};
  const int16_t* margins = CommandState().printMargins;
  const struct {
    int16_t top, left, bottom, right;
  } m{margins[0], margins[1], margins[2], margins[3]};
  S().paperRect = paper;
  // Each side is decided alone: a negative margin takes the printer's own limit, any other is
  // measured from the paper's edge. On paper 1056 pixels high with a printable bottom at 1040, a
  // bottom margin of 48 gives 1008 and one of -1 gives 1040.
  S().printableRect = TbRect{m.top < 0 ? page.top : int16_t(paper.top + m.top),
                             m.left < 0 ? page.left : int16_t(paper.left + m.left),
                             m.bottom < 0 ? page.bottom : int16_t(paper.bottom - m.bottom),
                             m.right < 0 ? page.right : int16_t(paper.right - m.right)};
}

TbRect GetPrintableRect() { return S().printableRect; }

TbRect GetPaperRect() { return S().paperRect; }

// The margins are the current process's: another process's job keeps its own.
void SetPrintMargins(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  int16_t* m = CommandState().printMargins;
  // Stored as top, left, bottom, right, not in the order of the parameters. The printable
  // rectangle changes only at the next UpdatePrintableRect.
  m[0] = top, m[1] = left, m[2] = bottom, m[3] = right;
}

namespace {

// The print record's fields read here (its other fields are the print manager's).
constexpr size_t kRecordSize = 120;
// Byte offsets in the record; a rectangle takes 8 bytes, so the paper's follows directly on the
// page's.
constexpr int32_t kVerticalResAt = 4, kHorizontalResAt = 6, kPageRectAt = 8, kPaperRectAt = 16;
constexpr int32_t kFirstPageAt = 62, kLastPageAt = 64, kCopiesAt = 66;
constexpr int32_t kHundredthsPerInch = 2540;
constexpr int16_t kMostResolution = 10000;

int16_t RecordWord(const uint8_t* record, int32_t at) {
  // Copied byte by byte, as the record need not be aligned for 16-bit reads.
  int16_t value = 0;
  std::memcpy(&value, record + at, 2);
  return value;
}

TbRect RecordRect(const uint8_t* record, int32_t at) {
  return TbRect{RecordWord(record, at), RecordWord(record, at + 2), RecordWord(record, at + 4), RecordWord(record, at + 6)};
}

// 300 dots at 600 to the inch give 1270, half an inch. The resolution must not be 0, which
// SoundRecord makes sure of.
int32_t Hundredths(int32_t dots, int16_t resolution) { return int32_t(int64_t(dots) * kHundredthsPerInch / resolution); }

}  // namespace

void ResetPrintJobRange(uint8_t* record, size_t size) {
  // A missing or short record is left untouched.
  if (!record || size < kRecordSize) return;
  const int16_t none = 0, one = 1;
  std::memcpy(record + kFirstPageAt, &none, 2);
  std::memcpy(record + kLastPageAt, &none, 2);
  std::memcpy(record + kCopiesAt, &one, 2);
}

// The same reset on the open session, where -1 as the last page stands for all pages; the stored
// record holds 0 there.
void ResetPrintJobRange() {
  if (!S().session || !HoldsPrinter()) return;
  S().session->SetFirstPage(1);
  S().session->SetLastPage(-1);
  S().session->SetCopies(1);
}

namespace {

// The stored record's resolutions and rectangles, when they make a page.
bool SoundRecord(const uint8_t* stored, size_t size, int16_t* vres, int16_t* hres, TbRect* page, TbRect* paper) {
  if (!stored || size < kRecordSize) return false;
  *vres = RecordWord(stored, kVerticalResAt), *hres = RecordWord(stored, kHorizontalResAt);
  *page = RecordRect(stored, kPageRectAt), *paper = RecordRect(stored, kPaperRectAt);
  // Resolutions from 1 to 10000 keep the later divisions valid, and the page must have an area and
  // lie within the paper, so no margin worked out from it is negative.
  return *vres > 0 && *vres <= kMostResolution && *hres > 0 && *hres <= kMostResolution && page->bottom > page->top &&
         page->right > page->left && paper->top <= page->top && paper->left <= page->left &&
         paper->bottom >= page->bottom && paper->right >= page->right;
}

}  // namespace

bool SetCurrentPrintSettings(const uint8_t* stored, size_t size) {
  if (!S().session || !HoldsPrinter()) return false;
  int16_t vres = 0, hres = 0;
  TbRect page{}, paper{};
  // A record that makes no page leaves the session unchanged.
  if (!SoundRecord(stored, size, &vres, &hres, &page, &paper)) return false;
  PrintPageSetup setup;
  // Starts from the session's own set-up, so whatever the record does not give is kept.
  S().session->GetPageSetup(&setup);
  setup.paperCode = 0;
  setup.landscape = 0;
  // The sheet's size comes from the record's dots: 2550 dots at 300 to the inch give 21590
  // hundredths of a millimetre.
  setup.width = Hundredths(paper.right - paper.left, hres);
  setup.height = Hundredths(paper.bottom - paper.top, vres);
  // A minimum margin is the gap between paper and page: paper from -75 and a page from 0, at 300
  // to the inch, leave 635.
  setup.minLeft = Hundredths(page.left - paper.left, hres);
  setup.minRight = Hundredths(paper.right - page.right, hres);
  setup.minTop = Hundredths(page.top - paper.top, vres);
  setup.minBottom = Hundredths(paper.bottom - page.bottom, vres);
  // Margins narrower than the new minimums are raised to them, so this has to follow the lines
  // that set the minimums.
  setup.left = std::max(setup.left, setup.minLeft);
  setup.right = std::max(setup.right, setup.minRight);
  setup.top = std::max(setup.top, setup.minTop);
  setup.bottom = std::max(setup.bottom, setup.minBottom);
  setup.horizontalResolution = hres;
  setup.verticalResolution = vres;
  // The set-up given is the one to keep, not one the device's record overrides: setting a paper
  // size first marks the session's settings as its own.
  S().session->SetPaperSizeFromPixels(1, 1);
  S().session->SetPageSetup(setup);
  // The rectangles kept for layout were worked out from the old set-up.
  UpdatePrintableRect();
  return true;
}

bool PrintedPageSize(const uint8_t* stored, size_t size, int16_t* width, int16_t* height, int16_t* pixelsPerInch) {
  *pixelsPerInch = kPixelsPerInch;
  int16_t vres = 0, hres = 0;
  TbRect page{}, paper{};
  // A sound stored record decides alone: a page 2400 dots wide at 300 to the inch is 20320
  // hundredths, or 768 pixels.
  if (SoundRecord(stored, size, &vres, &hres, &page, &paper)) {
    *width = Pixels(Hundredths(page.right - page.left, hres));
    *height = Pixels(Hundredths(page.bottom - page.top, vres));
    return true;
  }
  // The program's settings: the job's while one is open, else the printer's with the options chosen.
  std::unique_ptr<VPrintSession> probe;
  if (!S().session) {
    probe = std::make_unique<VPrintSession>();
    // The same condition as in OpenPrintJob, so the size matches what a job opened now would adopt
    // from the record.
    if (S().printRecord && (S().printSettingsChanged || S().printerChanged)) probe->AdoptPrintRecord(*S().printRecord);
  }
  const VPrintSession& session = S().session ? *S().session : *probe;
  int32_t paperWidth = 0, paperHeight = 0, left = 0, top = 0, right = 0, bottom = 0;
  session.GetPaperSizeScaled(&paperWidth, &paperHeight);
  session.GetMinMarginsScaled(&left, &top, &right, &bottom);
  *width = Pixels(paperWidth - left - right);
  *height = Pixels(paperHeight - top - bottom);
  // False when the margins leave no area; the sizes have been written all the same.
  return *width > 0 && *height > 0;
}
