// Keys, clicks and events a method posts to another process, read back from that process's queue;
// the mouse, the cursor from a resource file the method made, the look and the secondary click.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/commands/ResourceCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

namespace {

using document_files::Quoted;

// A second process is kept running for the length of each test, so that posted events land in a
// queue the test can empty without the calling method getting in the way.
class InterfaceEventCommandsTest : public CommandFixture {
 protected:
  // The order counts: the stop variable is cleared before the process starts, so its loop finds 0
  // and goes on. The process number is left in a variable that later methods also see, which lets
  // the tests write <>p in their own lines.
  void SetUp() override {
    CommandFixture::SetUp();
    SetProgramIsServer(false);
    Method("sleeper", {"While (<>stop=0)", "x:=1", "End while"}, 2);
    fSleeper = std::stoi(RunLines({"<>stop:=0", "<>p:=%START PROCESS%(\"sleeper\";0;\"Sleeper\")", "p:=<>p"}, {"p"})
                             .values["p"]);
    ASSERT_GT(fSleeper, 0);
  }
  // The window goes while its owner still lives, then the loop is told to end. Setting the
  // variable does not end the process at once, so turns are passed until it is gone. The cursor
  // and the server setting are put back before the base fixture is torn down.
  void TearDown() override {
    if (fWindow) TbDisposeWindow(fWindow);
    RunLines({"<>stop:=1"}, {});
    const int16_t n = fSleeper;
    Pass([n] { return !ProcessIsAlive(n); });
    CloseLanguageResourceFiles();
    TbInitCursor();
    SetProgramIsServer(true);
    CommandFixture::TearDown();
  }
  // The events waiting in the sleeper's queue, taken out.
  std::vector<TbEventRecord> Taken() {
    // Each event is removed as it is read, so a second call sees only what came since. The record
    // is copied before Release, after which the event may no longer exist.
    std::vector<TbEventRecord> events;
    while (VQ9Event* e = GetProcessEvent(fSleeper, kTbEveryEvent, true)) {
      events.push_back(e->GetRecord());
      e->Release();
    }
    return events;
  }
  TbWindowPtr SleepersWindow(TbRect bounds) {
    // The title carries its length, 6, in its first byte. The window is remembered in fWindow for
    // TearDown, which disposes one window per test.
    fWindow = TbNewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x06Target"), true, 0,
                          kTbInFrontOfAll, false, 0);
    // Clicks are matched against the window's owner, so the window has to be given to the sleeper.
    SetWindowProcess(fWindow, fSleeper);
    return fWindow;
  }
  std::string P() { return std::to_string(fSleeper); }

  int16_t fSleeper = 0;
  TbWindowPtr fWindow = nullptr;
};

// A negative key code is sent as a message with the code in the second byte and 16 in the lowest:
// 112 * 256 + 16 = 28688. For a key event only the low byte of the message survives, 4673 being 18
// * 256 + 65 and arriving as 65, while the mouse event keeps its 5. The negative coordinate -3
// passes unchanged.
TEST_F(InterfaceEventCommandsTest, KeysAndEventsReachTheProcessAsGiven) {
  Outcome o = RunLines({"%POST KEY%(65;512;<>p)", "%POST KEY%(-112;0;<>p)", "%POST EVENT%(3;4673;77;30;40;256;<>p)",
                        "%POST EVENT%(1;5;99;-3;8;0;<>p)", "%POST KEY%(66;0;9999)", "went:=1"},
                       {"went"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["went"], "1") << "a process out of range takes nothing and stops nothing";
  const std::vector<TbEventRecord> events = Taken();
  struct Expected {
    int16_t what;
    uint32_t message;
    int16_t h, v;
    uint16_t modifiers;
  } const kExpected[] = {
      {kTbKeyDown, 65, 0, 0, 512},
      {kTbKeyDown, 112u << 8 | 16, 0, 0, 0},
      {kTbKeyDown, 0x41, 30, 40, 256},
      {kTbMouseDown, 5, -3, 8, 0},
  };
  // Asserted before the loop, which indexes both arrays with the same counter.
  ASSERT_EQ(events.size(), std::size(kExpected));
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].what, kExpected[i].what) << i;
    EXPECT_EQ(+events[i].message, kExpected[i].message) << i;
    EXPECT_EQ(events[i].where.h, kExpected[i].h) << i;
    EXPECT_EQ(events[i].where.v, kExpected[i].v) << i;
    EXPECT_EQ(events[i].modifiers, kExpected[i].modifiers) << i;
  }
  EXPECT_EQ(+events[2].when, 77u);
}

TEST_F(InterfaceEventCommandsTest, AKeyWithoutAProcessGoesToTheProcessInModalWorkWhileItIsInFront) {
  // The sleeper owns no window at all: only its being in front can make it the key's target.
  {
    // The scope puts the sleeper in front for as long as the block lasts, and the key posted
    // without a process number must find it there.
    FrontmostProcessScope inFront(fSleeper);
    EXPECT_EQ(RunLines({"%POST KEY%(65)"}, {}).error, 0);
    const std::vector<TbEventRecord> events = Taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, kTbKeyDown);
    EXPECT_EQ(+events[0].message, 65u);
    {
      // Scopes nest: the inner one puts process 1 in front, and its end brings back the sleeper
      // rather than nobody.
      FrontmostProcessScope nested(1);
      EXPECT_EQ(FrontmostProcessNumber(), 1);
    }
    EXPECT_EQ(FrontmostProcessNumber(), fSleeper) << "the previous process in front comes back";
  }
  EXPECT_EQ(FrontmostProcessNumber(), 0);
  EXPECT_EQ(RunLines({"%POST KEY%(66)"}, {}).error, 0);
  EXPECT_TRUE(Taken().empty()) << "with nobody in front the key goes to the window's or the caller's process";
}

// Points and rectangles name the vertical coordinate first, while the command takes the horizontal
// one first: the window spans 100 to 300 down and 200 to 500 across, and the click at 250;150 is
// the point {150, 250}.
TEST_F(InterfaceEventCommandsTest, AClickGoesOnlyToTheOwnerOfTheWindowUnderIt) {
  TbWindowPtr window = SleepersWindow(TbRect{100, 200, 300, 500});
  TbRect content;
  TbGetWindowContentRect(window, &content);
  TbWindowPtr under = nullptr;
  TbFindWindow(TbPoint{150, 250}, &under);
  // These two checks make sure that a click later refused was refused by the command, and not
  // because the window was missing or had no owner.
  ASSERT_EQ(under, window);
  ASSERT_EQ(GetWindowOwner(window), fSleeper);
  struct Case {
    std::string call;
    int posted;  // clicks the sleeper receives
    int16_t h, v;
  } const kCases[] = {
      {"%POST CLICK%(250;150;*)", 1, 250, 150},
      {"%POST CLICK%(250;150;" + P() + ";*)", 1, 250, 150},
      {"%POST CLICK%(10;20;" + P() + ")", 1, int16_t(content.left + 10), int16_t(content.top + 20)},
      {"%POST CLICK%(900;700;*)", 0, 0, 0},
      {"%POST CLICK%(250;150;1;*)", 0, 0, 0},
      {"%POST CLICK%(5000;20;" + P() + ")", 0, 0, 0},
  };
  for (const Case& c : kCases) {
    Outcome o = RunLines({c.call}, {});
    EXPECT_EQ(o.error, 0) << c.call;
    const std::vector<TbEventRecord> events = Taken();
    ASSERT_EQ(int(events.size()), c.posted) << c.call;
    if (c.posted == 0) continue;
    EXPECT_EQ(events[0].what, kTbMouseDown) << c.call;
    EXPECT_EQ(events[0].where.h, c.h) << c.call;
    EXPECT_EQ(events[0].where.v, c.v) << c.call;
  }
}

TEST_F(InterfaceEventCommandsTest, TheMouseItsButtonsAndTheSecondaryClick) {
  // The point is given vertical first, so h reads 321 and v reads 123.
  DisplayMoveMouse(DisplayPoint{123, 321});
  Outcome o = RunLines({"%GET MOUSE%(h;v;b;*)", "secondary:=%SECONDARY CLICK%", "menu:=%SECONDARY CLICK FOR MENU%"},
                       {"h", "v", "b", "secondary", "menu"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["h"], "321");
  EXPECT_EQ(o.values["v"], "123");
  EXPECT_EQ(o.values["b"], "0");
  EXPECT_EQ(o.values["secondary"], "false");
  EXPECT_EQ(o.values["menu"], "false");
  DisplayInjectMouseDown(DisplayPoint{123, 321});
  Outcome down = RunLines({"%GET MOUSE%(h;v;b;*)"}, {"b"});
  EXPECT_EQ(down.values["b"], "1") << "the primary button";
  // The press just injected is still held. Without clearing it the right button would be added to
  // it and read 3 instead of 2.
  DisplayClearInput();
  // The desktop's right button, then both (SDL's events as its X11 driver sends them).
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_RIGHT;
  DisplaySdlTakeInput(nullptr, press);
  EXPECT_EQ(RunLines({"%GET MOUSE%(h;v;b)"}, {"b"}).values["b"], "2") << "the secondary button alone";
  // The right button was never released, so pressing the left one adds 1 to its 2.
  press.button.button = SDL_BUTTON_LEFT;
  DisplaySdlTakeInput(nullptr, press);
  EXPECT_EQ(RunLines({"%GET MOUSE%(h;v;b)"}, {"b"}).values["b"], "3") << "both";
  DisplayClearInput();
}

TEST_F(InterfaceEventCommandsTest, TheCursorComesFromTheResourceChainAndTheLookIsTheStoredOne) {
  // The 34 words are 16 of image, 16 of mask and the two of the hot spot, vertical first. Word i
  // is i * 257, whose two bytes are equal (34 * 257 is 34 and 34), so it reads the same in either
  // byte order, and each value tells which word it came from.
  std::vector<std::string> lines = {"r:=%CREATE RESOURCE FILE%(" + Quoted(fFolder / "cursors.rsr") + ")",
                                    "%DECLARE BLOB%(b)", "For($i;1;34)", "%INTEGER TO BLOB%($i*257;b;1;*)",
                                    "End for", "%SET RESOURCE%(\"CURS\";300;b)"};
  const std::string file = RunLines(lines, {"r"}).values["r"];
  // The file heads the chain, as the files a program opens do.
  const int16_t saved = TbCurResFile();
  TbUseResFile(int16_t(std::stoi(file)));
  RunLines({"%SET CURSOR%(300)"}, {});
  ASSERT_NE(TbGetCurrentCursor(), nullptr);
  // A copy rather than the pointer, so that the later comparison is with the cursor as it was
  // before the next command.
  const TbCursor shown = *TbGetCurrentCursor();
  EXPECT_EQ(shown.data[0], 257) << "the resource's first word";
  EXPECT_EQ(shown.mask[15], 32 * 257);
  EXPECT_EQ(shown.hotSpot.v, 33 * 257);
  EXPECT_EQ(shown.hotSpot.h, 34 * 257);
  RunLines({"%SET CURSOR%(301)"}, {});
  EXPECT_EQ(std::memcmp(TbGetCurrentCursor(), &shown, sizeof shown), 0) << "a missing resource changes nothing";
  RunLines({"%SET CURSOR%"}, {});
  EXPECT_EQ(std::memcmp(TbGetCurrentCursor(), TbArrowCursor(), sizeof(TbCursor)), 0) << "the arrow";
  TbUseResFile(saved);
  Outcome look = RunLines({"look:=%INTERFACE LOOK%"}, {"look"});
  const int16_t stored = GetLookHandlerKind(nullptr);
  // A stored kind above 0 is reported one lower, so 3 gives 2 and 1 gives 0, while 0 and negative
  // kinds are reported as they are.
  EXPECT_EQ(look.values["look"], std::to_string(stored > 0 ? stored - 1 : stored));
}

}  // namespace
