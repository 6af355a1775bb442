// A drag of design objects over a window that is not a toolbox window but a design window with a drop
// record: the locator stands a frame in for it, the window's procedure answers the element under the
// mouse and draws the feedback as the mouse moves, enters and leaves its elements, and the drop lands
// in the record's drop fields with the source's description. Drags of another kind, a window whose
// record refuses drops and a drag without a current process find no target.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/views/DesignWindowDrops.h"
#include "toolbox/views/DropFrameLocatorQ9.h"
#include "toolbox/views/FrameQ9.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/tests/ScriptedInput.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The design window's elements: bands of 100 pixels across its content, numbered from 1; the last
// 100 pixels hold none.
struct Calls {
  std::vector<std::string> log;
};
Calls* gCalls = nullptr;
DesignWindowDropRecord* gRecord = nullptr;

int32_t BandProc(DesignWindowDropRecord* record, int16_t message) {
  if (message == kDesignMsgElementAt) {
    record->element = record->point.h < 300 ? record->point.h / 100 + 1 : 0;
    return record->element;
  }
  gCalls->log.push_back(std::to_string(record->mode) + ":" + std::to_string(record->element));
  const int16_t left = int16_t((record->element - 1) * 100);
  record->feedback = record->element > 0 ? TbRect{0, left, 100, int16_t(left + 100)} : TbRect{};
  return 0;
}

DesignWindowDropRecord* RecordOf(HWND window) {
  return gRecord && gRecord->window && TbGetWindowHWND(gRecord->window) == window ? gRecord : nullptr;
}

class DesignWindowDrop : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    gCalls = &calls;
    gRecord = &record;
    InstallHook<DesignWindowDropServices>(DesignWindowDropServices{.recordOf = RecordOf});
    static const unsigned char kTitle[] =
        "\x06"
        "Design";
    const TbRect bounds{100, 400, 200, 800};
    record.window = TbNewCWindow(nullptr, &bounds, kTitle, true, 0, kTbInFrontOfAll, false, 0);
    record.procedure = BandProc;
    record.allowsDrops = true;
    source = Shown(20, 100, 200, 200);
    SetCurrentProcessForContext(1);
  }
  void TearDown() override {
    SetCurrentProcessForContext(0);
    InstallHook<DesignWindowDropServices>(DesignWindowDropServices{});
    gCalls = nullptr;
    gRecord = nullptr;
    delete source;
    WindowScreen::TearDown();
  }
  // The design window's content point on the screen.
  DisplayPoint On(int16_t h, int16_t v) const {
    TbPoint p{v, h};
    TbPort* saved = TbGetPort();
    TbSetPort(&record.window->port);
    TbLocalToGlobal(&p);
    TbSetPort(saved);
    return DisplayPoint{.v = p.v, .h = p.h};
  }
  // A drag of that kind from the source window through the points, released at the last.
  void DragThrough(uint32_t kind, std::deque<DisplayPoint> path) {
    int32_t sx = 0, sy = 0;
    source->GetScreenPosition(&sx, &sy);
    {
      VDragDropDragger dragger(source, VClic(20, 20, 0, false, false, false, false, false, 1, 0), kind);
      VDragDropProperties offered;
      offered.SetKinds(kind);
      offered.AddType(true, false, kObjectFlavour);
      dragger.SetProperties(offered);
      dragger.SetSourceObject("explo_lh_file", 3);
      dragger.SetDropLocator(new DropFrameLocatorQ9);
      const DisplayPoint start{.v = int16_t(sy + 20), .h = int16_t(sx + 20)};
      DisplayMoveMouse(start);
      DisplayInjectMouseDown(start);
      std::vector<std::function<void()>> steps;
      for (const DisplayPoint& p : path) steps.push_back([p] { DisplayMoveMouse(p); });
      steps.push_back([] { DisplayInjectMouseUp(DisplayGetMouse()); });
      ScriptedInput input(steps);
      dragger.Track();
      hostWindowsDuring = VWindow::FromMacWindow(record.window) != nullptr;
    }
    hostWindowsAfter = VWindow::FromMacWindow(record.window) != nullptr;
  }

  Calls calls;
  DesignWindowDropRecord record;
  VWindow* source = nullptr;
  bool hostWindowsDuring = false;
  bool hostWindowsAfter = true;
};

TEST_F(DesignWindowDrop, TheWindowsProcedureFollowsTheElementsAndTakesTheDrop) {
  // Into band 1, along it, into band 2 and along it, released there.
  DragThrough(kDragKindDesignObjects, {On(50, 50), On(60, 52), On(150, 50), On(160, 55)});
  EXPECT_EQ(calls.log, (std::vector<std::string>{"0:1", "1:1", "2:1", "0:2", "1:2", "2:2"}))
      << "entering finds the element, moves inside its band keep it, leaving ends the feedback";
  const DesignWindowDropRecord::Drop& drop = record.drop;
  EXPECT_TRUE(drop.pending);
  EXPECT_EQ(drop.keptElement, 2);
  EXPECT_EQ(drop.element, 2);
  EXPECT_EQ(drop.windowPoint.h, 160);
  EXPECT_EQ(drop.windowPoint.v, 55);
  EXPECT_EQ(drop.screenPoint.h, On(160, 55).h);
  EXPECT_EQ(drop.screenPoint.v, On(160, 55).v);
  EXPECT_EQ(drop.sourceObject, "explo_lh_file");
  EXPECT_EQ(drop.sourceElement, 3);
  EXPECT_EQ(drop.sourceProcess, 1);
  ASSERT_FALSE(drop.sourceProperties.empty());
  EXPECT_TRUE(VDragDropProperties(drop.sourceProperties.data()).Offers(kObjectFlavour));
  EXPECT_TRUE(hostWindowsDuring) << "a toolbox window held the frame while the drag lasted";
  EXPECT_FALSE(hostWindowsAfter) << "the window made to hold the frame went with the drag";
}

TEST_F(DesignWindowDrop, NoTargetIsFoundWhereTheWindowOrTheDragSaysNo) {
  struct Case {
    const char* what;
    uint32_t kind;
    bool allows;
    int16_t process;
    int16_t h;
  };
  const Case kCases[] = {
      {"a drag of the method editor's text", kDragKindEditorText, true, 1, 50},
      {"a window that takes no drops now", kDragKindDesignObjects, false, 1, 50},
      {"no language process current", kDragKindDesignObjects, true, 0, 50},
      {"no element under the mouse", kDragKindDesignObjects, true, 1, 350},
  };
  for (const Case& c : kCases) {
    calls.log.clear();
    record.drop = DesignWindowDropRecord::Drop();
    record.allowsDrops = c.allows;
    SetCurrentProcessForContext(c.process);
    DragThrough(c.kind, {On(c.h, 50), On(int16_t(c.h + 5), 52)});
    EXPECT_TRUE(calls.log.empty()) << c.what;
    EXPECT_FALSE(record.drop.pending) << c.what;
  }
}

}  // namespace
