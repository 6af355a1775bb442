// The alert is the toolbox's: the message, then the code in parentheses. One report shows at a
// time: a failure met while an alert is up only records its code.
#include "toolbox/dialogs/ErrorReports.h"

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/system/CenteredDialogs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"

namespace {
constexpr int16_t kDetailItem = 1;
constexpr int16_t kOkItem = 1;
bool gReportShowing = false;

struct ShowingReport {
  ShowingReport() { gReportShowing = true; }
  ~ShowingReport() { gReportShowing = false; }
};

void ShowFailure(int16_t message, int16_t code, const unsigned char* text) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (gReportShowing || !s.alertsAllowed()) return;
  unsigned char line[256], number[16], detail[256];
  GetIndexedString(line, kFailureMessageList, message);
  NumToPString(code, number);
  if (text) {
    GetIndexedString(detail, kFailureDetailList, kDetailItem);
    ConcatPStrings(line, 256, line, ' ', detail, ' ', text);
  }
  ConcatPStrings(line, 256, line, ' ', '(', number, ')');
  ShowingReport showing;
  ShowToolboxAlert(line);
}

void Report(int16_t message, int16_t code, const unsigned char* text) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (!s.errorMethodInstalled()) ShowFailure(message, code, text);
  s.setPendingError(code);
}
}  // namespace

void ReportError(int16_t message, int16_t code) { Report(message, code, nullptr); }

void ReportErrorWithText(int16_t message, int16_t code, const unsigned char* text) { Report(message, code, text); }

void ReportDatabaseError(int16_t message, int16_t code, int16_t table, int32_t record, bool quiet) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (!quiet && !s.errorMethodInstalled()) {
    unsigned char name[256], number[16];
    s.tableName(table, name);
    NumToPString(record, number);
    unsigned char text[256];
    ConcatPStrings(text, 256, name, ' ', number);
    ShowFailure(message, code, text);
  }
  s.setPendingError(code);
}

void ReportErrorAndAbort(int16_t message, int16_t code) {
  ShowFailure(message, code, nullptr);
  Installed<LanguageErrorServices>().setPendingError(kAbortedErrorCode);
}

void StackFullAlert() {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (!gReportShowing && s.alertsAllowed()) {
    ShowingReport showing;
    TbPort* saved = TbGetPort();
    if (TbDialogPtr dialog = GetNewDialogCentered(kStackFullDialog, nullptr, kTbInFrontOfAll)) {
      for (int16_t hit = 0; hit != kOkItem && TbIsWindow(dialog);) {
        TbModalDialog(nullptr, &hit);
        if (hit == 0) break;
      }
      TbDisposeDialog(dialog);
    }
    TbSetPort(saved);
  }
  s.setPendingError(kStackFullCode);
  LastMemError = kStackFullCode;
}
