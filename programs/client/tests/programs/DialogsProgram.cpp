// DialogsProgram: a program for the test of the system's dialogs on the SDL2 screen. It starts as
// the client starts and, in a language process, shows the attention alert, the request (offering
// "Ann") and the error report with a third text, one after the other, each answered from the
// keyboard. It tells on stdout, one line each, "X opens" before each dialog and its answer after it:
// "alert answered", "request accepted TEXT" or "request cancelled TEXT", "error continued" or
// "error aborted". With Q9_DIALOGS_SET=lists it shows instead the three-message alert of the access
// texts ("three opens", "three answered") and an XSLT report with its place ("xslt opens",
// "xslt answered"), then the confirmation in the Platinum look ("platinum opens", "platinum
// accepted" or "platinum declined"). A long time without an answer ends it, so that a failed test leaves no program.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/shell/ProgramStart.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "tests/DesktopProgram.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/looks/VIStruct.h"

namespace {

bool gDone = false;

const unsigned char* P(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

void RunListDialogs() {
  constexpr int16_t kAccessTexts = 56;
  ProgramLine("three opens");
  ShowAttentionAlert3(kAccessTexts, 5, 0, 6);
  ProgramLine("three answered");
  CurrentLanguageTask()->interfaceFlag = 1;  // as a process that talks to the user
  ProgramLine("xslt opens");
  ReportXSLTError("the element is not closed", 12, 3);
  ProgramLine("xslt answered");
  if (gLookManager) {  // as a database whose look setting is Platinum
    gLookManager->databaseLook = kLookPlatinum;
    gLookManager->SetCurrentLook(kLookPlatinum);
  }
  ProgramLine("platinum opens");
  const bool confirmed = ShowConfirmDialog(nullptr, P("\x0C" "In Platinum?"));
  ProgramLine(confirmed ? "platinum accepted" : "platinum declined");
  gDone = true;
}

void RunDialogs() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  const char* set = std::getenv("Q9_DIALOGS_SET");
  if (set && std::string(set) == "lists") {
    RunListDialogs();
    return;
  }
  ProgramLine("alert opens");
  ShowAttentionAlert(P("\x05Hello"));
  ProgramLine("alert answered");
  unsigned char text[256] = "\x03" "Ann";
  ProgramLine("request opens");
  const bool accepted = ShowRequestDialog(P("\x0A" "Your name?"), text, nullptr, nullptr);
  ProgramLine(std::string(accepted ? "request accepted " : "request cancelled ") +
              std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  ProgramLine("error opens");
  const std::optional<bool> answer = ShowErrorAlert(P("\x04" "Full"), P("\x02" "at"), P("\x06" "Line 3"), -43);
  ProgramLine(!answer ? "error not shown" : *answer ? "error continued" : "error aborted");
  gDone = true;
}

int ShowDialogs() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  SetAlertsAllowed(true);
  static const unsigned char kName[] = "\x07" "Dialogs";
  return RunInLanguageProcessUntilDone(RunDialogs, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 dialogs test", "1", false}, ShowDialogs);
}
