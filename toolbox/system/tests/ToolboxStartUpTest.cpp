// The toolbox's start-up and shut-down, run in a child process of the test: the environment's
// toolbox is stopped and started again there, which the other tests of this program must not see.
#include "toolbox/system/ToolboxStartUp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/BlockHeap.h"

namespace {

// The log of the steps, one letter and a space each; comparing it as a whole checks both which
// steps ran and their order.
std::string gSteps;

// Each letter makes a separate plain function, which the hooks' function pointers can take; a
// lambda that captures its letter could not be used there.
template <char... name>
void Step() {
  const char text[] = {name..., ' ', '\0'};
  gSteps += text;
}

// Capitals stand for starting or creating, and the small letter for the matching stop or deletion.
// The w of the text editor's world has no capital, since nothing here creates it.
void InstallRecordingSteps() {
  InstallHook<GraphicsStartServices>({
      .startUpGraphics = Step<'G'>,
      .shutDownGraphics = Step<'g'>,
      .startQuickTime = Step<'Q'>,
      .stopQuickTime = Step<'q'>,
  });
  InstallHook<ViewsStartServices>({
      .createCursor = Step<'C'>,
      .createTip = Step<'T'>,
      .createClipScrap = Step<'S'>,
      .deleteClipScrap = Step<'s'>,
      .deleteTip = Step<'t'>,
      .deleteCursor = Step<'c'>,
      .createMenuTable = Step<'M'>,
      .hookMenuWindowProc = Step<'H'>,
      .unhookMenuWindowProc = Step<'h'>,
      .deleteMenuTable = Step<'m'>,
  });
  InstallHook<TextStartServices>({
      .startRichEdit = Step<'R'>,
      .stopRichEdit = Step<'r'>,
      .releaseTextEditorWorld = Step<'w'>,
      .createSharedTextEditFrame = Step<'F'>,
      .deleteSharedTextEditFrame = Step<'f'>,
  });
}

// Serves for its address, which is compared with the callback the engine reports; a call would
// answer error -7.
void EngineEntry(int16_t, EngineBlock* block) { block->error = -7; }

// In the child: every difference is told on the error output and counted in the exit code.
int gDifferences = 0;
void Expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "not so: %s\n", what);
  ++gDifferences;
}

// Runs in the child and never returns. The recording hooks go in before the first stop, so that
// the shut-down of the toolbox the environment started is logged as well.
void StopAndStartAgain() {
  InstallRecordingSteps();
  StopToolbox();
  // Not a plain mirror of the start: the shared frame F is made last, yet its f comes only after
  // the menu table's m.
  Expect(gSteps == "q w r h m f g s t c ", ("the shut-down's steps, in their order: " + gSteps).c_str());
  Expect(gBlockHeap == nullptr && gDefaultMemoryMgr == nullptr, "no heap and no memory manager after the stop");
  Expect(gVSystem == nullptr && gIntlManagerRoot == nullptr && gCurrentIntlMgr == nullptr,
         "no system object and no international managers after the stop");
  // Emptied before each phase, so that an empty log proves that a repeated call ran no step.
  gSteps.clear();
  StopToolbox();
  Expect(gSteps.empty(), "a second stop does nothing");

  StartToolbox(EngineEntry, kIntlUserDefaultLocale);
  Expect(gSteps == "C T S G M H R Q F ", ("the start-up's steps, in their order: " + gSteps).c_str());
  Expect(gBlockHeap && gDefaultMemoryMgr && gVSystem && gIntlManagerRoot && gCurrentIntlMgr,
         "every object made by the start");
  Expect(VEngine::GetCallBack() == EngineEntry, "the engine's entry kept");
  // The pointer is tested again because Expect only counts a failure and carries on; without this
  // a missing manager would crash the child instead of being reported.
  Expect(gIntlManagerRoot && gIntlManagerRoot->GetKeyboardManager().GetSettings() != nullptr,
         "the keyboard started");
  Expect(gVSystem && gVSystem->GetFontList(true).GetCount() > 0, "the fonts enumerated");
  gSteps.clear();
  StartToolbox(EngineEntry, kIntlUserDefaultLocale);
  Expect(gSteps.empty(), "a second start does nothing");
  StopToolbox();
  Expect(VEngine::GetCallBack() != EngineEntry, "the engine bridge deleted");
  // The count of differences is the exit code, so 0 means that every check held.
  std::exit(gDifferences);
}

// GoogleTest runs suites whose name ends in DeathTest before the others. The threadsafe style
// starts the test program anew for the child, so the environment is set up there again before
// StopAndStartAgain.
TEST(ToolboxStartUpDeathTest, TheToolboxStopsAndStartsInItsOrderAndOnlyOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopAndStartAgain(), ::testing::ExitedWithCode(0), "");
}

// Looks at the parent's globals, which the child's stops and starts cannot reach.
TEST(ToolboxStartUp, TheEnvironmentsToolboxIsStarted) {
  EXPECT_NE(gBlockHeap, nullptr);
  EXPECT_NE(gDefaultMemoryMgr, nullptr);
  EXPECT_NE(gVSystem, nullptr);
  EXPECT_NE(gCurrentIntlMgr, nullptr);
}

}  // namespace
