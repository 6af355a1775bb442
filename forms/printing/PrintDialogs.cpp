/*
 * Shows the page set-up and print dialogs and keeps what the user confirms. The Run functions
 * claim the single dialog turn, ask the print session for its dialog, copy the confirmed choices
 * into the program's print record and give the turn back. The Show functions fill a form from a
 * request, step the dialog until it is confirmed or cancelled, and write to the request only on
 * confirmation, so cancelling leaves it as it was. The turn, the dialog on screen and the preview
 * offer are shared through the forms printing state.
 */
#include "forms/printing/PrintDialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/printing/PrintPreview.h"
#include "forms/printing/PrinterCapabilities.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbPrintOptions.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/PrintDialogServices.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/PStrings.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// Pascal strings: the first byte is the length, 11 here and 9 below, and must change with the
// name.
constexpr unsigned char kSetupForm[] = "\x0b" "Print_Setup";
constexpr unsigned char kJobForm[] = "\x09" "Print_Job";
constexpr int32_t kLeastScale = 1, kMostScale = 1000;

// Keeps the capability's order, so a position in the list also indexes the capabilities read
// alongside it.
std::vector<std::string> Texts(const PrinterCapability& c) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < c.count; ++i) texts.push_back(CapabilityTextAt(c, i));
  return texts;
}

// The number fields hold texts, as typed; -1 for a text that is no whole number (every field here
// takes 1 or more).
void SetNumberText(DialogContext* dialog, const char* name, int32_t n) {
  SetDialogVariableString(dialog, name, std::to_string(n));
}

int32_t EnteredNumber(DialogContext* dialog, const char* name) {
  const std::string typed = DialogVariableString(dialog, name);
  const size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
  // Nine digits at most keep n below 1,000,000,000, which fits in 32 bits. Outer spaces are
  // dropped: " 42 " gives 42, while "4 2", "-5" and an empty text give -1.
  if (first == std::string::npos || last - first + 1 > 9) return -1;
  int32_t n = 0;
  for (size_t i = first; i <= last; ++i) {
    if (typed[i] < '0' || typed[i] > '9') return -1;
    n = n * 10 + (typed[i] - '0');
  }
  return n;
}

bool Named(const unsigned char* name, const char* wanted) { return EqualPascalToCString(name, wanted); }

// Runs the dialog's steps until it closes; true when accepted. The check answers whether what the
// user entered can be taken; when it cannot, the dialog goes on.
template <typename Check>
bool RunSteps(DialogContext* dialog, Check check) {
  for (;;) {
    unsigned char name[64] = {0};
    bool cancelled = false;
    const bool closing = RunDialogStep(dialog, name, &cancelled);
    // A dialog that has closed cannot go on, so entries that fail the check here end it as not
    // accepted. With bOk, a failed check goes round the loop again.
    if (closing || cancelled || Named(name, "bCancel")) return !cancelled && !Named(name, "bCancel") && check();
    if (Named(name, "bOk") && check()) return true;
  }
}

void Refuse(const char* message) {
  unsigned char text[256];
  ToPString(message, text);
  ShowAlertWithoutForm(text);
}

// Who runs a print dialog now: one process at a time. The server shows none.
bool TakeDialogTurn() {
  if (ProgramIsServer()) return false;
  // The owner is passed by reference, so the wait sees it change. It is tested again below because
  // the wait can also end with the turn still taken, at once when the caller cannot yield.
  if (S().dialogOwner != 0 && S().dialogOwner != CurrentProcessNumber()) WaitForPrinter(S().dialogOwner);
  if (S().dialogOwner != 0 && S().dialogOwner != CurrentProcessNumber()) return false;
  // Whoever gets true must set dialogOwner back to 0 when done.
  S().dialogOwner = CurrentProcessNumber();
  return true;
}

// The choices confirmed become the program's print record: the next jobs print with them.
void KeepSessionSettings() {
  if (!S().session) return;
  PrintDialogRequest request = S().session->DialogRequest();
  TbPrintRecord& record = ProgramPrintRecord();
  // Compared before the name is overwritten, or the change would go unnoticed. OpenPrintJob looks
  // at both flags to decide whether a new session adopts the stored record.
  if (record.printer != request.printer) S().printerChanged = true;
  record.printer = request.printer;
  record.mode = request.mode;
  S().printSettingsChanged = true;
}

}  // namespace

bool ShowPageSetupDialog(PrintDialogRequest* request) {
  DialogContext* dialog = OpenDialog(kSetupForm, kDialogModal, 0, nullptr);
  if (!dialog) return false;
  S().shownDialog = dialog;
  // The dialog edits this local copy; the request gets its mode only after confirmation.
  TbPrintRecord record;
  record.printer = request->printer;
  record.mode = request->mode;
  // The three lists run in parallel: one index stands for the same paper in each.
  const PrinterCapability names = ReadPrinterCapability(record, kTbCapabilityPaperNames);
  const PrinterCapability numbers = ReadPrinterCapability(record, kTbCapabilityPaperNumbers);
  const PrinterCapability sizes = ReadPrinterCapability(record, kTbCapabilityPaperSizes);
  const std::vector<std::string> papers = Texts(names);
  FillDialogArrayWithTexts(dialog, "a_Paper", papers);
  int32_t current = 0;
  // A record with a paper number is matched by number, one without by both width and length.
  // Selections count from 1, with 0 for none, so a match at index 2 selects 3.
  for (int32_t i = 0; i < int32_t(papers.size()); ++i)
    if (record.mode.dmPaperSize != 0 ? CapabilityWordAt(numbers, i) == record.mode.dmPaperSize
                                     : CapabilityLongAt(sizes, i, 0) == record.mode.dmPaperWidth &&
                                           CapabilityLongAt(sizes, i, 1) == record.mode.dmPaperLength)
      current = i + 1;
  // With no match the first paper is selected, and confirming then sets that paper even if the
  // user never touched the list.
  if (current == 0 && !papers.empty()) current = 1;
  SetDialogArraySelection(dialog, "a_Paper", current);
  const bool landscape = record.mode.dmOrientation == DMORIENT_LANDSCAPE;
  SetDialogVariableLong(dialog, "oPortrait", landscape ? 0 : 1);
  SetDialogVariableLong(dialog, "oLandscape", landscape ? 1 : 0);
  // A scale of 0 or less in the record is shown as 100.
  SetNumberText(dialog, "vScale", record.mode.dmScale > 0 ? record.mode.dmScale : 100);
  auto check = [dialog] {
    const int32_t scale = EnteredNumber(dialog, "vScale");
    if (scale >= kLeastScale && scale <= kMostScale) return true;
    Refuse("The scale is a percentage from 1 to 1000.");
    return false;
  };
  const bool confirmed = RunSteps(dialog, check);
  if (confirmed) {
    const int32_t paper = GetDialogArraySelection(dialog, "a_Paper") - 1;
    // Back to an index from 0: no selection gives -1 and leaves the paper alone.
    if (paper >= 0 && paper < int32_t(papers.size())) {
      const int32_t number = CapabilityWordAt(numbers, paper);
      // A paper without a positive number is set by its width and length instead.
      if (number > 0) TbSetPrintOption(record, kTbPrintOptionPaper, number, 0, std::string());
      else
        TbSetPrintOption(record, kTbPrintOptionPaper, CapabilityLongAt(sizes, paper, 0), CapabilityLongAt(sizes, paper, 1),
                         std::string());
    }
    TbSetPrintOption(record, kTbPrintOptionOrientation,
                     GetDialogVariableLong(dialog, "oLandscape") != 0 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT, 0,
                     std::string());
    TbSetPrintOption(record, kTbPrintOptionScale, EnteredNumber(dialog, "vScale"), 0, std::string());
    // Just the mode goes back, as this dialog does not change the printer.
    request->mode = record.mode;
  }
  // Cleared before the dialog closes, so that ShownPrintDialog does not hand out a dialog that is
  // gone.
  S().shownDialog = nullptr;
  CloseDialog(dialog, false);
  return confirmed;
}

bool ShowPrintJobDialog(PrintDialogRequest* request) {
  DialogContext* dialog = OpenDialog(kJobForm, kDialogModal, 0, nullptr);
  if (!dialog) return false;
  S().shownDialog = dialog;
  TbPrintRecord record;
  record.printer = request->printer;
  record.mode = request->mode;
  const std::vector<std::string> printers = Texts(ReadPrinterCapability(record, kTbCapabilityPrinterNames));
  FillDialogArrayWithTexts(dialog, "a_Printer", printers);
  const auto at = std::find(printers.begin(), printers.end(), record.printer);
  // A printer missing from the list selects the first one, and confirming then switches to it; an
  // empty list selects nothing.
  SetDialogArraySelection(dialog, "a_Printer", at == printers.end() ? (printers.empty() ? 0 : 1)
                                                                    : int32_t(at - printers.begin()) + 1);
  SetNumberText(dialog, "vCopies", std::max<int32_t>(record.mode.dmCopies, 1));
  // A last page below 0 stands for all pages.
  const bool range = request->lastPage >= 0;
  SetDialogVariableLong(dialog, "rAll", range ? 0 : 1);
  SetDialogVariableLong(dialog, "rRange", range ? 1 : 0);
  SetNumberText(dialog, "vFrom", std::max<int32_t>(request->firstPage, 1));
  // Without a range the field offers the page count, or 1 when that is lower.
  SetNumberText(dialog, "vTo", range ? request->lastPage : std::max<int32_t>(request->pageCount, 1));
  const bool offered = S().previewOffered;
  SetDialogVariableLong(dialog, "cPreview", offered && PrintingToPreview() ? 1 : 0);
  unsigned char preview[32];
  ToPString("cPreview", preview);
  SetDialogObjectVisible(dialog, preview, offered);
  auto check = [dialog] {
    const int32_t copies = EnteredNumber(dialog, "vCopies");
    if (copies < 1 || copies > 999) {
      Refuse("The number of copies is from 1 to 999.");
      return false;
    }
    // With all pages chosen, the texts left in the page fields are not checked and cannot hold up
    // the dialog.
    if (GetDialogVariableLong(dialog, "rRange") == 0) return true;
    const int32_t from = EnteredNumber(dialog, "vFrom"), to = EnteredNumber(dialog, "vTo");
    if (from >= 1 && to >= from) return true;
    Refuse("The pages run from a first page of 1 or more to a last page no lower than the first.");
    return false;
  };
  const bool confirmed = RunSteps(dialog, check);
  if (confirmed) {
    const int32_t printer = GetDialogArraySelection(dialog, "a_Printer") - 1;
    if (printer >= 0 && printer < int32_t(printers.size()) && printers[size_t(printer)] != record.printer)
      TbSetPrintOption(record, kTbPrintOptionPrinter, 0, 0, printers[size_t(printer)]);
    TbSetPrintOption(record, kTbPrintOptionCopies, EnteredNumber(dialog, "vCopies"), 0, std::string());
    std::strncpy(request->printer, record.printer.c_str(), sizeof request->printer - 1);
    // strncpy adds no terminator when the name fills the buffer, so the last byte is set here; a
    // longer name is cut.
    request->printer[sizeof request->printer - 1] = 0;
    request->mode = record.mode;
    if (GetDialogVariableLong(dialog, "rRange") != 0) {
      request->firstPage = EnteredNumber(dialog, "vFrom");
      request->lastPage = EnteredNumber(dialog, "vTo");
    } else {
      // The same values that the range test above reads as all pages.
      request->firstPage = 1;
      request->lastPage = -1;
    }
    // When the preview was not offered its box was hidden, so its value must not change the
    // preview setting.
    if (offered) SetPrintPreview(GetDialogVariableLong(dialog, "cPreview") != 0);
  }
  S().shownDialog = nullptr;
  CloseDialog(dialog, false);
  return confirmed;
}

DialogContext* ShownPrintDialog() { return S().shownDialog; }

bool RunPrintSettingsDialog() {
  if (!TakeDialogTurn()) return false;
  // Without an open session nothing is shown and the answer is false, but the turn is still given
  // back below.
  const bool confirmed = S().session && S().session->PageSetupDialog();
  if (confirmed) KeepSessionSettings();
  S().dialogOwner = 0;
  return confirmed;
}

bool RunPrintJobDialog(bool offerPreview) {
  TbInitCursor();  // the arrow
  if (!TakeDialogTurn()) return false;
  // A caller that does not offer the preview also turns off one chosen earlier.
  if (!offerPreview) SetPrintPreview(false);
  // Set only around the session's dialog: ShowPrintJobDialog reads it to decide whether the
  // preview box appears.
  S().previewOffered = offerPreview;
  const bool confirmed = S().session && S().session->PrintDialog(nullptr);
  S().previewOffered = false;
  if (confirmed) KeepSessionSettings();
  S().dialogOwner = 0;
  return confirmed;
}
