// FileBrowserProgram: a program for the test of the file dialog on the SDL2 screen. It makes a few
// files in the folder it starts in ("docs" with "inner", two texts and a table), then, in
// a language process, asks for a file to open from "docs/inner" through the system's open dialog, as
// the commands and the shell ask, with the filters Texts and Tables. It tells on stdout "browser at LEFT TOP" (the
// dialog's place on the screen) when it opens and "opened PATH" or "cancelled" after. A long time
// without an answer ends it, so that a failed test leaves no program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/shell/ProgramStart.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "tests/DesktopProgram.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"

namespace {

bool gDone = false;

void RunBrowser() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  const std::string docs = std::filesystem::current_path().string() + "/docs";
  std::filesystem::create_directories(docs + "/inner");
  for (const char* name : {"notes.txt", "report.txt", "table.csv", "inner/deep.txt"}) std::ofstream(docs + "/" + name) << "x";
  std::unique_ptr<VGetFileDialogFilter> settings = OpenSettingsOf({{"Texts", "TXT"}, {"Tables", "CSV"}}, "", nullptr);
  VFolder start((docs + "/inner/").c_str(), kCharSetUtf8);
  settings->SetInitialFolder(&start);
  const TbRect bounds = FileBrowserBounds();
  ProgramLine("browser at " + std::to_string(bounds.left) + " " + std::to_string(bounds.top));
  std::unique_ptr<VFile> file(ShowOpenFileDialog(*settings, nullptr));
  ProgramLine(file ? "opened " + file->GetNativePath() : "cancelled");
  gDone = true;
}

int ShowBrowser() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  SetAlertsAllowed(true);
  static const unsigned char kName[] = "\x07" "Browser";
  return RunInLanguageProcessUntilDone(RunBrowser, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 browser test", "1", false}, ShowBrowser);
}
