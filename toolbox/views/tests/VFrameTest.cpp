/*
 * Checks the frame tree: how messages, clicks, wheel turns and keys find their taker, and how
 * place, visibility and lifetime pass from a view to its children. Most tests build a small tree
 * under a root on the stack. Children made with new belong to their parent view, which deletes
 * them, so a test deletes a frame itself only to watch it leave or after taking it out of the
 * tree. Answering and Pressable record what reaches them, which lets the tests check order, sender
 * and coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VFrameIterator.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VView.h"

namespace {

// A view that answers one message code and keeps every message that reaches it.
class Answering : public VView {
 public:
  explicit Answering(int32_t code, VFrame* parent = nullptr, const VShape* shape = nullptr)
      : VView(parent, shape), fCode(code) {}
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    // Recording comes before answering, so a message counts as seen whether it is answered here or
    // passed on to the base class. The answer is the parameter plus one, which shows that both the
    // parameter and the result travel unchanged: 41 sent gives 42 back.
    seen.push_back(code);
    senders.push_back(sender);
    if (code == fCode) return parameter + 1;
    return VView::SendMessage(sender, code, parameter);
  }
  std::vector<int32_t> seen;
  std::vector<VFrame*> senders;

 private:
  int32_t fCode;
};

// A frame that takes presses and keeps the order in which they reached it.
class Pressable : public VFrame {
 public:
  Pressable(VFrame* parent, const VShape* shape, std::string name, std::vector<std::string>* log, bool takes)
      : VFrame(parent, shape), fName(std::move(name)), fLog(log), fTakes(takes) {}
  bool MouseDown(VClic& clic) override {
    fLog->push_back(fName + "@" + std::to_string(clic.GetX()) + "," + std::to_string(clic.GetY()));
    // The fixed answer tells the parent whether to stop here or to offer the click to the next
    // frame under the point.
    return fTakes;
  }

 private:
  std::string fName;
  std::vector<std::string>* fLog;
  bool fTakes;
};

VClic PressAt(int32_t x, int32_t y) { return VClic(x, y, 100, false, false, false, false, false, 1, 0); }

TEST(VFrame, AMessageClimbsToTheFirstFrameThatAnswersIt) {
  Answering window(-12);
  auto* view = new VView(&window, nullptr);
  auto* button = new VFrame(view, nullptr);
  EXPECT_EQ(button->SendMessage(button, -12, 41), 42);
  EXPECT_EQ(button->SendMessage(button, -99, 41), 0) << "the root answers 0 to what nobody takes";
  ASSERT_EQ(window.senders.size(), 2u);
  EXPECT_EQ(window.senders[0], button) << "the sender travels with the message";
}

TEST(VFrame, PlaceAndSizeComeFromTheShapeOrTheParent) {
  const VRect outer(0, 0, 200, 100);
  VView window(nullptr, &outer);
  const VRect inner(10, 20, 50, 40);
  auto* view = new VView(&window, &inner);
  // Without a shape the frame takes its parent's size, 50 by 40, and lies at (0, 0) inside it. Its
  // window position is its own place plus that of the view: 0 + 10 and 0 + 20.
  auto* filler = new VFrame(view, nullptr);
  EXPECT_EQ(filler->GetWidth(), 50);
  EXPECT_EQ(filler->GetHeight(), 40);
  EXPECT_EQ(filler->GetX(), 0);
  EXPECT_EQ(filler->GetWindowX(), 10);
  EXPECT_EQ(filler->GetWindowY(), 20);
  view->SetPosition(30, 5, kRedrawNone);
  EXPECT_EQ(filler->GetWindowX(), 30) << "children follow their view";
  EXPECT_EQ(filler->GetWindowY(), 5);
  EXPECT_EQ(window.GetWindowX(), 0) << "a root keeps window position (0, 0)";
}

TEST(VFrame, HidingAViewHidesItsDescendantsWhoKeepTheirOwnFlag) {
  VView window(nullptr, nullptr);
  auto* view = new VView(&window, nullptr);
  auto* shown = new VFrame(view, nullptr);
  auto* ownHidden = new VFrame(view, nullptr);
  // Hidden before its parent is, so the test can tell a frame's own flag from the hiding it
  // inherits. Showing the view again lifts only the inherited part.
  ownHidden->SetVisible(false);
  view->SetVisible(false);
  EXPECT_FALSE(shown->IsVisible());
  EXPECT_TRUE(shown->IsHidden());
  EXPECT_TRUE(shown->GetVisibleFlag()) << "its own flag stays";
  view->SetVisible(true);
  EXPECT_TRUE(shown->IsVisible());
  EXPECT_FALSE(ownHidden->GetVisibleFlag());
  EXPECT_FALSE(ownHidden->IsVisible()) << "a frame made invisible itself stays so";
  EXPECT_FALSE(ownHidden->IsActive());
  // Being active takes both: the frame must be enabled and visible.
  shown->SetEnabled(true);
  EXPECT_TRUE(shown->IsActive());
}

TEST(VFrame, TheLaterOfTwoOverlappingChildrenWinsAndPassesOnWhatItLeaves) {
  std::vector<std::string> log;
  const VRect whole(0, 0, 100, 100);
  VView window(nullptr, &whole);
  // The first child spans 10 to 50 and the second 30 to 70 on both axes, so (35, 35) lies in both.
  // In the later child that is 35 - 30 = 5, in the earlier one 35 - 10 = 25. When the later child
  // declines, the click must go back to the window's coordinates before the next try; otherwise
  // the earlier child would get 5 - 10 = -5.
  const VRect a(10, 10, 40, 40);
  const VRect b(30, 30, 40, 40);
  auto* earlier = new Pressable(&window, &a, "earlier", &log, true);
  auto* later = new Pressable(&window, &b, "later", &log, false);
  EXPECT_EQ(window.HitTest(VPoint(35, 35)), later);
  EXPECT_EQ(window.FindClickTarget(VPoint(35, 35), true), later);
  VClic clic = PressAt(35, 35);
  EXPECT_TRUE(window.HandleClick(clic));
  EXPECT_EQ(log, (std::vector<std::string>{"later@5,5", "earlier@25,25"}))
      << "each child gets the point in its own coordinates";
  EXPECT_EQ(clic.GetX(), 25) << "the click stays in the coordinates of the frame that took it";
  log.clear();
  later->SetClickable(false);
  VClic second = PressAt(35, 35);
  window.HandleClick(second);
  EXPECT_EQ(log, (std::vector<std::string>{"earlier@25,25"})) << "a frame that is not clickable is passed over";
  // The point (60, 60) lies only in the later child, which no longer takes clicks, so the window
  // itself is the target.
  EXPECT_EQ(window.FindClickTarget(VPoint(60, 60), true), &window) << "outside earlier, later does not count";
  earlier->SetVisible(false);
  EXPECT_EQ(window.HitTest(VPoint(15, 15)), &window);
}

TEST(VFrame, TheWheelScrollsOnlyFramesTallerThanFivePixels) {
  struct Case {
    int32_t height;
    bool shift;
    int32_t code;
    intptr_t pixels;
  };
  // Heights 5 and 6 sit on either side of the limit. The third case holds Shift, which turns the
  // same wheel movement into a horizontal scroll.
  const Case cases[] = {{5, false, 0, 0}, {6, false, kMsgScrollVertically, -96}, {30, true, kMsgScrollHorizontally, -96}};
  for (const Case& c : cases) {
    Answering window(0);
    const VRect place(0, 0, 50, c.height);
    auto* frame = new VFrame(&window, &place);
    VClic wheel(1, 1, 0, true, false, false, false, c.shift, 0, 2);
    // The wheel is routed from the root down to the frame under (1, 1). That frame sends the
    // scroll message, which climbs back to the window, so the recorded sender is the frame.
    window.RouteWheel(wheel);
    if (c.code == 0) {
      EXPECT_TRUE(window.seen.empty()) << "height " << c.height;
      continue;
    }
    ASSERT_EQ(window.seen.size(), 1u) << "height " << c.height;
    EXPECT_EQ(window.seen[0], c.code) << "height " << c.height;
    EXPECT_EQ(window.senders[0], frame);
  }
}

TEST(VFrame, AVisibleRegionLeavesOutLaterSiblingsAndWhatTheParentCuts) {
  const VRect whole(0, 0, 100, 100);
  VView window(nullptr, &whole);
  // The first frame covers x from 0 to 60 and the second, added later and so lying above it, x
  // from 40 to 100. That leaves 0 to 40 of the first visible, while the second keeps its full
  // width of 60.
  const VRect a(0, 0, 60, 60);
  const VRect b(40, 0, 60, 100);
  auto* below = new VFrame(&window, &a);
  auto* above = new VFrame(&window, &b);
  VRegion region;
  below->GetVisibleRegion(region);
  EXPECT_EQ(region.GetLeft(), 0);
  EXPECT_EQ(region.GetRight(), 40) << "the later sibling covers the right part";
  above->GetVisibleRegion(region);
  EXPECT_EQ(region.GetWidth(), 60);
  const VRect covered(50, 10, 20, 20);
  auto* hiddenUnder = new VFrame(&window, &covered);
  // RemoveChild only detaches; the frame stays alive and the caller holds it until it is added
  // again or deleted.
  window.RemoveChild(hiddenUnder);
  window.AddChild(hiddenUnder);  // now last
  below->GetVisibleRegion(region);
  EXPECT_EQ(region.GetRight(), 40);
  window.RemoveChild(above);
  delete above;
  below->GetVisibleRegion(region);
  // The small frame still covers x from 50 to 60, but only in rows 10 to 30. The rows above and
  // below it reach 60, and GetRight answers the outermost edge.
  EXPECT_EQ(region.GetRight(), 60) << "a frame that left no longer covers anything";
}

TEST(VFrame, DestroyingAViewDestroysItsChildrenAndTheySayTheyLeave) {
  Answering window(0);
  auto* view = new VView(&window, nullptr);
  auto* a = new VFrame(view, nullptr);
  new VFrame(view, nullptr);
  EXPECT_EQ(view->CountChildren(), 2);
  delete view;
  EXPECT_EQ(window.CountChildren(), 0);
  int leaves = 0;
  // Only the leaving messages are counted, so other messages sent during destruction do not
  // matter. For all three to arrive, the children must leave while their view is still attached to
  // the window.
  for (size_t i = 0; i < window.seen.size(); ++i) leaves += window.seen[i] == kMsgFrameLeaves;
  EXPECT_EQ(leaves, 3) << "two children and the view";
  EXPECT_EQ(window.senders.front(), a);
}

TEST(VFrame, ReparentingToTheSameParentSaysNothing) {
  Answering window(0);
  auto* first = new VView(&window, nullptr);
  auto* second = new VView(&window, nullptr);
  auto* frame = new VFrame(first, nullptr);
  frame->SetParent(first);
  // Building the tree sent nothing to the window either, so the one message expected below belongs
  // to the real move. Joining the new parent adds none.
  EXPECT_TRUE(window.seen.empty());
  frame->SetParent(second);
  ASSERT_EQ(window.seen.size(), 1u);
  EXPECT_EQ(window.seen[0], kMsgFrameLeaves);
  EXPECT_EQ(first->CountChildren(), 0);
  EXPECT_EQ(second->CountChildren(), 1);
}

TEST(VFrame, OverlapsCountsTouchingEdges) {
  const VRect a(0, 0, 10, 10);
  // The first frame ends at x = 10, where this one begins, and a shared edge counts as overlap.
  // One pixel further, at 11, it does not.
  const VRect touching(10, 0, 10, 10);
  const VRect apart(11, 0, 10, 10);
  VFrame f(nullptr, &a), g(nullptr, &touching), h(nullptr, &apart);
  EXPECT_TRUE(f.Overlaps(g));
  EXPECT_FALSE(f.Overlaps(h));
  EXPECT_EQ(VFrame::CompareByPosition(f, g), -1);
  EXPECT_EQ(VFrame::CompareByPosition(g, f), 1);
  EXPECT_EQ(VFrame::CompareByPosition(f, f), 0);
}

TEST(VFrame, KeysGoAlongKeySuccessorsUntilOneHandlesThem) {
  struct Keyed : VFrame {
    int16_t answer;
    int* calls;
    Keyed(int16_t a, int* c) : answer(a), calls(c) {}
    int16_t HandleKey(VKeySwitch&) override {
      ++*calls;
      return answer;
    }
  };
  int calls = 0;
  Keyed first(kKeyNotHandled, &calls), second(kKeyNotHandled, &calls), third(kKeyHandled, &calls);
  // The chain is separate from the parent tree: these frames have no parent and live on the stack.
  // The key visits first, second and third, which makes three calls.
  first.SetKeySuccessor(&second);
  second.SetKeySuccessor(&third);
  VKeySwitch key;
  EXPECT_EQ(first.DispatchKey(key), kKeyHandled);
  EXPECT_EQ(calls, 3);
  second.SetKeySuccessor(nullptr);
  EXPECT_EQ(first.DispatchKey(key), kKeyNotHandled) << "the last answer when nobody handles it";
}

TEST(VFrame, ACloneOfAViewIsDeep) {
  VView window(nullptr, nullptr);
  const VRect place(5, 6, 70, 80);
  VView source(nullptr, &place);
  const VRect childPlace(1, 2, 3, 4);
  auto* child = new VFrame(&source, &childPlace);
  VStr<20> title;
  title.FromCString("Name", kCharSetAnsi);
  child->SetText(title);
  child->SetCursorId(601);
  // The copy gets the window as its parent and is deleted with it, while the source keeps its own
  // child. Sharing that child between them would delete it twice.
  VFrame* copy = source.Clone(&window, 0);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->IsView());
  auto* view = static_cast<VView*>(copy);
  ASSERT_EQ(view->CountChildren(), 1);
  // Children are numbered from 1.
  VFrame* copied = view->GetChild(1);
  EXPECT_NE(copied, child);
  EXPECT_EQ(copied->GetWidth(), 3);
  EXPECT_EQ(copied->GetCursorId(), 601);
  ASSERT_NE(copied->GetText(), nullptr);
  EXPECT_EQ(copied->GetText()->CompareString(title), 0);
  EXPECT_EQ(copy->GetParent(), &window);
}

TEST(VFrameIterator, ARecursiveWalkAnswersTheLeavesOfNestedViews) {
  VView window(nullptr, nullptr);
  auto* a = new VFrame(&window, nullptr);
  auto* nested = new VView(&window, nullptr);
  auto* b = new VFrame(nested, nullptr);
  auto* c = new VFrame(nested, nullptr);
  auto* empty = new VView(&window, nullptr);
  std::vector<VFrame*> seen;
  // The recursive walk goes into the nested view and answers b and c in its place. The view
  // without children has nothing to stand for it, so it is answered itself. Walking backwards
  // gives the exact reverse.
  VFrameIterator walk(&window, true);
  for (VFrame* f = walk.First(); f; f = walk.Next()) seen.push_back(f);
  EXPECT_EQ(seen, (std::vector<VFrame*>{a, b, c, empty})) << "a view with children stands for them";
  seen.clear();
  for (VFrame* f = walk.Last(); f; f = walk.Previous()) seen.push_back(f);
  EXPECT_EQ(seen, (std::vector<VFrame*>{empty, c, b, a}));
  VFrameIterator flat(&window, false);
  seen.clear();
  for (VFrame* f = flat.First(); f; f = flat.Next()) seen.push_back(f);
  EXPECT_EQ(seen, (std::vector<VFrame*>{a, nested, empty}));
}

}  // namespace
