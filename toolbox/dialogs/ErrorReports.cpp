// The alert is the error form where a form can run (the message, its detail and the code's text), else
// the toolbox's: the message, then the code in parentheses. One report shows at a
// time: a failure met while an alert is up only records its code.
#include "toolbox/dialogs/ErrorReports.h"

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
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
  unsigned char line[256], number[16], detail[256] = {0};
  GetIndexedString(line, kFailureMessageList, message);
  NumToPString(code, number);
  if (text) {
    GetIndexedString(detail, kFailureDetailList, kDetailItem);
    ConcatPStrings(detail, 256, detail, ' ', text);
  }
  ShowingReport showing;
  if (ShowErrorAlert(line, detail, nullptr, code)) return;
  if (text) ConcatPStrings(line, 256, line, ' ', detail);
  ConcatPStrings(line, 256, line, ' ', '(', number, ')');
  ShowToolboxAlert(line);
}

void Report(int16_t message, int16_t code, const unsigned char* text) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (!s.errorMethodInstalled()) ShowFailure(message, code, text);
  s.setPendingError(code);
}
}  // namespace

void ErrorCodeToText(int16_t code, unsigned char* text) {
  unsigned char prefix[256], number[16];
  GetIndexedString(prefix, kErrorCodeTextList, kGenericCodeItem);
  NumToPString(code, number);
  ConcatPStrings(text, 256, prefix, ' ', number);
}

std::optional<bool> ShowErrorAlert(const unsigned char* message, const unsigned char* detail,
                                   const unsigned char* third, int16_t code) {
  static const unsigned char kEmpty[] = {0};
  unsigned char codeText[256];
  ErrorCodeToText(code, codeText);
  const bool withThird = third && third[0];
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    SetDialogVariableText(c, "Mess0", message ? message : kEmpty);
    SetDialogVariableText(c, "Mess1", detail ? detail : kEmpty);
    SetDialogVariableText(c, "Mess2", codeText);
    SetDialogVariableText(c, "Mess3", withThird ? third : kEmpty);
  };
  return RunSystemDialog(withThird ? "ErrorRuntime" : "ErrorAction", run);
}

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
