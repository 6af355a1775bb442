// The plug-in panel driven with area events as a form hands them, on the headless screen: its
// place from the call data, the painter it lends, the messages it keeps or passes on, its answers
// in the event record, and the window it made going with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "tests/TempFolder.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/VPlugIn.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

const unsigned char kName[] = "\x04" "area";

// A frame that keeps what reaches it.
class Logger : public VFrame {
 public:
  Logger(VFrame* parent, const VShape* shape, std::vector<std::string>* log) : VFrame(parent, shape), fLog(log) {}
  bool MouseDown(VClic& clic) override {
    fLog->push_back("down " + std::to_string(clic.GetX()) + "," + std::to_string(clic.GetY()));
    return true;
  }
  void MouseMoved(VClic&, bool entered) override { fLog->push_back(entered ? "enter" : "move"); }
  void MouseLeft() override { fLog->push_back("left"); }
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code >= 1 && code <= 7) {
      fLog->push_back("command " + std::to_string(code));
      return 1;
    }
    return VFrame::SendMessage(sender, code, parameter);
  }
  bool CanLoseFocus() override { return canLoseFocus; }
  bool canLoseFocus = true;

 private:
  std::vector<std::string>* fLog;
};

// A panel that keeps its own commands and may refuse to close.
class Panel : public VPlugIn {
 public:
  using VPlugIn::VPlugIn;
  bool HandleCommand(VFrame*, int32_t code, intptr_t) override {
    commands.push_back(code);
    return true;
  }
  bool CanCloseArea(bool mayRefuse) override { return !(refuse && mayRefuse); }
  void CloseArea() override { closed = true; }
  bool refuse = false;
  bool closed = false;
  std::vector<int32_t> commands;
};

class PlugInPanel : public WindowScreen {
 protected:
  // Call data of an area at (20, 30) of 100 by 60 with its event.
  AreaCallData Data(int16_t what, uint32_t when = 0) {
    event = TbEventRecord{};
    event.what = what;
    event.when = when;
    data.event = &event;
    data.rectangle = rect;
    data.name = kName;
    data.panelSlot = &slot;
    return data;
  }
  uint32_t Send(VPlugIn& panel, int16_t what, uint32_t message = 0, uint32_t when = 0, int16_t v = 0, int16_t h = 0) {
    AreaCallData d = Data(what, when);
    event.message = message;
    event.where = TbPoint{v, h};
    panel.HandleAreaEvent(d);
    return event.message;
  }

  // A panel of area 4 made in a shown window, the way a form makes it at the init event.
  template <typename Kind = VPlugIn>
  Kind* PanelInWindow() {
    window = Shown(100, 100, 300, 200);
    TbSetPort(&window->GetMacWindow()->port);
    AreaCallData d = Data(kAreaInitEvent, 4);
    auto* panel = new Kind(nullptr, kName, &d);
    panel->HandleAreaEvent(d);
    return panel;
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }

  VWindow* window = nullptr;
  int16_t rect[4] = {30, 20, 90, 120};  // top, left, bottom, right
  TbEventRecord event{};
  AreaCallData data;
  VPlugIn* slot = nullptr;
};

TEST_F(PlugInPanel, APanelWithoutCallDataIsTwoHundredSquareWithNoWindow) {
  VPlugIn panel(nullptr, kName, nullptr);
  EXPECT_EQ(panel.GetFrameKind(), VPlugIn::kFrameKind);
  EXPECT_EQ(panel.GetWidth(), 200);
  EXPECT_EQ(panel.GetHeight(), 200);
  EXPECT_EQ(panel.GetWindowX(), 0);
  EXPECT_EQ(panel.GetAreaPage(), -1);
  EXPECT_EQ(panel.GetWindowFrame(), nullptr);
  EXPECT_FALSE(panel.IsInActiveWindow());
  VPainter* painter = panel.GetPainter();
  ASSERT_NE(painter, nullptr) << "an offscreen painter";
  EXPECT_EQ(panel.GetPainter(), nullptr) << "a lent painter is not lent twice";
  panel.ReleasePainter();
  EXPECT_EQ(panel.GetPainter(), painter) << "kept between drawings";
  panel.ReleasePainter();
}

// The area's reference comes from the init event's time field; without one the panel is a pixel taller.
TEST_F(PlugInPanel, ThePanelJoinsTheWindowOfTheCurrentPortOverTheArea) {
  window = Shown(100, 100, 300, 200);
  struct Case {
    uint32_t when;
    int16_t areaRef, height;
  };
  const Case kCases[] = {{0xFFFFFFFFu, 0, 61}, {0, 0, 61}, {0x00010007u, 7, 60}};
  for (const Case& c : kCases) {
    TbSetPort(&window->GetMacWindow()->port);
    AreaCallData d = Data(kAreaInitEvent, c.when);
    event.where.h = 2;
    auto* panel = new VPlugIn(nullptr, kName, &d);
    EXPECT_EQ(slot, panel) << "stored in the call data's slot";
    EXPECT_EQ(panel->GetParent(), window);
    EXPECT_EQ(panel->GetHostWindow(), window);
    EXPECT_FALSE(panel->OwnsHostWindow());
    EXPECT_EQ(panel->GetAreaRef(), c.areaRef) << c.when;
    EXPECT_EQ(panel->GetAreaPage(), c.areaRef == 0 ? -1 : 2) << c.when;
    EXPECT_EQ(panel->GetWindowX(), 20);
    EXPECT_EQ(panel->GetWindowY(), 30);
    EXPECT_EQ(panel->GetWidth(), 100);
    EXPECT_EQ(panel->GetHeight(), c.height) << c.when;
    delete panel;
    EXPECT_EQ(window->CountChildren(), 0) << "it leaves the window";
  }
}

TEST_F(PlugInPanel, APanelOverAWindowWithoutFramesMakesTheWindowAndTakesItAlong) {
  TbRect bounds{100, 100, 300, 400};
  TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, kName, true, 0, kTbInFrontOfAll, false, 0);
  TbSetPort(&mac->port);
  AreaCallData d = Data(kAreaInitEvent, 3);
  auto* panel = new VPlugIn(nullptr, kName, &d);
  ASSERT_NE(panel->GetHostWindow(), nullptr);
  EXPECT_TRUE(panel->OwnsHostWindow());
  EXPECT_EQ(VWindow::FromMacWindow(mac), panel->GetHostWindow());
  delete panel;
  EXPECT_EQ(VWindow::FromMacWindow(mac), nullptr) << "the window it made went with the last panel";
  TbDisposeWindow(mac);
}

// The page notice shows the panel on its own page only; a notice of no page (0, what a hidden area
// hears) hides it, even the panel of an area shown on every page (page 0), which any page shows again.
TEST_F(PlugInPanel, ThePageNoticeShowsThePanelOnItsPageAndNoPageHidesIt) {
  window = Shown(100, 100, 300, 200);
  struct Case {
    const char* what;
    int16_t areaPage;
    uint32_t areaRef;
    std::vector<uint32_t> pagesTold;
    bool visible;
  };
  const Case kCases[] = {
      {"its page", 2, 4, {1, 2}, true},
      {"another page", 2, 4, {2, 1}, false},
      {"hidden on its page", 2, 4, {2, 0}, false},
      {"shown again", 2, 4, {0, 2}, true},
      {"every page: any page", 0, 4, {1, 3}, true},
      {"every page: hidden", 0, 4, {1, 0}, false},
      {"every page: hidden, then a page change", 0, 4, {0, 0}, false},
      {"every page: shown again", 0, 4, {0, 2}, true},
      {"no area: left alone", 2, 0xFFFFFFFFu, {1, 0}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TbSetPort(&window->GetMacWindow()->port);
    AreaCallData d = Data(kAreaInitEvent, c.areaRef);
    event.where.h = c.areaPage;
    VPlugIn panel(nullptr, kName, &d);
    ASSERT_TRUE(panel.IsVisible());
    for (uint32_t page : c.pagesTold) Send(panel, kAreaPageShown, 0, page);
    EXPECT_EQ(panel.IsVisible(), c.visible);
  }
}

TEST_F(PlugInPanel, CommandsOneToSevenGoToTheFocusHolderOthersToThePanel) {
  std::vector<std::string> log;
  Panel panel(nullptr, kName, nullptr);
  const VRect place(0, 0, 50, 50);
  auto* holder = new Logger(&panel, &place, &log);
  panel.GetFocusMgr()->HandleMessage(holder, kMsgTakeFocus, 0);
  panel.SendMessage(holder, 3, 0);
  panel.SendMessage(holder, 40, 0);
  EXPECT_EQ(log, std::vector<std::string>{"command 3"});
  EXPECT_EQ(panel.commands, std::vector<int32_t>{40});
  EXPECT_EQ(panel.SendMessage(holder, -5000, 0), 0) << "an unknown message is dropped";
}

TEST_F(PlugInPanel, TheAnswersInTheEventRecord) {
  auto* panel = PanelInWindow<Panel>();
  struct Case {
    int16_t what;
    uint32_t message, when, answer;
  };
  const Case kCases[] = {
      {7, 55, 0, kAreaAnswerNotHandled},  {19, 55, 0, kAreaAnswerNotHandled}, {45, 55, 0, kAreaAnswerNotHandled},
      {84, 55, 0, kAreaAnswerNotHandled}, {kAreaUpdateEvent, 55, 1, kAreaAnswerNotHandled},
      {kAreaDragNothing, 55, 0, 55},      {kAreaActiveQuery, 55, 0, kAreaAnswerActive},
      {kAreaKeyDownEvent, 'x', 0, kAreaAnswerNotHandled},
  };
  for (const Case& c : kCases) EXPECT_EQ(Send(*panel, c.what, c.message, c.when), c.answer) << "event " << c.what;
  EXPECT_EQ(Send(*panel, kAreaQuery, 9), 9u);
  EXPECT_EQ(event.modifiers, 0) << "the base panel answers no query";
  panel->refuse = true;
  EXPECT_EQ(Send(*panel, kAreaCloseEvent, 0), kAreaAnswerRefuseClose);
  EXPECT_FALSE(panel->closed);
  EXPECT_EQ(Send(*panel, kAreaCloseEvent, kAreaAnswerForcedClose), kAreaAnswerForcedClose);
  EXPECT_TRUE(panel->closed) << "a forced close closes even a panel that refuses";
  delete panel;
}

// A press reaches the frame under it in its own coordinates and is taken (301); a holder that
// will not lose the focus keeps a press outside it from reaching anything.
// The panel's shortcuts come from an 'XKEY' resource: an enabled command's key sends it, a disabled
// command's key is taken all the same, and a key no shortcut has goes back to the engine.
TEST_F(PlugInPanel, ShortcutsSendTheirEnabledCommandsAndTakeTheirKeys) {
  TempFolder folder;
  const std::string where = folder / "keys";
  VStr<255> text;
  text.FromCString(where.c_str(), kCharSetMac);
  VFile file(text, 0, 0, 0);
  VMacResFile resources(file, true);
  ASSERT_TRUE(resources.IsOpen());
  uint8_t keys[14] = {};
  const int16_t count = 2;
  const int32_t commands[2] = {40, 41};
  std::memcpy(keys, &count, 2);
  std::memcpy(keys + 2, &commands[0], 4);
  keys[6] = 'K';
  std::memcpy(keys + 8, &commands[1], 4);
  keys[12] = 'J';
  ASSERT_EQ(resources.AddResourceData(TbFourCC("XKEY"), 1000, nullptr, keys, sizeof keys), 1000);
  auto* panel = PanelInWindow<Panel>();
  panel->LoadShortcuts(resources, 1000);
  VStr<255> name;
  ASSERT_NE(panel->MakeCommand(40, name), nullptr);
  EXPECT_EQ(panel->MakeCommand(40, name), nullptr) << "a number in use";
  EXPECT_EQ(panel->MakeCommand(0, name), nullptr);
  VCommand* disabled = panel->MakeCommand(41, name);
  ASSERT_NE(disabled, nullptr);
  disabled->SetEnabled(false, 0);
  EXPECT_EQ(panel->GetShortcut(41)->GetKeyType(), 'J');
  // The character and its key code on the keyboard.
  constexpr uint32_t kKeyK = 'k' | 40 << 8, kKeyJ = 'j' | 38 << 8, kKeyZ = 'z' | 6 << 8;
  EXPECT_EQ(Send(*panel, kAreaKeyDownEvent, kKeyK), kAreaAnswerTaken);
  EXPECT_EQ(Send(*panel, kAreaKeyDownEvent, kKeyJ), kAreaAnswerTaken);
  EXPECT_EQ(Send(*panel, kAreaKeyDownEvent, kKeyZ), kAreaAnswerNotHandled);
  EXPECT_EQ(Send(*panel, kAreaKeyDownEvent, 0), 0u) << "a key without a character changes nothing";
  EXPECT_EQ(panel->commands, std::vector<int32_t>{40});
  panel->DeleteCommand(40);
  EXPECT_EQ(panel->GetCommand(40), nullptr);
  delete panel;
}

TEST_F(PlugInPanel, ClicksReachTheFramesInsideUnlessTheHolderKeepsTheFocus) {
  auto* panel = PanelInWindow();
  std::vector<std::string> log;
  const VRect left(0, 0, 40, 60), right(50, 0, 50, 60);
  auto* a = new Logger(panel, &left, &log);
  new Logger(panel, &right, &log);
  EXPECT_EQ(Send(*panel, kAreaMouseDownEvent, 0, 0, 40, 30), kAreaAnswerTaken);
  EXPECT_EQ(log, std::vector<std::string>{"down 10,10"});
  log.clear();
  panel->GetFocusMgr()->HandleMessage(a, kMsgTakeFocus, 0);
  a->canLoseFocus = false;
  Send(*panel, kAreaMouseDownEvent, 0, 0, 40, 90);
  EXPECT_TRUE(log.empty()) << "taken without reaching the second frame";
  a->canLoseFocus = true;
  Send(*panel, kAreaMouseDownEvent, 0, 0, 40, 90);
  EXPECT_EQ(log, std::vector<std::string>{"down 20,10"});
  delete panel;
}

TEST_F(PlugInPanel, TheFrameUnderTheMouseIsToldOnceWhenTheMouseLeaves) {
  auto* panel = PanelInWindow();
  std::vector<std::string> log;
  const VRect whole(0, 0, 100, 60);
  auto* frame = new Logger(panel, &whole, &log);
  Send(*panel, kAreaMouseMovedEvent, 0, 0, 40, 30);
  Send(*panel, kAreaMouseMovedEvent, 0, 0, 40, 30);
  EXPECT_EQ(log, std::vector<std::string>{"enter"}) << "a move to the place handled last does nothing";
  EXPECT_EQ(panel->GetMouseFrame(), frame);
  DisplayInjectMouseUp({.v = 150, .h = 390});  // the mouse now lies outside the panel
  TbEventRecord moved{};
  for (int guard = 0; guard < 10 && TbGetNextEvent(kTbEveryEvent, &moved); ++guard) {}
  Send(*panel, kAreaIdle);
  Send(*panel, kAreaIdle);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "left"}));
  EXPECT_EQ(panel->GetMouseFrame(), nullptr);
  delete panel;
}

// Invalidations from the frames inside wait for the first idle event after the quiet spell.
TEST_F(PlugInPanel, InvalidationsAreCollectedUntilTheRefreshIsDue) {
  auto* panel = PanelInWindow();
  const VRect place(5, 5, 20, 20);
  auto* child = new VFrame(panel, &place);
  child->Invalidate(kRedrawThroughParents);
  EXPECT_FALSE(panel->GetPendingRegion().IsEmpty());
  EXPECT_NE(panel->GetRefreshTime(), 0u);
  Send(*panel, kAreaIdle);
  EXPECT_FALSE(panel->GetPendingRegion().IsEmpty()) << "not yet due";
  HostClockAdvance(100000000ull);
  Send(*panel, kAreaIdle);
  EXPECT_TRUE(panel->GetPendingRegion().IsEmpty());
  EXPECT_EQ(panel->GetRefreshTime(), 0u);
  delete panel;
}

TEST_F(PlugInPanel, ADockWithoutBarsGivesItsContentTheWholeViewAndWaitsWhileHidden) {
  const VRect place(0, 0, 120, 80);
  VDockView dock(nullptr, &place);
  auto* content = new VFrame(&dock, nullptr);
  dock.SetContent(content);
  EXPECT_EQ(content->GetWidth(), 120);
  EXPECT_EQ(content->GetHeight(), 80);
  dock.SetVisible(false);
  dock.SetSize(200, 100, kRedrawNone);
  EXPECT_TRUE(dock.IsLayoutDeferred());
  EXPECT_EQ(content->GetWidth(), 120) << "laid out only once shown";
  dock.SetVisible(true);
  EXPECT_FALSE(dock.IsLayoutDeferred());
  EXPECT_EQ(content->GetWidth(), 200);
  auto* other = new VFrame(&dock, nullptr);
  dock.SetContent(other);
  EXPECT_EQ(dock.CountChildren(), 1) << "the old content is deleted";
}

}  // namespace
