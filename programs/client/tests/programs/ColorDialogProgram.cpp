// ColorDialogProgram: a program for the test of the colour dialog on the SDL2 screen. In a language
// process it asks twice for a colour through the system's call, starting from black, as the quick
// report's border dialog asks. It tells on stdout "dialog at LEFT TOP" (the dialog's place on the
// screen) before each, and "chosen RRGGBB" or "unchanged RRGGBB" after. A long time without an
// answer ends it, so that a failed test leaves no program.
#include <cstdio>
#include <string>

#include "app/shell/ProgramStart.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "tests/DesktopProgram.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ColorChooserDialog.h"
#include "toolbox/system/VSystem.h"

namespace {

bool gDone = false;

void AskTwice() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  for (int i = 0; i < 2; ++i) {
    uint32_t colour = 0;
    const TbRect bounds = ColorChooserBounds();
    ProgramLine("dialog at " + std::to_string(bounds.left) + " " + std::to_string(bounds.top));
    const bool chosen = gVSystem && gVSystem->ChooseColor(colour);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    ProgramLine(std::string(chosen ? "chosen " : "unchanged ") + hex);
  }
  gDone = true;
}

int ShowDialogs() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  SetAlertsAllowed(true);
  static const unsigned char kName[] = "\x06" "Colour";
  return RunInLanguageProcessUntilDone(AskTwice, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 colour test", "1", false}, ShowDialogs);
}
