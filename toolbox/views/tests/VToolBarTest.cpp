// Toolbars and the dock view that holds them, on the headless screen: toolbars and a status bar built
// from their resources, their places on each side, their measures, the layout of a side, the state
// written back, the context menu's refusal, the drag by the grip to another side and off the dock into
// a floating window, and the window's close putting the toolbar back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VProgressIndicator.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VStatusBar.h"
#include "toolbox/views/VToolBar.h"
#include "toolbox/views/VToolBarWindow.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

struct Item {
  const char* code;
  uint16_t number;
};

TemplateBytes BarResource(uint8_t side, uint8_t flags, int32_t x, int32_t y, const std::string& name,
                          const std::vector<Item>& items) {
  TemplateBytes bytes;
  bytes.Byte(side).Byte(flags).Long(x).Long(y).Text(name, 32).Short(int16_t(items.size()));
  for (const Item& item : items) bytes.Code(item.code).Short(int16_t(item.number));
  return bytes;
}

constexpr uint8_t kShown = 0x80;
constexpr uint8_t kMovable = 0x20;
constexpr uint8_t kFullWidth = 0x10;

class VToolBarTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    for (int32_t c = 1; c <= 6; ++c) host->Add(c, "Tool");
    // Buttons of fixed widths: 20, 30 and 40 pixels wide.
    for (int16_t n = 0; n < 3; ++n)
      AddTemplate(TbFourCC("XBUT"), int16_t(6800 + n),
                  TemplateBytes().Long(n + 1).Long(0).Long(0).Long(20 + 10 * n).Long(0).Text("", 32).Short(0).Short(0)
                      .Byte(0));
    const VRect place(0, 0, 400, 300);
    dock = new VDockView(host, &place);
  }

  VToolBar* Bar(int16_t number, uint8_t side, uint8_t flags, int32_t x, int32_t y, const std::vector<Item>& items,
                const std::string& name = "") {
    AddTemplate(kToolBarResourceType, number, BarResource(side, flags, x, y, name, items));
    VPainter* painter = window->GetPainter();
    auto* bar = new VToolBar(dock, painter, Templates(), number);
    window->ReleasePainter();
    return bar;
  }
  std::vector<VFrame*> Items(VToolBar* bar) {
    std::vector<VFrame*> out;
    for (int32_t i = 1; i <= bar->CountChildren(); ++i)
      if (bar->GetChild(i) != bar->GetGrip()) out.push_back(bar->GetChild(i));
    return out;
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), x, y) & 0xFFFFFF;
  }

  bool DarkIn(int32_t x, int32_t fromY, int32_t toY) const {
    for (int32_t y = fromY; y <= toY; ++y)
      if (Pixel(x, y) < 0x808080) return true;
    return false;
  }

  VDockView* dock = nullptr;
};

TEST_F(VToolBarTest, AToolbarIsBuiltFromItsResourceAndPlacedForItsSide) {
  VToolBar* bar = Bar(6810, kDockTop, kShown | kMovable, 0, 0,
                      {{"XSPC", 0}, {"XBUT", 6800}, {"XSPC", 0}, {"XBUT", 6801}, {"XTSP", 0}, {"XBUT", 6802}},
                      "Tools");
  dock->Layout();
  ASSERT_NE(bar->GetGrip(), nullptr);
  EXPECT_EQ(bar->GetChild(1), bar->GetGrip()) << "the grip is the first child";
  EXPECT_EQ(bar->GetDockSide(), kDockTop);
  EXPECT_TRUE(bar->IsMovable());
  ASSERT_NE(bar->GetText(), nullptr);
  EXPECT_EQ(Utf8Of(*bar->GetText()), "Tools");
  const auto items = Items(bar);
  ASSERT_EQ(items.size(), 6u);
  const int32_t h = items[1]->GetHeight();
  EXPECT_EQ(items[0]->GetX(), 1000) << "a leading separator is out of sight";
  EXPECT_EQ(items[1]->GetX(), 12) << "2, then the grip's 10";
  EXPECT_EQ(items[2]->GetX(), 32);
  EXPECT_EQ(items[2]->GetWidth(), 8);
  EXPECT_EQ(items[2]->GetHeight(), h);
  EXPECT_EQ(items[3]->GetX(), 40);
  EXPECT_EQ(items[5]->GetX(), 78);
  EXPECT_EQ(bar->GetRowWidth(), 4 + 10 + 20 + 8 + 30 + 8 + 40);
  EXPECT_EQ(bar->GetWidth(), bar->GetRowWidth());
  EXPECT_EQ(bar->GetHeight(), h + 4);
  EXPECT_EQ(bar->GetColumnWidth(), 44);
  EXPECT_EQ(dock->GetTopHeight(), h + 4);
  EXPECT_EQ(dock->FindToolBar(6810), bar);
  EXPECT_TRUE(dock->IsToolBarMovable(6810));
  EXPECT_FALSE(dock->IsToolBarMovable(6899));
  EXPECT_EQ(dock->GetContent(), nullptr);

  // On the left side the same items stand in one column.
  dock->UndockToolBar(bar, false);
  dock->DockToolBar(bar, kDockLeft, 0, 0, true);
  EXPECT_EQ(bar->GetDockSide(), kDockLeft);
  EXPECT_EQ(bar->GetWidth(), 44);
  EXPECT_EQ(items[1]->GetX(), 2);
  EXPECT_EQ(items[1]->GetY(), 12);
  EXPECT_EQ(items[2]->GetWidth(), 40) << "a separator across the column";
  EXPECT_EQ(items[3]->GetY(), 12 + h + 8);
  EXPECT_EQ(dock->GetTopHeight(), 0);
  EXPECT_EQ(dock->GetLeftWidth(), 44);
}

TEST_F(VToolBarTest, TheSidesKeepTheirToolbarsApartAndTheContentTakesTheRest) {
  VToolBar* a = Bar(6811, kDockTop, kShown, 0, 0, {{"XBUT", 6800}, {"XBUT", 6801}});
  VToolBar* b = Bar(6812, kDockTop, kShown, 40, 0, {{"XBUT", 6802}});
  VToolBar* c = Bar(6813, kDockTop, kShown, 10, 0, {{"XBUT", 6802}});
  VToolBar* wide = Bar(6814, kDockBottom, kShown | kFullWidth, 50, 0, {{"XBUT", 6800}});
  VToolBar* hidden = Bar(6815, kDockRight, 0, 0, 0, {{"XBUT", 6800}});
  auto* content = new VView(dock, nullptr);
  dock->SetContent(content);
  dock->Layout();
  // a spans 0..54: b at 40 overlaps by 14, less than 16, so it goes beside a; c overlaps more: below.
  EXPECT_EQ(a->GetX(), 0);
  EXPECT_EQ(b->GetX(), a->GetWidth() + 1);
  EXPECT_EQ(b->GetY(), 0);
  EXPECT_EQ(c->GetY(), a->GetHeight());
  EXPECT_EQ(dock->GetTopHeight(), c->GetY() + c->GetHeight());
  EXPECT_EQ(wide->GetX(), 0) << "full width: at the left edge";
  EXPECT_EQ(wide->GetWidth(), 400);
  EXPECT_EQ(wide->GetY(), 300 - wide->GetHeight());
  EXPECT_FALSE(hidden->IsVisible());
  EXPECT_EQ(dock->GetRightWidth(), 0) << "a hidden toolbar takes no room";
  EXPECT_EQ(content->GetX(), 0);
  EXPECT_EQ(content->GetY(), dock->GetTopHeight());
  EXPECT_EQ(content->GetWidth(), 400);
  EXPECT_EQ(content->GetHeight(), 300 - dock->GetTopHeight() - dock->GetBottomHeight());
  EXPECT_EQ(dock->CountBars(), 5);
  // The side lists keep their order by position; a toolbar docked at (-10000, -10000) goes last.
  const auto& top = dock->SideList(kDockTop);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0], a);
  dock->UndockToolBar(a, false);
  dock->DockToolBar(a, kDockTop, -10000, -10000, true);
  EXPECT_EQ(dock->SideList(kDockTop).back(), a);

  // Hidden by its message, a toolbar leaves the layout and its resource remembers it.
  EXPECT_EQ(b->SendMessage(b, kMsgHideToolBar, 0), 1);
  EXPECT_FALSE(b->IsShown());
  b->SaveState(Templates());
  bool owned = false;
  TbHandle saved = Templates()->GetResource(kToolBarResourceType, 6812, &owned);
  ASSERT_NE(saved, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(Templates()->LockResourceData(saved));
  EXPECT_EQ(bytes[0], kDockTop);
  EXPECT_EQ(bytes[1] & kShown, 0);
  Templates()->UnlockResourceData(saved);
  Templates()->ReleaseResourceHandle(saved);

  // Two toolbars clamped on a dock 20 pixels wide.
  dock->SetSize(20, 300, kRedrawNone);
  EXPECT_EQ(c->GetX(), 0);
}

TEST_F(VToolBarTest, GroupsFloatingShapesAndADockedToolbarWithoutGripRefuseItsMenu) {
  VToolBar* bar = Bar(6816, kDockTop, kShown, 0, 0,
                      {{"XGRP", 5}, {"XBUT", 6800}, {"XBUT", 6801}, {"XSPC", 0}, {"XBUT", 6802}, {"XGRP", 6},
                       {"XSPC", 0}, {"XBUT", 6800}});
  const auto items = Items(bar);
  ASSERT_EQ(items.size(), 6u);
  auto* first = static_cast<VPushButton*>(items[0]);
  auto* second = static_cast<VPushButton*>(items[1]);
  EXPECT_EQ(first->GetGroupCommandNumber(), 5);
  EXPECT_EQ(second->GetGroupCommandNumber(), 5);
  EXPECT_FALSE(static_cast<VPushButton*>(items[3])->HasGroupCommand()) << "after a separator: not grouped";
  EXPECT_FALSE(static_cast<VPushButton*>(items[5])->HasGroupCommand()) << "a group not started by a button";
  // The floating shape nearest to 4 by 3.
  int32_t w = 0, h = 0;
  bar->GetFloatingSize(&w, &h);
  EXPECT_GE(w, 44);
  EXPECT_LE(w, bar->GetRowWidth());
  EXPECT_GE(h, 24);
  VClic right(5, 5, 0, false, true, false, false, false, 0, 0);
  EXPECT_TRUE(bar->RightMouseDown(right)) << "taken, without a menu";
}

// The context menu's items are the toolbar's own commands: enabled whatever the window above knows,
// and the one chosen comes back to the toolbar (its first item hides a docked toolbar).
TEST_F(VToolBarTest, TheContextMenusItemsAreEnabledAndTheChosenOneReachesTheToolbar) {
  VToolBar* bar = Bar(6817, kDockTop, kShown | kMovable, 0, 0, {{"XBUT", 6800}, {"XBUT", 6801}});
  dock->Layout();
  ASSERT_TRUE(bar->IsShown());
  ASSERT_EQ(host->GetCommand(kMsgHideToolBar), nullptr) << "the window above has no such command";
  for (uint8_t key : {uint8_t(0x1F), uint8_t(0x0D)}) {
    DisplayInjectKeyDown(key, 0);
    DisplayInjectKeyUp(key, 0);
  }
  VClic right(30, 5, 0, false, true, false, false, false, 0, 0);
  EXPECT_TRUE(bar->HandleClick(right));
  EXPECT_FALSE(bar->IsShown()) << "Hide was chosen";
  EXPECT_EQ(bar->GetCommand(kMsgHideToolBar), nullptr) << "the commands are the menu's only while it shows";
}

TEST_F(VToolBarTest, TheStatusBarKeepsItsGroupsApartAndIsDrawnUnderTheLine) {
  AddTemplate(kToolBarResourceType, 6820,
              BarResource(0, kShown, 0, 0, "", {{"XBUT", 6800}, {"XBUT", 6801}, {"XTAB", 0}, {"XBUT", 6802},
                                               {"XBUT", 6800}}));
  AddTemplate(kDockResourceType, 6821,
              TemplateBytes().Short(0).Short(6820).Short(2).Short(6822).Short(6823));
  AddTemplate(kToolBarResourceType, 6822, BarResource(kDockTop, kShown | kMovable, 0, 0, "", {{"XBUT", 6800}}));
  AddTemplate(kToolBarResourceType, 6823, BarResource(kDockLeft, kShown, 0, 0, "", {{"XBUT", 6801}}));
  VPainter* painter = window->GetPainter();
  dock->LoadDockResource(painter, Templates(), 6821);
  window->ReleasePainter();
  VStatusBar* status = dock->GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(dock->CountBars(), 3);
  EXPECT_EQ(status->GetWidth(), 400);
  EXPECT_EQ(status->GetY(), 300 - status->GetHeight());
  EXPECT_EQ(dock->GetBottomHeight(), status->GetHeight());
  ASSERT_EQ(status->LeftItems().size(), 2u);
  ASSERT_EQ(status->RightItems().size(), 2u);
  EXPECT_EQ(status->LeftItems()[0]->GetX(), 4);
  EXPECT_EQ(status->LeftItems()[1]->GetX(), 4 + 20 + 4);
  // The window's grow box keeps 20 pixels clear.
  EXPECT_EQ(status->RightItems()[0]->GetX(), 400 - 20 - 40) << "the first right item is the rightmost";
  EXPECT_EQ(status->RightItems()[1]->GetX(), 400 - 20 - 40 - 4 - 20);
  EXPECT_EQ(dock->GetChild(dock->CountChildren()), status) << "the status bar comes last";
  VToolBar* top = dock->FindToolBar(6822);
  VToolBar* left = dock->FindToolBar(6823);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->GetY(), dock->GetTopHeight()) << "below the top area";
  // Drawn: the bar's face under a line across its top, the content's frame beside the toolbars.
  dock->Invalidate(kRedrawLater);
  Deliver();
  EXPECT_TRUE(DarkIn(200, status->GetY() - 2, status->GetY() + 1)) << "the line over the status bar";
  EXPECT_FALSE(DarkIn(200, status->GetY() + 2, 296)) << "the bar's face between its items";
  EXPECT_TRUE(DarkIn(200, dock->GetTopHeight() - 2, dock->GetTopHeight() + 1)) << "the content's frame";
  EXPECT_FALSE(DarkIn(200, 4, dock->GetTopHeight() - 3)) << "the top area beside the toolbar";
}

TEST_F(VToolBarTest, AToolbarDraggedToAnotherSideDocksThereAndOffTheDockFloats) {
  VToolBar* bar = Bar(6830, kDockTop, kShown | kMovable, 0, 0, {{"XBUT", 6800}, {"XBUT", 6801}}, "Drag");
  dock->Layout();
  // Dragged by its grip to the left edge, half-way down.
  {
    ScriptedMouse mouse({At(*dock, 10, 100), At(*dock, 6, 150), At(*dock, 5, 150)});
    DisplayInjectMouseDown(At(*bar->GetGrip(), 3, 3));
    Deliver();
  }
  EXPECT_EQ(bar->GetDockSide(), kDockLeft);
  EXPECT_EQ(bar->GetX(), 0);
  EXPECT_GT(dock->GetLeftWidth(), 0);
  EXPECT_EQ(dock->GetTopHeight(), 0);
  // Dragged into the middle, off every zone: it floats in a window of its own.
  {
    ScriptedMouse mouse({At(*dock, 150, 140), At(*dock, 200, 150), At(*dock, 201, 150)});
    DisplayInjectMouseDown(At(*bar->GetGrip(), 3, 3));
    Deliver();
  }
  EXPECT_EQ(bar->GetDockSide(), kDockFloating);
  VToolBarWindow* floating = bar->GetFloatingWindow();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsVisible());
  EXPECT_TRUE(bar->IsHidden()) << "the docked toolbar stays hidden";
  ASSERT_EQ(floating->CountChildren(), 1);
  auto* copy = static_cast<VToolBar*>(floating->GetChild(1));
  EXPECT_FALSE(copy->IsMovable());
  EXPECT_EQ(floating->GetWidth(), copy->GetWidth());
  EXPECT_EQ(Utf8Of(*floating->GetText()), "Drag");
  // A command of the copy reaches the dock's owner.
  task.codes.clear();
  floating->SendMessage(copy, 2, 0);
  EXPECT_EQ(Commands(), std::vector<int32_t>{2});
  // Its context menu's Dock (the second item, chosen by the right button and keys) puts it back where it
  // was, shown; saved while floating it would come back there.
  bar->SaveState(Templates());
  const auto press = At(*copy, 1, 1);
  DisplayInjectMouseDown(press, kDisplayControlKey);
  for (uint8_t key : {uint8_t(0x1F), uint8_t(0x1F), uint8_t(0x0D)}) {
    DisplayInjectKeyDown(key, 0);
    DisplayInjectKeyUp(key, 0);
  }
  Deliver();
  DisplayInjectMouseUp(press, kDisplayControlKey);
  Deliver();
  dock->IdleAll(false);
  EXPECT_EQ(bar->GetFloatingWindow(), nullptr);
  EXPECT_EQ(bar->GetDockSide(), kDockLeft);
  EXPECT_TRUE(bar->IsVisible());
  bool owned = false;
  TbHandle saved = Templates()->GetResource(kToolBarResourceType, 6830, &owned);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(static_cast<const uint8_t*>(Templates()->LockResourceData(saved))[0], kDockLeft);
  Templates()->UnlockResourceData(saved);
  Templates()->ReleaseResourceHandle(saved);
}

}  // namespace

namespace {

TEST_F(VToolBarTest, ALongOperationShowsItsGaugeInTheStatusBarOnlyAfterTheDelay) {
  AddTemplate(kToolBarResourceType, 6840, BarResource(0, kShown, 0, 0, "", {{"XBUT", 6800}, {"XBUT", 6801}}));
  VPainter* painter = window->GetPainter();
  auto* status = new VStatusBar(dock, painter, Templates(), 6840);
  window->ReleasePainter();
  const std::vector<VFrame*> items = status->LeftItems();
  ASSERT_EQ(items.size(), 2u);
  items[1]->SetVisible(false);  // hidden before the progress: shown again after it
  {
    VStatusBarProgressIndicator quick(status, Templates(), 6841, 1, 100, 30);
    EXPECT_FALSE(quick.Progress(40));
    EXPECT_FALSE(quick.IsStarted());
  }
  EXPECT_EQ(status->GetProgressIndicator(), nullptr) << "a short operation leaves the bar alone";
  {
    VStatusBarProgressIndicator slow(status, Templates(), 6841, 1, 100, 30);
    EXPECT_TRUE(status->IsVisible());
    EXPECT_FALSE(slow.Progress(20));
    HostClockAdvance(uint64_t(32) * 1000000000ull / 60);
    EXPECT_FALSE(slow.Progress(30));
    ASSERT_TRUE(slow.IsStarted());
    VProgressIndicator* gauge = status->GetProgressIndicator();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetCurrent(), 50) << "what came before the delay is carried";
    EXPECT_EQ(gauge->GetFilled(), 79);
    EXPECT_EQ(gauge->GetX(), 4) << "in front of the left items";
    EXPECT_FALSE(items[0]->IsVisible());
    // Drawn: the filled half of the bar differs from the empty half.
    window->Invalidate(kRedrawLater);
    Deliver();
    const auto ink = [&](int32_t x) {
      int32_t n = 0;
      for (int32_t y = status->GetY() - 2; y < 300; ++y) n += Pixel(gauge->GetX() + x, y) != 0xFFFFFF;
      return n;
    };
    EXPECT_GT(ink(40), ink(120)) << "the filled part of the bar";
    slow.Progress(500);
    EXPECT_EQ(gauge->GetCurrent(), 100) << "held at the maximum";
  }
  EXPECT_EQ(status->GetProgressIndicator(), nullptr);
  EXPECT_TRUE(items[0]->IsVisible());
  EXPECT_TRUE(items[1]->IsVisible());
  ASSERT_EQ(status->LeftItems().size(), 2u);

  // The gauge redraws only when its filled width grows by a pixel.
  VProgressIndicator gauge(status, nullptr, nullptr, 0, 0, 316);
  std::vector<int32_t> filled;
  for (int n = 0; n < 6; ++n) {
    gauge.Advance(1);
    filled.push_back(gauge.GetFilled());
  }
  EXPECT_EQ(filled, (std::vector<int32_t>{0, 0, 1, 1, 2, 2})) << "redrawn at 1, 3 and 5";
  gauge.Advance(-5);
  EXPECT_EQ(gauge.GetFilled(), 2) << "never backwards";
  gauge.Finish();
  EXPECT_EQ(gauge.GetFilled(), 158);
}

}  // namespace

namespace {

// Hidden by its message (the context menu's Hide), a docked toolbar leaves the layout; a floating one's
// window closed puts it back at its side, hidden, and its shown flag stays.
// A toolbar dropped off the dock past the usable part of the screen (inside the window's borders and
// the menu bar, 5 pixels in) floats wholly on the screen; dropped past its top-left it floats 5 in.
TEST_F(VToolBarTest, AToolbarFloatedPastTheScreensEdgesStaysInItsUsablePart) {
  VToolBar* bar = Bar(6831, kDockTop, kShown | kMovable, 0, 0, {{"XBUT", 6800}, {"XBUT", 6801}}, "Edge");
  dock->Layout();
  const DisplayRect screen = DisplayGetScreenBounds();
  VRect area;
  VSystem::GetUsableScreenArea(dynamic_cast<const VWindow*>(dock->GetWindowFrame()), area);
  EXPECT_GT(area.GetWidth(), 0);
  EXPECT_LT(area.GetWidth(), screen.right - screen.left);
  EXPECT_LT(area.GetHeight(), screen.bottom - screen.top - VSystem::GetMenuBarHeight());
  {
    const DisplayPoint corner{int16_t(screen.bottom - 2), int16_t(screen.right - 2)};
    ScriptedMouse mouse({At(*dock, 150, 140), corner, corner});
    DisplayInjectMouseDown(At(*bar->GetGrip(), 3, 3));
    Deliver();
  }
  VToolBarWindow* floating = bar->GetFloatingWindow();
  ASSERT_NE(floating, nullptr);
  int32_t w = 0, h = 0;
  bar->GetFloatingSize(&w, &h);
  EXPECT_LE(floating->GetX() + w, screen.right) << "its right edge on the screen";
  EXPECT_LE(floating->GetY() + h, screen.bottom) << "its bottom on the screen";
  EXPECT_EQ(floating->GetX(), area.GetWidth() - w - 2);
}

TEST_F(VToolBarTest, HideLeavesTheLayoutAndAClosedFloatingWindowPutsItBackHidden) {
  VToolBar* bar = Bar(6845, kDockTop, kShown | kMovable, 0, 0, {{"XBUT", 6800}}, "Menu");
  VToolBar* other = Bar(6846, kDockTop, kShown, 200, 0, {{"XBUT", 6801}});
  dock->Layout();
  EXPECT_EQ(bar->SendMessage(bar, kMsgHideToolBar, 0), 1);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(bar->IsShown());
  EXPECT_EQ(other->GetX(), 200) << "the dock laid out without it";
  EXPECT_EQ(dock->GetTopHeight(), other->GetHeight());

  VToolBar* floater = Bar(6847, kDockBottom, kShown | kMovable, 0, 0, {{"XBUT", 6802}});
  dock->Layout();
  dock->UndockToolBar(floater, false);
  dock->DockToolBar(floater, kDockFloating, 300, 300, true);
  ASSERT_NE(floater->GetFloatingWindow(), nullptr);
  floater->GetFloatingWindow()->SendMessage(nullptr, kMsgCloseRequest, 0);
  ASSERT_NE(floater->GetFloatingWindow(), nullptr) << "not while its own message runs";
  dock->IdleAll(false);
  EXPECT_EQ(floater->GetFloatingWindow(), nullptr);
  EXPECT_EQ(floater->GetDockSide(), kDockBottom);
  EXPECT_FALSE(floater->IsVisible()) << "back at the bottom, hidden";
  EXPECT_TRUE(floater->IsShown()) << "its shown flag unchanged";
}

}  // namespace
