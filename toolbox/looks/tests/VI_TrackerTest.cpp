// The trackers driven by the mouse: the press is injected on the headless screen, and each time
// the tracking loop waits at the host's wait point a watched pipe takes the next step of the path
// (a move, then the release), so that the loop sees the mouse as a hand would move it.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/looks/VI_Tracker.h"
#include "toolbox/looks/tests/LookScreen.h"
#include "toolbox/looks/tests/LookSheets.h"

namespace {

// A path of local points followed by the release at the last one; each step also notes the
// object's highlight state as the loop left it.
class ScriptedMouse {
 public:
  // Each step first moves the manual clock by `pause` nanoseconds, as if the hand waited.
  ScriptedMouse(const VIObj& object, std::vector<TbPoint> path, uint64_t pause = 0)
      : fObject(object), fPath(std::move(path)), fPause(pause) {
    if (pipe(fPipe) != 0) fPipe[0] = fPipe[1] = -1;
    if (fPipe[1] >= 0 && write(fPipe[1], "x", 1) != 1) fPipe[1] = -1;
    HostWatchDescriptor(fPipe[0], POLLIN, Step, this);
  }
  ~ScriptedMouse() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  ScriptedMouse(const ScriptedMouse&) = delete;
  ScriptedMouse& operator=(const ScriptedMouse&) = delete;

  // The highlight states seen before each step, one digit each.
  std::string states;

 private:
  static DisplayPoint Global(TbPoint local) {
    TbLocalToGlobal(&local);
    return DisplayPoint{.v = local.v, .h = local.h};
  }
  static void Step(int, short, void* data) {
    auto* self = static_cast<ScriptedMouse*>(data);
    self->states += char('0' + self->fObject.hiliteState);
    HostClockAdvance(self->fPause);
    if (self->fNext < self->fPath.size()) {
      DisplayMoveMouse(Global(self->fPath[self->fNext++]));
    } else {
      DisplayInjectMouseUp(DisplayGetMouse());
    }
  }

  const VIObj& fObject;
  std::vector<TbPoint> fPath;
  size_t fNext = 0;
  uint64_t fPause = 0;
  int fPipe[2] = {-1, -1};
};

class TrackerTest : public LookScreen {
 protected:
  void SetUp() override {
    LookScreen::SetUp();
    HostClockUseManualTime(true, 1000000000ull);
  }
  void TearDown() override {
    HostClockUseManualTime(false);
    LookScreen::TearDown();
  }

  // Presses at start, follows the path and releases at its last point (at start without one).
  bool Track(VIObj& object, TbPoint start, std::vector<TbPoint> path, std::string* states = nullptr,
             uint64_t pause = 0) {
    TbPoint global = start;
    TbLocalToGlobal(&global);
    DisplayInjectMouseDown(DisplayPoint{.v = global.v, .h = global.h});
    ScriptedMouse mouse(object, std::move(path), pause);
    const bool clicked = object.TrackMouse(&start, Look(kLook2000));
    if (states) *states = mouse.states;
    stillDown = DisplayIsButtonDown();
    DisplayClearInput();
    return clicked;
  }

  bool stillDown = false;  // tracking ended before the release
  static constexpr TbRect kBounds{20, 20, 44, 120};
  static constexpr TbPoint kInside{30, 60};
  static constexpr TbPoint kOutside{80, 200};
};

TEST_F(TrackerTest, APushButtonIsClickedWhenReleasedInside) {
  VIObj button;
  MakeObject(button, kLookPushButton, 2, kBounds, "Push");
  std::string states;
  EXPECT_TRUE(Track(button, kInside, {}, &states));
  EXPECT_EQ(states, "1") << "pressed while held";
  EXPECT_EQ(button.hiliteState, kHiliteHighlighted);
  EXPECT_EQ(button.clicked, 1);
  EXPECT_EQ(button.data.result, 1);
  EXPECT_EQ(button.clickKind, 1);
}

TEST_F(TrackerTest, DraggedOutAndReleasedOutsideNothingIsClicked) {
  struct Case {
    int16_t lookKind;
    uint8_t type;
    const char* title;
  };
  const Case cases[] = {{kLookPushButton, 2, "Push"}, {kLookCheckBox, 4, "Check"}, {kLookRadioButton, 3, "Radio"},
                        {kLookThermometer, 12, nullptr}};
  for (const Case& c : cases) {
    VIObj object;
    MakeObject(object, c.lookKind, c.type, kBounds, c.title);
    object.data.value = 1;
    std::string states;
    EXPECT_FALSE(Track(object, kInside, {kOutside}, &states)) << "look kind " << c.lookKind;
    EXPECT_EQ(states, "12") << "pressed, then pressed with the mouse outside; look kind " << c.lookKind;
    EXPECT_EQ(object.hiliteState, kHiliteNormal);
    EXPECT_EQ(object.clicked, 0);
    EXPECT_EQ(object.data.value, 1) << "the starting value is kept; look kind " << c.lookKind;
  }
}

TEST_F(TrackerTest, ChecksAndRadiosStepTheirValue) {
  struct Case {
    int16_t lookKind;
    uint8_t extraFlags;
    int32_t before;
    int32_t after;
  };
  const Case cases[] = {{kLookCheckBox, 0, 0, 1},           {kLookCheckBox, 0, 1, 0},
                        {kLookCheckBox, 0, 2, 0},           {kLookRadioButton, 0, 0, 1},
                        {kLookCheckBox, kIObjThreeState, 0, 1}, {kLookCheckBox, kIObjThreeState, 1, 2},
                        {kLookCheckBox, kIObjThreeState, 2, 0}};
  for (const Case& c : cases) {
    VIObj object;
    MakeObject(object, c.lookKind, c.lookKind == kLookCheckBox ? 4 : 3, kBounds, "Choice");
    object.data.flags |= c.extraFlags;
    object.data.value = c.before;
    // Out and back in before the release: the value changes only at a release inside.
    EXPECT_TRUE(Track(object, kInside, {kOutside, kInside}));
    EXPECT_EQ(object.data.value, c.after) << "look kind " << c.lookKind << " from " << c.before;
    EXPECT_EQ(object.hiliteState, kHiliteHighlighted);
    EXPECT_EQ(object.data.result, 1);
  }
}

TEST_F(TrackerTest, ABooleanPairTracksTheItemUnderThePress) {
  VIObj pair;
  MakeObject(pair, kLookBooleanPair, 0, TbRect{20, 20, 40, 220}, "Yes;No");
  pair.data.value = 1;
  TbTextSize(9);
  const TbPoint onSecond{30, 210};
  EXPECT_TRUE(Track(pair, onSecond, {}));
  EXPECT_EQ(pair.data.value, 1) << "the second item pressed: its radio goes from 0 to 1";
  EXPECT_EQ(pair.data.lookKind, kLookBooleanPair);
  EXPECT_EQ(pair.data.bounds.left, 20) << "the object's own rectangle is back";
  EXPECT_EQ(pair.data.title[0], 6) << "and its own title";
  EXPECT_EQ(pair.hiliteState, kHiliteNormal);
}

TEST_F(TrackerTest, AButtonGridFollowsTheCellUnderTheMouse) {
  // 2 x 2 cells of 50 x 12: cell 2 at the top right, cell 3 at the bottom left.
  const TbPoint cell2{26, 100}, cell3{38, 40};
  VIObj grid;
  MakeObject(grid, kLookButtonGrid, 22, kBounds, "2;2");
  grid.data.value = 2;
  EXPECT_TRUE(Track(grid, cell2, {cell3}));
  EXPECT_EQ(grid.data.value, 3);
  EXPECT_EQ(grid.data.result, 1);

  VIObj outside;
  MakeObject(outside, kLookButtonGrid, 22, kBounds, "2;2");
  outside.data.value = 2;
  EXPECT_FALSE(Track(outside, cell2, {cell3, kOutside}));
  EXPECT_EQ(outside.data.value, 2) << "released outside: the starting cell";
  EXPECT_EQ(outside.data.result, 0);
  EXPECT_EQ(outside.clicked, 0);
}

TEST_F(TrackerTest, ObjectsWithoutATrackerAnswerFalseUnchanged) {
  const int16_t kinds[] = {kLookLine, kLookRuler, kLookRectangle, kLookGroupBox, kLookPlain, kLookSplitter,
                           kLookScrollBar};
  for (int16_t kind : kinds) {
    VIObj object;
    MakeObject(object, kind, 0, kBounds, nullptr);
    object.data.value = 7;
    EXPECT_FALSE(Track(object, kInside, {})) << "look kind " << kind;
    EXPECT_EQ(object.data.value, 7);
    EXPECT_EQ(object.hiliteState, kHiliteNormal);
    EXPECT_EQ(object.clicked, 0);
  }
}

TEST_F(TrackerTest, ABevelButtonClicksOrSticksByItsType) {
  // Type 18 is clicked like a push button; type 19 keeps its state as a value.
  VIObj clicked;
  MakeObject(clicked, kLookBevelButton, 18, kBounds, "Bevel;;;0;1;0;2;10;10;0;0");
  EXPECT_TRUE(Track(clicked, kInside, {}));
  EXPECT_EQ(clicked.hiliteState, kHiliteHighlighted);
  EXPECT_EQ(clicked.data.value, 0);

  VIObj sticky;
  MakeObject(sticky, kLookBevelButton, 19, kBounds, "Toggle;;;0;1;0;8;10;10;0;0");
  EXPECT_TRUE(Track(sticky, kInside, {}));
  EXPECT_EQ(sticky.data.value, 1);
  EXPECT_TRUE(Track(sticky, kInside, {}));
  EXPECT_EQ(sticky.data.value, 0);
}

TEST_F(TrackerTest, AButtonReleasedWithoutTheButtonDownEndsAtTheStart) {
  VIObj button;
  MakeObject(button, kLookPushButton, 2, kBounds, "Push");
  TbPoint start = kInside;
  DisplayClearInput();  // the button is already up
  EXPECT_TRUE(button.TrackMouse(&start, Look(kLook2000)));
  EXPECT_EQ(button.hiliteState, kHiliteHighlighted);
}

// A bevel whose parameters did not parse is a plain 3D frame: it goes down while the mouse is in
// it; with both frame bits it goes down on the press alone, and with the first one held still past
// the double-click time it ends tracking before the release.
TEST_F(TrackerTest, APlain3DFrameFollowsItsFrameBits) {
  struct Case {
    const char* what;
    uint8_t flags2;
    std::vector<TbPoint> path;
    uint64_t pause;
    bool clicked;
    int32_t result;
    bool endsEarly;
  };
  const TbPoint nudged{int16_t(kInside.v), int16_t(kInside.h + 1)};
  const Case cases[] = {{"released inside", 0, {}, 0, true, 1, false},
                        {"released outside", 0, {kOutside}, 0, false, 0, false},
                        {"down on the press", 3, {}, 0, false, 1, true},
                        {"held still", 1, {nudged}, 2000000000ull, true, 1, true},
                        {"moved away first", 1, {TbPoint{30, 90}, TbPoint{30, 91}}, 2000000000ull, true, 1, false}};
  for (const Case& c : cases) {
    VIObj frame;
    MakeObject(frame, kLookBevelButton, 18, kBounds, "Plain");
    frame.data.flags2 = c.flags2;
    EXPECT_EQ(Track(frame, kInside, c.path, nullptr, c.pause), c.clicked) << c.what;
    EXPECT_EQ(frame.data.result, c.result) << c.what;
    EXPECT_EQ(stillDown, c.endsEarly) << c.what;
  }
}

// A press on a tab selects it at once; the release does not matter.
TEST_F(TrackerTest, ATabControlSelectsTheTabUnderThePress) {
  VIObj tabs;
  MakeObject(tabs, kLookTabControl, 16, TbRect{20, 20, 120, 300}, nullptr);
  auto* block = MakeTabs({"One", "Two", "Three"}, 0, -1);
  tabs.data.items = block;
  tabs.ownsItems = 1;
  Look(kLook2000)->LayoutTabs(tabs);
  const TbRect third = block->GetTab(2)->tabRect;
  const TbPoint onThird{int16_t((third.top + third.bottom) / 2), int16_t((third.left + third.right) / 2)};
  EXPECT_TRUE(Track(tabs, onThird, {kOutside}));
  EXPECT_EQ(tabs.data.result, 2);
  EXPECT_EQ(block->selected, 2);
  EXPECT_TRUE(stillDown) << "tracking ends with the press";
}

}  // namespace
