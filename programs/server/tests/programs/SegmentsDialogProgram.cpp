// SegmentsDialogProgram: a program for the test of the segments dialog on the SDL2 screen. It starts
// as the server starts and, in a language process, creates the database "Base" in the current
// folder as an administrator at the desktop does, so that the segments dialog follows the new data
// file. It tells on stdout "segments opens" before, then "created CODE" and "segments N" with one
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
#include "platform/porting/TbTime.h"
#include "server/engine/DataFileSegments.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/ServerShellHooks.h"
#include "server/shell/StructureOpening.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr uint32_t kGiveUpTicks = 60 * 60;
constexpr uint32_t kSlice = 4;
constexpr uint32_t kStack = 512 * 1024;

bool gDone = false;
TbFileSpec gStructure{};

void Line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

void TellSegments() {
  Line("segments " + std::to_string(SegmentCount()));
  for (int32_t n = 1; n <= SegmentCount(); ++n) {
    const SegmentInfo* s = Segment(n);
    Line("segment " + std::string(reinterpret_cast<const char*>(s->spec.name + 1), s->spec.name[0]) + " " +
         std::to_string(s->sizeLimit));
  }
}

void Close() {
  if (gDatabase.dataFileOpen) CloseDatabase();
  if (gDatabase.structureRef > 0) CloseStructure();
}

void CreateWithSegments() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  Line("segments opens");
  Line("created " + std::to_string(CreateDatabase(gStructure, true, true)));
  TellSegments();
  Close();
  Line("opened " + std::to_string(OpenDatabase(gStructure)));
  TellSegments();
  Close();
  gDone = true;
}

int Run() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    Line("headless");
    return 1;
  }
  InstallServerShellHooks();
  SetAlertsAllowed(true);
  char folder[PATH_MAX];
  // The structure does not exist yet: its specification names it all the same.
  if (!getcwd(folder, sizeof folder) ||
      TbPathToFileSpec((std::string(folder) + "/Base.Q9B").c_str(), &gStructure) != kTbFnfErr) {
    Line("no folder");
    return 1;
  }
  InitSchedulerSettings();
  static const unsigned char kName[] = "\x08" "Segments";
  if (NewLanguageProcess(CreateWithSegments, kSlice, kStack, kName) <= 0) {
    Line("no process");
    return 1;
  }
  const uint32_t start = TbTickCount();
  while (!gDone && !ApplicationQuitRequested() && TbTickCount() - start < kGiveUpTicks) RunSchedulerPass(true);
  return gDone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return RunProgram(argc, argv, ProgramIdentity{"Q9 segments test", "1", true}, Run);
}
