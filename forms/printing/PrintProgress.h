// PrintProgress: the progress dialog "Print_Progress" of a print job: the miniature of the page in
// "variable1" fills from its top as the page's areas print, and any button of the dialog but "vPict"
// and "b4" stops the job (the print error 128, the user's stop). The printing loop calls
// PrintIdleProc after each area; each call draws the progress and takes one waiting event, so that a
// click reaches the dialog while the job runs.
#pragma once

#include <cstdint>

struct DialogContext;

void OpenPrintProgress();
void ClosePrintProgress();
void PrintIdleProc();
// The open progress dialog, null when none is shown.
DialogContext* PrintProgressDialog();
