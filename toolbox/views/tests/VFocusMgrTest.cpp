/*
 * Checks how the keyboard focus moves between the frames of a window: by Tab, on request, when the
 * holder is deleted and when the window is activated or deactivated. Each test opens a window with
 * Shown, fills it with Field frames, then types through Key or calls the frames directly. The
 * frames report into a log local to the test, reached by raw pointer, so the window is deleted in
 * the test body while that log still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/graphics/VShape.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// A frame that takes part in the focus order and keeps the keys and focus changes it hears of.
class Field : public VFrame {
 public:
  Field(VFrame* parent, int32_t y, std::string name, std::vector<std::string>* log)
      : VFrame(parent, nullptr), fName(std::move(name)), fLog(log) {
    SetPosition(10, y, kRedrawNone);
    SetSize(100, 20, kRedrawNone);
    SetEnabled(true);
  }
  int16_t HandleKey(VKeySwitch& key) override {
    // Key type 9 is Tab. The field declines it so that the key can go on to move the focus instead
    // of ending here.
    if (key.GetKeyType() == 9) return kKeyNotHandled;
    fLog->push_back(fName + " key " + std::string(1, char(key.GetCharacter())) + (key.IsCommand() ? " ctrl" : ""));
    return kKeyHandled;
  }
  void FocusChanged(VFrame* from, VFrame* to) override {
    fLog->push_back(fName + " sees " + Name(from) + ">" + Name(to));
    // Leaving comes after logging, so the last notice still shows, and it happens in the middle of
    // the notification, which is the case under test.
    if (leaveWhenTold) WatchFocus(false);
  }
  bool leaveWhenTold = false;

 private:
  // The cast is unchecked: a frame that gains or loses the focus while a Field watches must itself
  // be a Field. Null means no holder.
  static std::string Name(VFrame* frame) { return frame ? static_cast<Field*>(frame)->fName : "none"; }
  std::string fName;
  std::vector<std::string>* fLog;
};

class VFocusMgrTest : public WindowScreen {};

TEST_F(VFocusMgrTest, TabWalksTheActiveFramesAndWrapsAtTheEnd) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  auto* a = new Field(window, 10, "a", &log);
  auto* b = new Field(window, 40, "b", &log);
  auto* c = new Field(window, 70, "c", &log);
  b->SetVisible(false);
  a->MakeDefaultFrame();
  window->IdleAll(false);
  EXPECT_EQ(window->GetFocusFrame(), a) << "idle gives the default frame the focus";
  Key('\t', 48);
  EXPECT_EQ(window->GetFocusFrame(), c) << "an invisible frame is skipped";
  Key('\t', 48, kTbShiftKey);
  EXPECT_EQ(window->GetFocusFrame(), a) << "past the last, back to the first; Shift does not reverse";
  EXPECT_TRUE(a->IsFocused());
  EXPECT_FALSE(c->IsFocused());
  c->SetEnabled(false);
  Key('\t', 48);
  EXPECT_EQ(window->GetFocusFrame(), a) << "with one active frame the focus stays";
  delete window;
}

TEST_F(VFocusMgrTest, TypedKeysReachTheHolder) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  new Field(window, 10, "a", &log);
  auto* b = new Field(window, 40, "b", &log);
  b->RequestFocus();
  Key('x', 7);
  Key('S', 1, kTbCmdKey);
  EXPECT_EQ(log, (std::vector<std::string>{"b key x", "b key S ctrl"}));
  delete window;
}

TEST_F(VFocusMgrTest, AFrameLeavingWhileItHoldsTheFocusLosesIt) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  auto* a = new Field(window, 10, "a", &log);
  a->RequestFocus();
  // The manager is fetched before the frame is deleted and outlives it, because it hangs on the
  // window.
  VFocusMgr* manager = window->GetFocusMgr();
  EXPECT_EQ(manager->GetHolder(), a);
  EXPECT_EQ(manager->CountFocusOrder(), 1);
  delete a;
  EXPECT_EQ(manager->GetHolder(), nullptr);
  EXPECT_EQ(manager->CountFocusOrder(), 0);
  delete window;
}

TEST_F(VFocusMgrTest, AWatcherLeavingDuringANotificationGoesAfterIt) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  auto* a = new Field(window, 10, "a", &log);
  auto* b = new Field(window, 40, "b", &log);
  auto* watcher = new Field(window, 70, "w", &log);
  // The watcher registers before b, so it leaves while b still waits to be told. Removing its
  // entry at once could make the loop pass over b.
  watcher->WatchFocus(true);
  b->WatchFocus(true);
  watcher->leaveWhenTold = true;
  a->RequestFocus();
  EXPECT_EQ(log, (std::vector<std::string>{"w sees none>a", "b sees none>a"}))
      << "every watcher hears of the change, the leaving one too";
  EXPECT_EQ(window->GetFocusMgr()->CountWatchers(), 1);
  log.clear();
  b->RequestFocus();
  EXPECT_EQ(log.front(), "b sees a>b") << "the one that left hears no more";
  delete window;
}

TEST_F(VFocusMgrTest, ARefusingHolderKeepsTheFocus) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  struct Stubborn : Field {
    using Field::Field;
    // The refusal has to stop both ways of moving the focus: b's request answers false, and Tab
    // leaves a as the holder.
    bool CanLoseFocus() override { return false; }
  };
  auto* a = new Stubborn(window, 10, "a", &log);
  auto* b = new Field(window, 40, "b", &log);
  a->RequestFocus();
  EXPECT_FALSE(b->RequestFocus());
  EXPECT_EQ(window->GetFocusFrame(), a);
  Key('\t', 48);
  EXPECT_EQ(window->GetFocusFrame(), a);
  delete window;
}

TEST_F(VFocusMgrTest, DeactivatingTheWindowTakesTheFocusAndActivatingGivesTheDefaultIt) {
  std::vector<std::string> log;
  VWindow* window = Shown(0, 30, 300, 200);
  auto* a = new Field(window, 10, "a", &log);
  auto* b = new Field(window, 40, "b", &log);
  a->MakeDefaultFrame();
  // Giving b the focus first separates the last holder from the default frame: activation must
  // choose a, not return to b.
  b->RequestFocus();
  EXPECT_EQ(VFocusMgr::GetCurrent(), window->GetFocusMgr());
  window->SendMessage(window, kMsgDeactivateWindow, 0);
  EXPECT_FALSE(window->IsInActiveWindow());
  EXPECT_FALSE(b->IsFocused());
  EXPECT_EQ(VFocusMgr::GetCurrent(), nullptr);
  window->SendMessage(window, kMsgActivateWindow, 0);
  EXPECT_TRUE(window->IsInActiveWindow());
  EXPECT_EQ(window->GetFocusFrame(), a);
  delete window;
}

TEST_F(VFocusMgrTest, WindowsSharingAManagerCountAsItsUsers) {
  VWindow* first = Shown(0, 30, 300, 200);
  VWindow* second = Shown(400, 30, 300, 200);
  std::vector<std::string> log;
  // Only second gets a frame, so the count of 1 in the shared manager can come only from its old
  // order. The manager must survive the deletion of second, since first still uses it.
  new Field(second, 10, "s", &log);
  VFocusMgr* shared = first->GetFocusMgr();
  second->SetFocusMgr(shared);
  EXPECT_EQ(shared->GetUsers(), 2);
  EXPECT_EQ(shared->CountFocusOrder(), 1) << "the new manager takes over the old one's order";
  delete second;
  EXPECT_EQ(shared->GetUsers(), 1) << "the window that goes leaves the manager to the other";
  delete first;
}

}  // namespace
