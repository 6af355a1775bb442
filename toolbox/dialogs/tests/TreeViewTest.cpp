// The self-drawn tree and the framework's tree list view on the headless screen: slots reused,
// children supplied by the owner when an item expands, expand boxes clicked, the selection moved by
// keys and by typing, scrolling by keys and by the wheel, a double-click told to the window, and a
// row dragged into an edit item of the same window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/ATreeListView.h"
#include "toolbox/dialogs/ATreeView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// The window's origin on the screen. Global() adds it to turn window coordinates into the screen
// coordinates that injected input needs.
constexpr int16_t kTop = 100, kLeft = 100;

// The info only points at the text, so the string must live until the info has been used. The
// literals passed here always do.
ATreeViewItemInfo Info(const char* text, uint32_t flags = 0, int32_t user = 0) {
  ATreeViewItemInfo info;
  info.text = reinterpret_cast<const unsigned char*>(text);
  info.textLength = int16_t(std::strlen(text));
  info.flags = flags;
  info.userValue = user;
  return info;
}

std::string ItemText(ATreeView* tree, int32_t item) {
  ATreeViewItemInfo info;
  // An item that cannot be read or has no text gives an empty string, so a failed lookup shows up
  // as a mismatch in the comparison.
  if (!tree->GetItemInfo(item, &info) || !info.text) return "";
  return std::string(reinterpret_cast<const char*>(info.text), size_t(info.textLength));
}

// The owner adds two children the first time an item asks for them.
std::vector<int16_t> gCodes;
bool AddChildrenOnExpand(ATreeViewNotice* block, ATreeView* tree, int16_t code, ATreeViewNotice*) {
  gCodes.push_back(code);
  // The test for a first child keeps a second expansion from adding the pair again. The children
  // are inserted while the item is still about to expand, so they are there when its lines are
  // laid out.
  if (code == kTreeWillExpand && tree->GetNextItem(block->item, kTreeFirstChild) == -1) {
    const int32_t first = tree->InsertItem(block->item, -1, Info("child one"));
    tree->InsertItem(block->item, first, Info("child two"));
  }
  return false;
}

// A window that keeps the messages its views post.
class MessageWindow : public AWindowDesc {
 public:
  // Returning true marks the message as handled. For a double-click the first argument is the
  // item's number.
  bool ReceiveMessage(VObject*, int32_t code, intptr_t first, intptr_t) override {
    messages.push_back({code, int32_t(first)});
    return true;
  }
  struct Message {
    int32_t code;
    int32_t item;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
};

class TreeViews : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    StartWindowFramework();
    gCodes.clear();
    const TbRect bounds{kTop, kLeft, 400, 500};
    TbWindowPtr window = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x04Tree"), true, 0,
                                      kTbInFrontOfAll, true, 0);
    desc = new MessageWindow;
    desc->Open(window);
    TbSetPort(&window->port);
    list = new ATreeListView(AddChildrenOnExpand, 0, kTreeSelectByClick, false);
    // The list is 100 pixels high and 200 wide, low enough for ten lines to need scrolling.
    EXPECT_GE(list->Init(desc, TbRect{10, 10, 110, 210}, true, reinterpret_cast<const unsigned char*>(""), nullptr, -1), 0);
    tree = list->GetTreeView();
  }
  void TearDown() override {
    // The window's description goes first, while the framework is still running and its window
    // still exists. Only then are the remaining windows disposed of.
    delete desc;
    StopWindowFramework();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }

  void Deliver() {
    TbEventRecord event{};
    // The loop ends when the queue is empty. The limit of 50 keeps events that cause further
    // events from hanging the test.
    for (int guard = 0; guard < 50 && TbGetNextEvent(kTbEveryEvent, &event); ++guard)
      desc->GetEventHandler()->DispatchEvent(&event, WindowDescOfRecord(WindowOfEvent(event)));
  }
  // The arguments are h and then v, the reverse of the order in the point.
  static DisplayPoint Global(int16_t h, int16_t v) { return DisplayPoint{.v = int16_t(kTop + v), .h = int16_t(kLeft + h)}; }
  void Click(int16_t h, int16_t v) {
    DisplayInjectMouseDown(Global(h, v));
    DisplayInjectMouseUp(Global(h, v));
    Deliver();
  }
  void Key(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0) {
    DisplayInjectKeyDown(character, keyCode, modifiers);
    Deliver();
  }
  // Dark pixels on the row of a line of the tree.
  int InkOnLine(int32_t line) {
    // Drawing first makes the count reflect the current state of the tree rather than the last
    // update.
    desc->DrawItems();
    auto* mac = static_cast<ATreeView_Mac*>(tree);
    const TbRect c = mac->ContentRect();
    const int top = c.top + line * mac->GetLineHeight() - mac->GetScrollOffset();
    HDC dc = TbGetPortHDCOf(&desc->GetWindowRecord()->port);
    int ink = 0;
    // One pixel is left out on each side so that borders and neighbouring lines are not counted.
    // An empty line must give exactly 0.
    for (int y = top + 1; y < top + mac->GetLineHeight() - 1; ++y)
      for (int x = c.left + 1; x < c.right - 1; ++x) ink += (GetPixel(dc, x, y) & 0xFFFFFF) < 0x808080 ? 1 : 0;
    return ink;
  }
  // The middle of the expand box and of the text on a line.
  TbPoint BoxOf(int32_t line) {
    auto* mac = static_cast<ATreeView_Mac*>(tree);
    const TbRect c = mac->ContentRect();
    return TbPoint{int16_t(c.top + line * mac->GetLineHeight() + 8 - mac->GetScrollOffset()), int16_t(c.left + 3 + 8)};
  }
  TbPoint TextAt(int32_t line) {
    TbPoint p = BoxOf(line);
    // 22 pixels to the right of the box's middle is clear of the box, so a click there selects the
    // row instead of expanding it.
    p.h = int16_t(p.h + 22);
    return p;
  }

  MessageWindow* desc = nullptr;
  ATreeListView* list = nullptr;
  ATreeView* tree = nullptr;
};

TEST_F(TreeViews, ADeletedItemsSlotIsTakenByTheNextInsertion) {
  // The arguments are the parent and the sibling to insert after. -1 as the parent means the top
  // level, and -1 as the sibling means the first place.
  const int32_t a = tree->InsertItem(-1, -1, Info("a"));
  const int32_t b = tree->InsertItem(-1, a, Info("b"));
  const int32_t c = tree->InsertItem(-1, b, Info("c"));
  EXPECT_EQ(tree->GetCount(), 3);
  tree->DeleteItem(b);
  EXPECT_EQ(tree->GetCount(), 2);
  EXPECT_EQ(tree->GetNextItem(a, kTreeNextSibling), c) << "the others are linked around it";
  // An item's number is its slot, so after this b names the new item "d". A number kept after its
  // item was deleted may therefore mean another item.
  EXPECT_EQ(tree->InsertItem(-1, c, Info("d")), b) << "the free slot is reused";
  // This order follows the slots and not the siblings: "d" comes after c among the siblings but
  // sits in the earlier slot.
  EXPECT_EQ(tree->GetNextItem(c, kTreeNextInOrder), -1) << "the last slot has no next in order";
  EXPECT_EQ(tree->GetNextItem(-1, kTreeFirstChild), a);
}

TEST_F(TreeViews, ExpandingAnItemOfLaterChildrenAsksItsOwnerFirst) {
  const int32_t parent = tree->InsertItem(-1, -1, Info("parent", kTreeInfoChildrenLater));
  tree->InsertItem(-1, parent, Info("after"));
  ATreeViewItemInfo info;
  ASSERT_TRUE(tree->GetItemInfo(parent, &info));
  EXPECT_TRUE(info.flags & kTreeInfoHasChildren) << "it shows an expand box before it has children";
  EXPECT_EQ(InkOnLine(1) > 0, true);
  EXPECT_EQ(InkOnLine(2), 0) << "two lines only";
  const TbPoint box = BoxOf(0);
  Click(box.h, box.v);
  EXPECT_EQ(gCodes, (std::vector<int16_t>{kTreeWillExpand}));
  auto* mac = static_cast<ATreeView_Mac*>(tree);
  // The four are the parent, its two new children and "after", which has moved down to the fourth
  // line.
  ASSERT_EQ(mac->DisplayOrder().size(), 4u) << "the children the owner added show under it";
  EXPECT_EQ(ItemText(tree, mac->DisplayOrder()[1]), "child one");
  EXPECT_EQ(ItemText(tree, mac->DisplayOrder()[2]), "child two");
  EXPECT_GT(InkOnLine(3), 0) << "the fourth line is drawn";
  Click(box.h, box.v);
  EXPECT_EQ(gCodes.back(), kTreeCollapsed);
  EXPECT_EQ(mac->DisplayOrder().size(), 2u);
  EXPECT_EQ(InkOnLine(2), 0) << "collapsed, the third line is empty again";
}

TEST_F(TreeViews, KeysAndTypingMoveTheSelectionAndScrollTheTree) {
  int32_t after = -1;
  const char* names[] = {"apple", "banana", "cherry", "abacus", "date", "elder", "fig", "grape", "hazel", "iris"};
  // Each item is inserted after the previous one, so the tree keeps the order of the array, which
  // is not alphabetical.
  for (const char* name : names) after = tree->InsertItem(-1, after, Info(name));
  desc->SetFocus(list);
  const TbPoint first = TextAt(0);
  Click(first.h, first.v);
  EXPECT_EQ(ItemText(tree, tree->GetNextItem(-1, kTreeSelected)), "apple");
  Key(31, 0x7D);
  EXPECT_EQ(ItemText(tree, tree->GetNextItem(-1, kTreeSelected)), "banana") << "down: the next line";
  Key(30, 0x7E);
  EXPECT_EQ(ItemText(tree, tree->GetNextItem(-1, kTreeSelected)), "apple");
  Key('a', 0);
  // The manual clock stands still between the two keys, so they count as one prefix, "ab", which
  // passes over "apple".
  Key('b', 0);
  EXPECT_EQ(ItemText(tree, tree->GetNextItem(-1, kTreeSelected)), "abacus") << "ab typed quickly";
  // Two seconds are enough for the typed prefix to be forgotten. Otherwise this b would extend it
  // to "abb", which matches no name.
  HostClockAdvance(2'000'000'000ull);
  Key('b', 0);
  EXPECT_EQ(ItemText(tree, tree->GetNextItem(-1, kTreeSelected)), "banana") << "after a pause b alone";
  auto* mac = static_cast<ATreeView_Mac*>(tree);
  EXPECT_EQ(mac->GetScrollOffset(), 0);
  Key(12, 0x79);
  EXPECT_GT(mac->GetScrollOffset(), 0) << "page down scrolls";
  EXPECT_EQ(mac->GetScrollOffset() % mac->GetLineHeight(), 0) << "by whole lines";
  Key(1, 0x73);
  EXPECT_EQ(mac->GetScrollOffset(), 0) << "home: the top";
  // The wheel is turned with the pointer over the tree; a negative amount scrolls down.
  DisplayInjectWheel(Global(first.h, first.v), -2);
  Deliver();
  EXPECT_EQ(mac->GetScrollOffset(), 2 * mac->GetLineHeight()) << "the wheel turned down two lines";
}

TEST_F(TreeViews, ADoubleClickOnARowIsToldToTheWindow) {
  const int32_t a = tree->InsertItem(-1, -1, Info("alpha"));
  tree->InsertItem(-1, a, Info("beta"));
  const TbPoint at = TextAt(1);
  Click(at.h, at.v);
  EXPECT_TRUE(desc->messages.empty()) << "one click is a selection";
  // The clock has not moved since the first click and the point is the same, so the second one
  // makes a double-click.
  Click(at.h, at.v);
  ASSERT_EQ(desc->messages.size(), 1u);
  EXPECT_EQ(desc->messages[0].code, kMsgTreeDoubleClick);
  EXPECT_EQ(ItemText(tree, desc->messages[0].item), "beta");
}

TEST_F(TreeViews, ARowDraggedOntoAnEditItemDropsItsText) {
  const int32_t a = tree->InsertItem(-1, -1, Info("Customers"));
  tree->InsertItem(-1, a, Info("Invoices"));
  // The edit item starts at 150, below the list's bottom at 110, so a point inside it cannot also
  // hit the tree.
  const int16_t editNumber = AddEditText(desc, TbRect{150, 10, 170, 210}, true, nullptr);
  auto* edit = static_cast<ATextEditView*>(desc->GetItem(editNumber));
  const TbPoint row = TextAt(1);
  DisplayInjectMouseDown(Global(row.h, row.v));
  {
    // The row follows the mouse while the press is being dispatched, so the movement has to be
    // supplied from within Deliver(). The script lives only for this block.
    ScriptedInput input({[&] { DisplayMoveMouse(Global(int16_t(row.h + 5), int16_t(row.v + 3))); }});
    Deliver();
  }
  AEventHandler* handler = desc->GetEventHandler();
  ASSERT_TRUE(handler->IsDragging()) << "moving the pressed mouse starts a drag";
  // In window coordinates, h 50 and v 160 lie inside the edit item's rectangle. The drop target is
  // updated by Idle(), so it must run before the target is checked.
  DisplayMoveMouse(Global(50, 160));
  handler->Idle();
  EXPECT_EQ(handler->GetDropHandler()->target, edit) << "the edit item takes text";
  // The release ends the drag over the same point, and the row's text goes into the edit item,
  // which was empty.
  DisplayInjectMouseUp(Global(50, 160));
  Deliver();
  EXPECT_FALSE(handler->IsDragging());
  EXPECT_EQ(edit->GetText(), "Invoices");
}

}  // namespace
