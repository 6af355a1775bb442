// The progress dialog of a print job on the headless screen: it is up while the pages print, its
// page miniature fills as the areas go down the page, and its Cancel button, clicked as a user
// clicks, stops the job: the OK variable is 0 and the partial document is removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <set>

#include "forms/printing/PrintProgress.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "language/callback/CallBackState.h"
#include "language/callback/EngineCallBack.h"
#include "platform/porting/TbResources.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "tests/PassesWhile.h"

namespace {

// Runs whole print jobs in spawned processes and inspects them from the test body between passes.
// Each test first stores its people through a process that runs to its end, then stores a "print"
// method, spawns a process for it and keeps passing until that process is gone. Results come back
// through locals captured by reference, so such a process has to end before its test's variables
// go. One test puts a recording hook in the dialog's place; hook and test share the globals beside
// it, which are reset before each job.
class PrintProgressTest : public PrintFixture {};

// Answers an empty rectangle for a variable the form lacks, which is why a caller can check bottom
// against top to learn that the object exists. The rectangle is in the dialog's coordinates and
// needs DialogPointToGlobal before it meets the screen.
ObjectRect ObjectOf(DialogContext* dialog, const char* variable) {
  VFormObject* o = dialog->form->FindFormObjectByVariable(variable);
  return o ? o->GetRecord()->rect : ObjectRect{};
}

TEST_F(PrintProgressTest, TheCancelButtonStopsTheJobAndItsDocumentIsRemoved) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 2000; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(2000, "Oslo")), {}).error, 0);
  // A form method that takes its time, so that the job still runs when the click comes.
  AddCode(kFormMethod, AssembleMethod({"For($i;1;20000)", "End for"}));
  // Declared before the process that fills it, since the body keeps a reference to it.
  Outcome outcome;
  Method("print", {"%PRINT SELECTION%([1];>)", "printed:=OK"}, 2);
  const int16_t printer = Spawn([&outcome](LanguageTask*) {
    bool started = false;
    // A Pascal string: the length byte 5, then five letters. The hex escape ends at the p only
    // because p is no hex digit; a name starting with a to f would be drawn into the escape.
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
    outcome.values["printed"] = Read("printed");
  });
  ASSERT_GT(printer, 0);
  ASSERT_TRUE(Pass([] { return PrintProgressDialog() != nullptr; })) << "the progress dialog opens";
  DialogContext* dialog = PrintProgressDialog();
  ASSERT_NE(dialog->form, nullptr);
  const ObjectRect cancel = ObjectOf(dialog, "b2");
  ASSERT_GT(cancel.bottom, cancel.top) << "the dialog has its Cancel button";
  // The page's miniature fills from its top as the areas of the page print.
  const ObjectRect area = ObjectOf(dialog, "variable1");
  // Two pixels in from the corner lies inside the one-pixel black frame, so this point turns to
  // the fill colour once the fill has passed it.
  const TbPoint top = DialogPointToGlobal(dialog, int16_t(area.top + 2), int16_t(area.left + 2));
  EXPECT_TRUE(Pass([top] { return (DisplayGetScreenPixel(top.h, top.v) & 0xFFFFFF) == 0x3366CC; }))
      << "the miniature fills; its top shows " << std::hex << (DisplayGetScreenPixel(top.h, top.v) & 0xFFFFFF);
  const TbPoint at = DialogPointToGlobal(dialog, int16_t((cancel.top + cancel.bottom) / 2),
                                        int16_t((cancel.left + cancel.right) / 2));
  // Both halves of the click are queued before another pass runs; the dialog takes them during the
  // passes below.
  DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
  DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
  bool ended = false;
  // The assignment inside the condition keeps the last state seen, so the assertion below can tell
  // a job that ended from a wait that ran out.
  RunPassesWhile([&] { return !(ended = !ProcessIsAlive(printer)); });
  ASSERT_TRUE(ended) << "the job ends";
  EXPECT_EQ(outcome.values["printed"], "0") << "a stopped job answers OK 0";
  EXPECT_EQ(PrintProgressDialog(), nullptr) << "the dialog is closed";
  EXPECT_FALSE(std::filesystem::exists(Pdf())) << "the stopped job leaves no document";
  // The check above covers the document's final name; this one covers working files, known by
  // ".partial-" in their names.
  for (const auto& f : std::filesystem::directory_iterator(fOutput.Path()))
    EXPECT_EQ(f.path().filename().string().find(".partial-"), std::string::npos) << f.path();
}

// The miniature is drawn a few rows at a time as the job goes on; whenever it is looked at it shows
// what a whole drawing shows: a black frame, the filled rows on top, white rows below.
TEST_F(PrintProgressTest, TheMiniatureAlwaysShowsAFrameAFilledTopAndAWhiteRest) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 1500; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(1500, "Oslo")), {}).error, 0);
  Method("print", {"%PRINT SELECTION%([1];>)"}, 2);
  const int16_t printer = Spawn([](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
  });
  ASSERT_GT(printer, 0);
  ASSERT_TRUE(Pass([] { return PrintProgressDialog() != nullptr; })) << "the progress dialog opens";
  DialogContext* dialog = PrintProgressDialog();
  const ObjectRect area = ObjectOf(dialog, "variable1");
  const TbPoint corner = DialogPointToGlobal(dialog, area.top, area.left);
  const int width = area.right - area.left, height = area.bottom - area.top;
  // The rows are compared from column 2 to width - 2 against column 1, so a narrower area would
  // leave next to nothing to compare.
  ASSERT_GT(width, 4);
  // Takes row before column, the reverse of the screen call, and masks off the top byte so that
  // only the colour is compared.
  auto at = [corner](int v, int h) { return DisplayGetScreenPixel(int16_t(corner.h + h), int16_t(corner.v + v)) & 0xFFFFFF; };
  std::set<int> filledRows;
  int looks = 0;
  RunPassesWhile([&] {
    // Once the dialog is gone its pixels belong to something else, so the looking stops here.
    if (PrintProgressDialog() != dialog) return false;
    if (at(0, 0) != 0u) return ProcessIsAlive(printer);  // not drawn yet
    ++looks;
    for (int h = 0; h < width; ++h) {
      EXPECT_EQ(at(0, h), 0u) << "top edge at " << h;
      EXPECT_EQ(at(height - 1, h), 0u) << "bottom edge at " << h;
    }
    int filled = 0;
    bool white = false;
    for (int v = 1; v < height - 1; ++v) {
      EXPECT_EQ(at(v, 0), 0u) << "left edge at row " << v;
      EXPECT_EQ(at(v, width - 1), 0u) << "right edge at row " << v;
      // Column 1 gives the row's colour and the remaining inner columns must match it, which
      // catches a row drawn only in part.
      const uint32_t row = at(v, 1);
      for (int h = 2; h < width - 1; ++h) EXPECT_EQ(at(v, h), row) << "row " << v << " is one colour";
      if (row == 0x3366CC) {
        // The white flag stays set once a white row is met: filled, filled, white counts two rows,
        // while filled, white, filled fails at the third.
        EXPECT_FALSE(white) << "a filled row " << v << " below a white one";
        ++filled;
      } else {
        EXPECT_EQ(row, 0xFFFFFFu) << "row " << v;
        white = true;
      }
    }
    filledRows.insert(filled);
    // Stops at the first look with a failure, which would otherwise be reported again on every
    // later pass.
    return !::testing::Test::HasFailure() && ProcessIsAlive(printer);
  });
  EXPECT_FALSE(ProcessIsAlive(printer)) << "the job ends";
  // Guards against an empty success: the checks above run only on looks that found a drawn frame.
  EXPECT_GT(looks, 3);
  EXPECT_GT(filledRows.size(), 2u) << "the fill was seen at several heights";
}

// A plug-in's hook, installed through the call-back, stands for the dialog: it is told of the job's
// opening, of its progress page by page and of its end, and stops it by answering 0.
struct HookCall {
  int16_t code;
  int16_t pagePlusOne;
  bool printRecord;
  int32_t privateLong;
};
std::vector<HookCall> gHookCalls;
// 0 lets the job run to its end, and a positive n stops it at the nth update.
int gStopAtUpdate = 0;        // -1: the hook shows a window and a click in it stops the job
TbWindowPtr gHookWindow = nullptr;

// Reached through its bare address, so it can capture nothing and works through globals. Its
// answer goes back in block->code: left alone the job goes on, set to 0 it stops.
void RecordingPrintHook(PrintHookBlock* block, TbWindowRecord** window, const unsigned char* empty,
                        TbPrintRecord* record, int16_t pagePlusOne, int32_t, uint8_t zero, int32_t alsoZero,
                        int32_t* privateLong) {
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(zero, 0);
  EXPECT_EQ(alsoZero, 0);
  ++*privateLong;
  gHookCalls.push_back({block->code, pagePlusOne, record != nullptr, *privateLong});
  // The present call is already in the list, so the count is at least 1 during an update. A stop
  // value of 0 therefore never matches, and 3 matches exactly at the third update.
  const auto updates = std::count_if(gHookCalls.begin(), gHookCalls.end(),
                                     [](const HookCall& c) { return c.code == kPrintHookUpdate; });
  if (block->code == kPrintHookOpen && gStopAtUpdate < 0) {
    // The test clicks at row 130, column 200, the middle of this window: (100 + 160) / 2 and (100
    // + 300) / 2.
    const TbRect bounds{100, 100, 160, 300};
    gHookWindow = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x04Hook"), true, 0,
                               kTbInFrontOfAll, false, 0);
    *window = gHookWindow;
  } else if (block->code == kPrintHookClose && *window) {
    TbDisposeWindow(*window);
    *window = gHookWindow = nullptr;
  } else if (block->code == kPrintHookWindowEvent && block->event.what == kTbMouseDown) {
    block->code = 0;
  } else if (block->code == kPrintHookUpdate && updates == gStopAtUpdate) {
    block->code = 0;
  }
}

TEST_F(PrintProgressTest, APluginsPrintHookStandsForTheDialogAndMayStopTheJob) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 300; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(300, "Oslo")), {}).error, 0);
  EngineBlock install;
  install.first = 2;
  install.second = reinterpret_cast<intptr_t>(&RecordingPrintHook);
  install.third = TbCurResFile();
  DispatchEngineCallBack(168, &install);
  ASSERT_EQ(install.error, 0);
  AddCode(kFormMethod, AssembleMethod({"For($i;1;20000)", "End for"}));  // the click comes while the job runs
  Method("print", {"%PRINT SELECTION%([1];>)", "printed:=OK"}, 2);
  struct Case {
    int stopAt;
    const char* printed;
  };
  for (const Case c : {Case{0, "1"}, Case{3, "0"}, Case{-1, "0"}}) {
    // The hook counts updates from this list, so calls left from the previous case would shift the
    // stop.
    gHookCalls.clear();
    gStopAtUpdate = c.stopAt;
    Outcome outcome;
    const int16_t printer = Spawn([&outcome](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
      outcome.values["printed"] = Read("printed");
    });
    ASSERT_GT(printer, 0);
    bool ended = false, clicked = false;
    RunPassesWhile([&] {
      EXPECT_EQ(PrintProgressDialog(), nullptr) << "no dialog of its own";
      // Clicks once, and only after the hook has opened its window; an earlier click would have
      // nothing to hit.
      if (gHookWindow && !clicked) {
        clicked = true;
        DisplayInjectMouseDown(DisplayPoint{.v = 130, .h = 200});
        DisplayInjectMouseUp(DisplayPoint{.v = 130, .h = 200});
      }
      if (TheCallBackState().printingForm) {
        EngineBlock another;
        another.first = 2;
        // No function lives at address 1, so the test relies on the refusal: the installed hook
        // has to remain for the rest of this job and for the next case.
        another.second = 1;
        DispatchEngineCallBack(168, &another);
        EXPECT_EQ(another.error, -3) << "no other hook while the job runs";
      }
      return !(ended = !ProcessIsAlive(printer));
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome.values["printed"], c.printed) << "stopped at update " << c.stopAt;
    // Opening, at least one call between, and closing; the look at the last call but one below
    // depends on it.
    ASSERT_GE(gHookCalls.size(), 3u);
    EXPECT_EQ(gHookCalls.front().code, kPrintHookOpen);
    EXPECT_EQ(gHookCalls.back().code, kPrintHookClose);
    EXPECT_TRUE(gHookCalls.front().printRecord);
    int16_t lastPage = 0;
    // Skips the opening and closing calls. Only the click case may have window events among its
    // updates, hence the condition on the code.
    for (size_t i = 1; i + 1 < gHookCalls.size(); ++i) {
      if (c.stopAt >= 0) EXPECT_EQ(gHookCalls[i].code, kPrintHookUpdate);
      EXPECT_GE(gHookCalls[i].pagePlusOne, lastPage) << "pages go on";
      lastPage = gHookCalls[i].pagePlusOne;
    }
    // Stopped at update 3 the list holds the opening, three updates and the closing: 3 + 2 = 5
    // calls.
    if (c.stopAt > 0) EXPECT_EQ(gHookCalls.size(), size_t(c.stopAt) + 2) << "no update after the stop";
    if (c.stopAt == 0) EXPECT_GT(lastPage, 2) << "a whole job of several pages";
    if (c.stopAt < 0) {
      EXPECT_TRUE(clicked);
      EXPECT_EQ(gHookCalls[gHookCalls.size() - 2].code, kPrintHookWindowEvent) << "the click went to the hook";
      EXPECT_EQ(gHookWindow, nullptr) << "the hook closed its window";
    }
    // Each call adds one to the long, so over five calls a first value of 1 ends at 5 + 1 - 1 = 5.
    // Starting from the first recorded value leaves the initial one free.
    EXPECT_EQ(gHookCalls.back().privateLong, int32_t(gHookCalls.size()) + gHookCalls.front().privateLong - 1)
        << "the hook keeps its own long";
    EXPECT_FALSE(TheCallBackState().printingForm);
  }
}

// Two processes print at once: the second waits for the printer while the first's job runs (its
// progress dialog lets the other processes run), and prints once the first has given it back.
TEST_F(PrintProgressTest, ASecondProcessWaitsForThePrinterUntilTheFirstJobEnds) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 600; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(600, "Oslo")), {}).error, 0);
  Method("print", {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:5];>;[1:1];>)", "%PRINT SELECTION%([1];>)"}, 2);
  std::vector<std::string> trail;
  // Builds a process body that notes its name and result only after its print method has returned,
  // so the order of the trail is the order in which the jobs finished.
  auto job = [&trail](const char* who) {
    return [&trail, who](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
      trail.push_back(std::string(who) + (Read("OK") == "1" ? " printed" : " failed"));
    };
  };
  const int16_t first = Spawn(job("first"));
  // The second process starts only once the first owns the printer; without this wait the expected
  // order would not be settled.
  ASSERT_TRUE(Pass([first] { return PrinterOwner() == first; })) << "the first job holds the printer";
  const int16_t second = Spawn(job("second"));
  ASSERT_TRUE(Pass([first, second] { return !ProcessIsAlive(first) && !ProcessIsAlive(second); }, 1000000))
      << "both jobs end";
  // Comparing the whole list checks the order, both results, and that each job reported once.
  EXPECT_EQ(trail, (std::vector<std::string>{"first printed", "second printed"}));
  EXPECT_EQ(PrinterOwner(), 0);
  EXPECT_TRUE(std::filesystem::exists(Pdf()));
}

}  // namespace
