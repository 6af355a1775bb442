// SegmentsDialogProgram: a program for the test of the segments dialog on the SDL2 screen. It starts
// as the server starts and, in a language process, creates the database "Base" in the current
// folder as an administrator at the desktop does, so that the new data file's save dialog, and from
// its Segments button the segments dialog, show. It tells on stdout "segments opens" before, then "created CODE" and "segments N" with one
// "segment NAME LIMIT" line each, then the same count after the database was closed and opened
// again. A long time without an answer ends it, so that a failed test leaves no program.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "app/shell/ProgramStart.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/DataFileSegments.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerShellHooks.h"
#include "server/shell/StructureOpening.h"
#include "tests/DesktopProgram.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

bool gDone = false;
TbFileSpec gStructure{};

void TellSegments() {
  ProgramLine("segments " + std::to_string(SegmentCount()));
  for (int32_t n = 1; n <= SegmentCount(); ++n) {
    const SegmentInfo* s = Segment(n);
    const std::string name(reinterpret_cast<const char*>(s->spec.name + 1), s->spec.name[0]);
    ProgramLine("segment " + name + " " + std::to_string(s->sizeLimit));
  }
}

void Close() {
  if (gDatabase.dataFileOpen) CloseDatabase();
  if (gDatabase.structureRef > 0) CloseStructure();
}

void CreateWithSegments() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  ProgramLine("segments opens");
  ProgramLine("created " + std::to_string(CreateDatabase(gStructure, true, true)));
  TellSegments();
  Close();
  ProgramLine("opened " + std::to_string(OpenDatabase(gStructure)));
  TellSegments();
  Close();
  gDone = true;
}

int Run() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  InstallServerShellHooks();
  SetAlertsAllowed(true);
  char folder[PATH_MAX];
  // The structure does not exist yet: its specification names it all the same.
  if (!getcwd(folder, sizeof folder) ||
      TbPathToFileSpec((std::string(folder) + "/Base.Q9B").c_str(), &gStructure) != kTbFnfErr) {
    ProgramLine("no folder");
    return 1;
  }
  static const unsigned char kName[] = "\x08" "Segments";
  return RunInLanguageProcessUntilDone(CreateWithSegments, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 segments test", "1", true}, Run);
}
