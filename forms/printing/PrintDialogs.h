// PrintDialogs: the page set-up and print dialogs, drawn by the program itself over the printer's
// record: its papers, orientation and scale; the printer among the system's, the copies and the
// pages, and the preview while the caller offers it. A print session shows them through its dialog
// hook; the language and the menus through RunPrintSettingsDialog and RunPrintJobDialog, one process
// at a time, whose choices the next jobs keep.
#pragma once

struct DialogContext;
struct PrintDialogRequest;

bool ShowPageSetupDialog(PrintDialogRequest* request);
bool ShowPrintJobDialog(PrintDialogRequest* request);

// Both on the job the current process holds; true when confirmed.
bool RunPrintSettingsDialog();
bool RunPrintJobDialog(bool offerPreview);
// The page set-up or print dialog while it is up, else null.
DialogContext* ShownPrintDialog();
