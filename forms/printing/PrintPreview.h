// PrintPreview: a job printed to the preview instead of the printer. Each page is drawn into an
// offscreen page of the paper's size; when a page ends the dialog "Print_Preview" shows the pages
// one at a time in the area "vPict" over "variable1", fitted to it or at their own size ("b5", then
// dragged about with the mouse), turns back ("b3") and on
// ("b4": past the last page made, the printing goes on to make the next), prints the shown page
// ("b1") and stops the job ("b2").
#pragma once

#include <cstdint>

class VPainter;

// The current process prints to the preview for the jobs it starts while this is set.
void SetPrintPreview(bool preview);
bool PrintingToPreview();
// A new page to draw into, or null when none can be made.
VPainter* BeginPreviewPage();
// The page drawn: it is shown and the dialog runs until the next page is asked for or the job stopped.
void EndPreviewPage();
// The job's end: the dialog closed, the pages gone.
void ClosePreview();
// The open preview dialog (null when none) and the page it shows, from 1.
struct DialogContext;
DialogContext* PrintPreviewDialog();
int32_t ShownPreviewPage();
