// The debugger window's call chain as the user sees and handles it at a real stop: a tree of the
// running calls, innermost first, each opening on its parameters; its title and boxes drawn on the
// headless screen; a parameter dragged by the mouse into the expression list is watched there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/display/DisplayPixels.h"
#include "language/core/CodeDescriptors.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbUserSettings.h"
#include "services/debugger/AStackView.h"
#include "services/debugger/AWatchItems.h"
#include "services/debugger/AWatchView.h"
#include "services/debugger/tests/DebuggerFixture.h"
#include "toolbox/dialogs/AEventHandler.h"

namespace {

class CallChainView : public DebuggerFixture {
 protected:
  void SetUp() override {
    DebuggerFixture::SetUp();
    AddMethod(1, "doubler", {"a:=1", "$0:=$1*2"});
    AddMethod(2, "callsdoubler", {"b:=M:doubler(5)", "c:=M:doubler(b)"});
    AddMethod(3, "seven", {"a:=1", "$0:=7"});
    AddMethod(4, "callsseven", {"b:=M:seven", "done:=1"});
  }
  // Each row as "name" for a call and "  $n=value" for a parameter, in the order shown.
  static std::vector<std::string> Shown(AStackView* calls) {
    std::vector<std::string> out;
    for (const AStackView::Row& r : calls->Rows())
      out.push_back(r.parameter < 0 ? r.text : "  " + r.text + "=" + r.value);
    return out;
  }
  static int32_t RowOf(AStackView* calls, int32_t entry, int16_t parameter) {
    for (const AStackView::Row& r : calls->Rows())
      if (r.entry == entry && r.parameter == parameter) return r.item;
    return -1;
  }
  // The dark pixels of a rectangle of the window, as the screen shows it.
  int DarkPixels(ADebugWindow* w, const TbRect& local) {
    int dark = 0;
    for (int16_t v = local.top; v < local.bottom; ++v)
      for (int16_t h = local.left; h < local.right; ++h) {
        const DisplayPoint p = Global(w, TbPoint{v, h});
        const uint32_t pixel = DisplayGetScreenPixel(p.h, p.v);
        if (((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80) ++dark;
      }
    return dark;
  }
  // A top row's expand box, as the drawn tree places it.
  static TbRect BoxOf(AStackView* calls, int32_t item) {
    auto* tree = dynamic_cast<ATreeView_Mac*>(calls->GetTreeView());
    const TbPoint text = calls->PointOfRow(item);
    const TbRect c = tree->ContentRect();
    const int16_t top = int16_t(text.v - tree->GetLineHeight() / 2);
    return TbRect{top, int16_t(c.left + 3), int16_t(top + 16), int16_t(c.left + 19)};
  }
};

TEST_F(CallChainView, TheCallsAreATreeOfTheirParametersInnermostFirstUnderTheirTitle) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("callsdoubler", {"b", "c"}, outcome);
  ADebugWindow* w = Stopped(n, 2, "doubler");
  ASSERT_NE(w, nullptr) << outcome.error;
  AStackView* calls = w->GetStackView();
  EXPECT_EQ(Shown(calls), (std::vector<std::string>{"doubler", "  $0=Undefined", "  $1=5", "callsdoubler", "  $0=Undefined"}))
      << "each call opens on its result and its parameters";
  // Each row's number: the chain's index above, the parameter's number plus one below.
  ATreeViewItemInfo info;
  ASSERT_TRUE(calls->GetTreeView()->GetItemInfo(RowOf(calls, 1, 1), &info));
  EXPECT_EQ(info.userValue, (1 << 16) | 2);
  ASSERT_TRUE(calls->GetTreeView()->GetItemInfo(RowOf(calls, 0, -1), &info));
  EXPECT_EQ(info.userValue, 0);
  EXPECT_TRUE(info.flags & kTreeInfoNoSecondValue) << "a call's row is a heading without a value";
  unsigned char first[64] = {0}, second[64] = {0};
  calls->GetColumnTitles(first, second, 63);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 1), first[0]), "Call chain");
  EXPECT_EQ(second[0], 0);
  // Drawn: the title along the top, the boxes of open calls showing a minus.
  ASSERT_TRUE(Drive([&] { return DarkPixels(w, TbRect{int16_t(calls->GetBounds().top + 2), int16_t(calls->GetBounds().left + 2),
                                                      int16_t(calls->GetBounds().top + 15), int16_t(calls->GetBounds().left + 60)}) > 20; }))
      << "the title row is drawn";
  const int32_t inner = RowOf(calls, 1, -1);
  const TbRect box = BoxOf(calls, inner);
  // The upper half of the plus's upright, which a minus leaves blank.
  const TbRect stroke{int16_t(box.top + 5), int16_t(box.left + 7), int16_t(box.top + 7), int16_t(box.left + 8)};
  ASSERT_TRUE(Drive([&] { return DarkPixels(w, TbRect{int16_t(box.top + 3), int16_t(box.left + 3), int16_t(box.top + 12),
                                                      int16_t(box.left + 12)}) > 10; }))
      << "an open call's box is drawn";
  EXPECT_EQ(DarkPixels(w, stroke), 0) << "an open call's box shows a minus";
  // A click on the box closes the call: its parameters go, the box shows a plus.
  ClickAt(w, TbPoint{int16_t(box.top + 8), int16_t(box.left + 8)});
  ASSERT_TRUE(Drive([&] { return calls->GetTreeView() && dynamic_cast<ATreeView_Mac*>(calls->GetTreeView())->DisplayOrder().size() == 3; }));
  ASSERT_TRUE(Drive([&] { return DarkPixels(w, stroke) == 2; })) << "a closed call's box shows a plus";
  Command('r');
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && DebugStops(n) == 2; }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
}

// Each call's row shows the picture of its kind of code (a project method's, the program's own
// resource) in the room left of its name; the parameters' rows have none.
TEST_F(CallChainView, EachCallShowsThePictureOfItsKindOfCodeBeforeItsName) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("callsdoubler", {"b", "c"}, outcome);
  ADebugWindow* w = Stopped(n, 2, "doubler");
  ASSERT_NE(w, nullptr) << outcome.error;
  AStackView* calls = w->GetStackView();
  TbHandle picture = TbGetResource(TbFourCC("cicn"), kCodeDescTagPlain);
  ASSERT_NE(picture, nullptr) << "the picture is the program's own";
  TbReleaseResource(picture);
  const auto blue = [&](int32_t item) {
    // The picture's blue lines lie in the 20 pixels before the name's text.
    auto* tree = dynamic_cast<ATreeView_Mac*>(calls->GetTreeView());
    const TbPoint middle = calls->PointOfRow(item);
    int16_t left = middle.h;
    for (int16_t part = kTreePartText; left > 0;) {
      if (tree->HitTest(TbPoint{middle.v, int16_t(left - 1)}, &part) != item || part != kTreePartText) break;
      --left;
    }
    int count = 0;
    for (int16_t v = int16_t(middle.v - 6); v <= middle.v + 6; ++v)
      for (int16_t h = int16_t(left - 20); h < left; ++h) {
        const DisplayPoint p = Global(w, TbPoint{v, h});
        const uint32_t pixel = DisplayGetScreenPixel(p.h, p.v);
        if ((pixel & 0xFF) > 0xA0 && ((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x80) ++count;
      }
    return count;
  };
  for (int32_t entry : {0, 1}) {
    ATreeViewItemInfo info;
    ASSERT_TRUE(calls->GetTreeView()->GetItemInfo(RowOf(calls, entry, -1), &info));
    EXPECT_EQ(info.image, kCodeDescTagPlain) << "a project method's picture, call " << entry;
  }
  // The innermost call's row is the first, in sight.
  EXPECT_TRUE(Drive([&] { return blue(RowOf(calls, 1, -1)) >= 10; }, 300)) << "the picture is drawn";
  EXPECT_EQ(blue(RowOf(calls, 1, 1)), 0) << "a parameter has no picture";
  Command('r');
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && DebugStops(n) == 2; }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
}

TEST_F(CallChainView, AMethodWithoutParametersShowsItsResultAndAStepIntoPutsTheNewCallFirst) {
  Break(4, 1);
  Outcome outcome;
  const int16_t n = Start("callsseven", {"b", "done"}, outcome);
  ADebugWindow* w = Stopped(n, 1, "callsseven");
  ASSERT_NE(w, nullptr) << outcome.error;
  EXPECT_EQ(Shown(w->GetStackView()), (std::vector<std::string>{"callsseven", "  $0=Undefined"}));
  Command('t');
  w = Stopped(n, 1, "seven");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Shown(w->GetStackView()), (std::vector<std::string>{"seven", "  $0=Undefined", "callsseven", "  $0=Undefined"}))
      << "the call stepped into is refilled as the first row";
  Command('s');
  w = Stopped(n, 2, "seven");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Shown(w->GetStackView()).at(1), "  $0=Undefined") << "the result is not set before its line runs";
  Command('s');
  w = Stopped(n, 3, "seven");
  ASSERT_NE(w, nullptr) << "the method stops at its end";
  EXPECT_EQ(Shown(w->GetStackView()).at(1), "  $0=7") << "the values are read again at the next stop";
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["b"], "7");
}

// A caller's parameter pressed and moved by the mouse onto the expression list: a row of that
// parameter is watched there. A call's own row offers nothing to drag.
TEST_F(CallChainView, AParameterDraggedOntoTheExpressionListIsWatchedThereAndACallIsNotDragged) {
  Break(1, 2);
  Outcome outcome;
  const int16_t n = Start("callsdoubler", {"b", "c"}, outcome);
  ADebugWindow* w = Stopped(n, 2, "doubler");
  ASSERT_NE(w, nullptr) << outcome.error;
  AStackView* calls = w->GetStackView();
  AWatchView* expressions = w->GetWatchView();
  ASSERT_TRUE(expressions->ChildRows(-1).empty());
  const TbRect target = expressions->GetBounds();
  const TbPoint into{int16_t((target.top + target.bottom) / 2), int16_t((target.left + target.right) / 2)};
  // A second press on the chosen parameter of the innermost call would open it for typing: the
  // caller's result is pressed, which is read only.
  const int32_t callerResult = RowOf(calls, 0, 0);
  calls->GetTreeView()->EnsureVisible(callerResult, false);
  const TbPoint press = calls->PointOfRow(callerResult);
  ClickAt(w, press);
  ASSERT_TRUE(Drive([&] { return calls->Selected() == callerResult; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(TbGetDoubleClickTime() * 1000 / 60 + 100));
  DisplayInjectMouseDown(Global(w, press));
  DisplayMoveMouse(Global(w, TbPoint{int16_t(press.v + 6), int16_t(press.h + 6)}));
  ASSERT_TRUE(Drive([&] { return w->IsTracking(); })) << "moving the pressed row starts a drag";
  DisplayMoveMouse(Global(w, into));
  DisplayInjectMouseUp(Global(w, into));
  ASSERT_TRUE(Drive([&] { return !w->IsTracking() && expressions->ChildRows(-1).size() == 1; }));
  const int32_t watched = expressions->ChildRows(-1).at(0);
  EXPECT_EQ(expressions->NameOfRow(watched), "$0");
  EXPECT_NE(dynamic_cast<AWatchParameter*>(expressions->ItemOfRow(watched)), nullptr)
      << "the drop holds a parameter item, not a text read again";

  // The offered kinds: a parameter gives its item and its name; a call gives nothing.
  ADropDataHandler offered(TbPoint{0, 0});
  calls->StartDrag(TbPoint{0, 0}, &offered);
  EXPECT_TRUE(offered.HasKind(kDragKindWatch));
  EXPECT_TRUE(offered.HasKind(kDragKindText));
  calls->EndDrag(TbPoint{0, 0}, &offered);
  void* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(calls->GetDragData(kDragKindText, &data, &length));
  EXPECT_EQ(std::string(static_cast<const char*>(data), size_t(length)), "$0");
  calls->DisposeDragData(kDragKindText, data);
  calls->GetTreeView()->EnsureVisible(RowOf(calls, 0, -1), false);
  ClickAt(w, calls->PointOfRow(RowOf(calls, 0, -1)));
  ASSERT_TRUE(Drive([&] { return calls->Selected() == RowOf(calls, 0, -1); }));
  ADropDataHandler none(TbPoint{0, 0});
  calls->StartDrag(TbPoint{0, 0}, &none);
  EXPECT_FALSE(none.HasKind(kDragKindWatch));
  EXPECT_FALSE(none.HasKind(kDragKindText));
  EXPECT_FALSE(calls->GetDragData(kDragKindWatch, &data, &length));
  // The category pane takes no drop, the expression list takes the chain's items.
  ADropDataHandler both(TbPoint{0, 0});
  both.AddKind(kDragKindWatch);
  both.AddKind(kDragKindText);
  EXPECT_EQ(expressions->AcceptDrop(into, calls, nullptr, &both), kDragKindWatch);
  EXPECT_EQ(w->GetCategoryView()->AcceptDrop(into, calls, nullptr, &both), kDragReject);
  Command('r');
  ASSERT_TRUE(Drive([&] { return ShownDebugWindow(n) && DebugStops(n) == 2; }));
  Command('r');
  ASSERT_TRUE(Drive([&] { return !ProcessIsAlive(n); }));
  EXPECT_EQ(outcome.values["c"], "20");
}

}  // namespace
