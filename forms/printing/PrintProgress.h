// PrintProgress: the progress dialog "Print_Progress" of a print job: the miniature of the page in
// "variable1" fills from its top as the page's areas print, and any button of the dialog but "vPict"
// and "b4" stops the job (the print error 128, the user's stop). The printing loop calls
// PrintIdleProc after each area; each call draws the progress and takes one waiting event, so that a
// click reaches the dialog while the job runs.
// A plug-in may replace the dialog through the call-back's form-printing hook: the job then calls
// the hook (`CallPrintHook`) where it would open, update, serve and close the dialog.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct DialogContext;
struct TbPrintRecord;
struct TbWindowRecord;

// What the hook is told: the code, then the event when the code is kPrintHookWindowEvent. After an
// update or a window event the hook may set the code to 0 to stop the job.
enum : int16_t {
  kPrintHookWindowEvent = 6,
  kPrintHookOpen = 16,
  kPrintHookClose = 17,
  kPrintHookUpdate = 18,
};
struct PrintHookBlock {
  int16_t code = 0;
  TbEventRecord event{};
};
// The block, the hook's window (which the hook may set and the job remembers), an empty string,
// the job's print record, the page number plus one, the page position, a 0 byte, 0, and the
// hook's private long.
using PrintHookProc = void (*)(PrintHookBlock* block, TbWindowRecord** window, const unsigned char* empty,
                               TbPrintRecord* printRecord, int16_t pagePlusOne, int32_t pagePosition, uint8_t zero,
                               int32_t alsoZero, int32_t* privateLong);

void OpenPrintProgress();
void ClosePrintProgress();
void PrintIdleProc();
// The open progress dialog, null when none is shown.
DialogContext* PrintProgressDialog();
