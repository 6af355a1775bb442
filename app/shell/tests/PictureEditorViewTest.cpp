// The picture editor on the headless screen, driven by input injected as a user's: the stand-alone
// editor opens on a white picture, a tool chosen as its tool bar's button chooses it, a press, mouse
// moves and a release draw into the picture; the pixels are read back from the edit bitmap, from the
// window and from the picture handed back when the user keeps the changes. Undo takes back the last
// stroke; a selection is lifted, moved with the mouse and the keys, and undone twice (moved back,
// then moved again).
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/toolkit/IconEditorArea.h"
#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconSelection.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogProcess.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/VCommand.h"

namespace {

constexpr uint8_t kReturn = 13, kReturnCode = 0x24, kEscape = 27, kEscapeCode = 0x35;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int32_t kWidth = 40, kHeight = 30;

using Pixel = std::pair<int32_t, int32_t>;

// A white language picture of the size.
TbHandle WhitePicture(int32_t width, int32_t height) {
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  recorder.SetBackRGB(kWhite);
  recorder.EraseRectCoords(0, 0, width, height);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

// A language picture drawn into a bitmap of its size, to read its pixels.
std::unique_ptr<VOffscreenPainter> PixelsOf(TbHandle handle, int32_t* width, int32_t* height) {
  if (!handle) return nullptr;
  auto* image = dynamic_cast<VImageData*>(PictureValueFromHandle(handle, TbGetHandleSize(handle), false, false));
  if (!image) return nullptr;
  VPicture picture(image);
  *width = picture.GetWidth();
  *height = picture.GetHeight();
  auto bitmap = std::make_unique<VOffscreenPainter>(*width, *height, 32);
  bitmap->SetBackRGB(kWhite);
  bitmap->EraseRectCoords(0, 0, *width, *height);
  picture.SetPosition(0, 0);
  bitmap->DrawPicture(picture, 1.0);
  return bitmap;
}

uint32_t At(VPainter& painter, int32_t x, int32_t y) { return painter.GetPixel(x, y) & 0xFFFFFF; }

// The dark pixels of a bitmap's rectangle.
std::set<Pixel> Dark(VPainter& painter, int32_t width, int32_t height) {
  std::set<Pixel> dark;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (At(painter, x, y) == kBlack) dark.insert({x, y});
  return dark;
}

// Mouse moves while the program waits: one point of the path at each wait (after a few waits, so
// that the press is taken first), then the button released where the path ends.
class DragPath {
 public:
  explicit DragPath(std::vector<DisplayPoint> path, uint16_t modifiers) : fPath(std::move(path)), fModifiers(modifiers) {
    if (pipe(fPipe) != 0) std::abort();
    if (write(fPipe[1], "x", 1) != 1) std::abort();
    HostWatchDescriptor(fPipe[0], POLLIN, Step, this);
  }
  ~DragPath() {
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }
  DragPath(const DragPath&) = delete;
  DragPath& operator=(const DragPath&) = delete;
  bool Done() const { return fDone; }

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<DragPath*>(data);
    if (self->fDone) return;
    if (self->fPause > 0) {
      --self->fPause;
    } else if (self->fNext < self->fPath.size()) {
      DisplayMoveMouse(self->fPath[self->fNext++]);
    } else if (DisplayIsButtonDown()) {
      DisplayInjectMouseUp(DisplayGetMouse(), self->fModifiers);
      DisplaySetModifiers(0);
      self->fDone = true;
    }
  }
  std::vector<DisplayPoint> fPath;
  uint16_t fModifiers;
  size_t fNext = 0;
  int fPause = 8;
  bool fDone = false;
  int fPipe[2] = {-1, -1};
};

// The editor running steps, one at each timer tick once the drag before is over, then closed with
// the cancel key as the user does, the question answered with a second key.
class ScriptedEditor : public VDU_NewPictureEditor {
 public:
  using Step = std::function<void(ScriptedEditor&)>;
  ScriptedEditor(TbHandle picture, std::vector<Step> steps, bool keep)
      : VDU_NewPictureEditor(nullptr, kPictureEditorKindPict, picture, "Editor"), fSteps(std::move(steps)), fKeep(keep) {}
  bool AfterOpen() override {
    VDU_NewPictureEditor::AfterOpen();
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    if (fDrag && !fDrag->Done()) return;
    if (DisplayIsButtonDown() || DisplayPendingInputCount() > 0) return;
    fDrag.reset();
    if (fNext < fSteps.size()) {
      fSteps[fNext++](*this);
      return;
    }
    SetTimer(0, 0);
    DisplayInjectKeyDown(kEscape, kEscapeCode);
    DisplayInjectKeyDown(fKeep ? kReturn : kEscape, fKeep ? kReturnCode : kEscapeCode);
  }

  // The global point at the middle of a picture pixel.
  DisplayPoint PointOf(int32_t x, int32_t y) const {
    VIconEditorView* view = GetView();
    int32_t sx = 0, sy = 0;
    view->GetScreenPosition(&sx, &sy);
    const int32_t zoom = view->GetZoom();
    return DisplayPoint{.v = int16_t(sy + view->GetMarginY() + y * zoom + zoom / 2),
                        .h = int16_t(sx + view->GetMarginX() + x * zoom + zoom / 2)};
  }
  // A press at the first pixel, moves through the others, a release at the last.
  void Drag(const std::vector<Pixel>& pixels, uint16_t modifiers = 0) {
    std::vector<DisplayPoint> path;
    for (const Pixel& p : pixels) path.push_back(PointOf(p.first, p.second));
    DisplaySetModifiers(modifiers);
    DisplayMoveMouse(path.front());
    DisplayInjectMouseDown(path.front(), modifiers);
    fDrag = std::make_unique<DragPath>(std::vector<DisplayPoint>(path.begin() + 1, path.end()), modifiers);
  }
  // As its button on the tool bar does.
  void ChooseTool(int16_t tool) { GetArea()->HandleCommand(nullptr, kEditorTools + tool, 0); }
  // The colour the window shows at the middle of a picture pixel.
  uint32_t Shown(int32_t x, int32_t y) const {
    TbWindowPtr window = TbGetWindowList();
    TbRect content{};
    TbGetWindowContentRect(window, &content);
    const DisplayPoint at = PointOf(x, y);
    return GetPixel(TbGetPortHDCOf(&window->port), at.h - content.left, at.v - content.top) & 0xFFFFFF;
  }
  VOffscreenPainter& Edit() const { return *GetData()->GetEditPainter(); }

 private:
  std::vector<Step> fSteps;
  bool fKeep;
  size_t fNext = 0;
  std::unique_ptr<DragPath> fDrag;
};

class PictureEditorViewTest : public DialogProcessFixture {
 protected:
  void SetUp() override {
    DialogProcessFixture::SetUp();
    SetAlertsAllowed(true);
  }
  void TearDown() override {
    SetAlertsAllowed(false);
    DialogProcessFixture::TearDown();
  }
  // Runs the steps in the editor over a white picture; the picture handed back.
  TbHandle Edit(std::vector<ScriptedEditor::Step> steps, bool keep = true) {
    TbHandle given = WhitePicture(kWidth, kHeight);
    EXPECT_NE(given, nullptr);
    TbHandle result = nullptr;
    RunWithEvents([&] {
      ScriptedEditor editor(given, std::move(steps), keep);
      editor.Open(0, 1);
      result = editor.TakeResult();
    });
    TbDisposeHandle(given);
    return result;
  }
};

std::set<Pixel> Row(int32_t y, int32_t from, int32_t to) {
  std::set<Pixel> row;
  for (int32_t x = from; x <= to; ++x) row.insert({x, y});
  return row;
}

// Each tool's drag, at zoom 1 and zoomed: the pixels it leaves, on the screen too, and the picture
// kept; undo then takes the stroke back.
TEST_F(PictureEditorViewTest, ADragDrawsTheToolsPixelsAndUndoTakesTheStrokeBack) {
  struct Case {
    const char* what;
    int16_t tool;
    int16_t zoom;
    std::vector<Pixel> path;
    uint16_t modifiers;
    std::set<Pixel> drawn;
  };
  std::set<Pixel> frame = Row(5, 5, 14);
  for (const Pixel& p : Row(12, 5, 14)) frame.insert(p);
  for (int32_t y = 5; y <= 12; ++y) frame.insert({5, y}), frame.insert({14, y});
  const Case kCases[] = {
      {"a pencil click leaves one dot", kToolPencil, 1, {{7, 9}}, 0, {{7, 9}}},
      {"a pencil drag a line", kToolPencil, 1, {{3, 4}, {6, 4}, {10, 4}}, 0, Row(4, 3, 10)},
      {"zoomed by 4, a pencil drag marks the pixels under the pointer", kToolPencil, 4, {{2, 2}, {5, 2}, {8, 2}}, 0,
       Row(2, 2, 8)},
      {"the pencil with Shift locks to the first axis", kToolPencil, 1, {{2, 10}, {7, 11}, {12, 14}},
       kDisplayShiftKey, Row(10, 2, 12)},
      {"a line from end to end", kToolLine, 1, {{4, 20}, {9, 20}, {15, 20}}, 0, Row(20, 4, 15)},
      {"a rectangle framed over the dragged box", kToolRect, 1, {{5, 5}, {10, 9}, {15, 13}}, 0, frame},
      {"a rectangle click draws nothing", kToolRect, 1, {{8, 8}}, 0, {}},
  };
  for (const Case& c : kCases) {
    std::set<Pixel> afterDrag, afterUndo;
    uint32_t shown = 0;
    TbHandle result = Edit({
        [&](ScriptedEditor& e) {
          e.GetView()->SetZoom(c.zoom);
          e.ChooseTool(c.tool);
        },
        [&](ScriptedEditor& e) { e.Drag(c.path, c.modifiers); },
        [&](ScriptedEditor& e) {
          afterDrag = Dark(e.Edit(), kWidth, kHeight);
          if (!c.drawn.empty()) shown = e.Shown(c.drawn.begin()->first, c.drawn.begin()->second);
          e.GetView()->SendMessage(nullptr, kEditorUndo, 0);
          afterUndo = Dark(e.Edit(), kWidth, kHeight);
          e.GetView()->SendMessage(nullptr, kEditorUndo, 0);  // one level: the stroke stays undone
        },
        [&](ScriptedEditor& e) { e.Drag(c.path, c.modifiers); },
    });
    EXPECT_EQ(afterDrag, c.drawn) << c.what;
    if (!c.drawn.empty()) EXPECT_EQ(shown, kBlack) << c.what << ": on the screen";
    EXPECT_TRUE(afterUndo.empty()) << c.what << ": undone";
    int32_t width = 0, height = 0;
    std::unique_ptr<VOffscreenPainter> kept = PixelsOf(result, &width, &height);
    ASSERT_NE(kept, nullptr) << c.what;
    EXPECT_EQ(std::make_pair(width, height), std::make_pair(kWidth, kHeight)) << c.what;
    EXPECT_EQ(Dark(*kept, width, height), c.drawn) << c.what << ": the picture kept, drawn again after the undo";
    TbDisposeHandle(result);
  }
}

// The paint bucket fills the connected area with the back colour; an Alt-click picks that colour
// instead; the eraser paints it; the picker takes the fore colour from a pixel.
TEST_F(PictureEditorViewTest, TheBucketThePickersAndTheEraserWorkWithTheTwoColours) {
  std::set<Pixel> afterFill, afterAlt, afterErase;
  uint32_t back = 0, picked = 0, fore = 0;
  TbHandle result = Edit({
      [](ScriptedEditor& e) {
        e.GetView()->SetZoom(2);
        e.ChooseTool(kToolRect);
      },
      [](ScriptedEditor& e) { e.Drag({{2, 2}, {12, 12}}); },
      [](ScriptedEditor& e) {
        e.GetView()->SetBackColor(0x000000);
        e.ChooseTool(kToolBucket);
      },
      [](ScriptedEditor& e) { e.Drag({{6, 6}}); },
      [&](ScriptedEditor& e) { afterFill = Dark(e.Edit(), kWidth, kHeight); },
      [](ScriptedEditor& e) { e.Drag({{30, 20}}, kDisplayOptionKey); },  // Alt: picks white as the back colour
      [&](ScriptedEditor& e) {
        back = e.GetView()->GetBackColor();
        afterAlt = Dark(e.Edit(), kWidth, kHeight);
        e.ChooseTool(kToolEraser);
        e.GetView()->SetBackColor(0xFFFFFF);
      },
      [](ScriptedEditor& e) { e.Drag({{2, 6}, {2, 8}}); },
      [&](ScriptedEditor& e) {
        afterErase = Dark(e.Edit(), kWidth, kHeight);
        e.GetView()->SetForeColor(0xFFFFFF);
        e.ChooseTool(kToolForePicker);
      },
      [](ScriptedEditor& e) { e.Drag({{5, 5}}); },
      [&](ScriptedEditor& e) {
        picked = e.GetView()->GetForeColor();
        fore = uint32_t(e.GetView()->GetCommandLong(kEditorForeColor));
      },
  });
  std::set<Pixel> box;
  for (int32_t y = 2; y < 12; ++y)
    for (int32_t x = 2; x < 12; ++x) box.insert({x, y});
  EXPECT_EQ(afterFill, box) << "the frame's inside filled, the outside not";
  EXPECT_EQ(back, 0xFFFFFFu) << "picked";
  EXPECT_EQ(afterAlt, box) << "nothing filled by the Alt-click";
  for (int32_t y = 6; y <= 8; ++y) EXPECT_EQ(afterErase.count({2, y}), 0u) << "erased at row " << y;
  EXPECT_EQ(afterErase.size(), box.size() - 3);
  EXPECT_EQ(picked, 0x000000u);
  EXPECT_EQ(fore, 0x000000u) << "command 301 follows";
  if (result) TbDisposeHandle(result);
}

// The fore colour chosen in the tool bar's colour chooser (its command holds the painter's colour)
// is what the pencil draws with.
TEST_F(PictureEditorViewTest, TheChosenForeColourIsThePencils) {
  constexpr uint32_t kRedRef = 0x0000FF;  // red as the painter writes it
  uint32_t drawn = 0, fore = 0;
  TbHandle result = Edit({
      [](ScriptedEditor& e) {
        e.GetArea()->GetCommand(kEditorForeColor)->SetLong(nullptr, int32_t(kRedRef), 0);
        e.HandleCommand(nullptr, kEditorForeColor, 0);  // as the chooser tells of its choice
      },
      [](ScriptedEditor& e) { e.Drag({{6, 6}}); },
      [&](ScriptedEditor& e) {
        drawn = At(e.Edit(), 6, 6);
        fore = e.GetView()->GetForeColor();
      },
  });
  EXPECT_EQ(fore, 0xFF0000u) << "the view's colour is RGB";
  EXPECT_EQ(drawn, kRedRef);
  if (result) TbDisposeHandle(result);
}

// A marquee lifts a selection (a hole in the reference bitmap); dragging it moves it; an arrow key
// moves it one more pixel; undo moves it back and a second undo moves it again; Enter drops it.
TEST_F(PictureEditorViewTest, ASelectionLiftedMovesWithTheMouseAndTheKeysAndUndoAlternates) {
  VRect afterDrag, afterKey, afterUndo, afterRedo;
  bool lifted = false;
  std::set<Pixel> dropped;
  TbHandle result = Edit({
      [](ScriptedEditor& e) {
        e.GetView()->SetZoom(3);
        e.ChooseTool(kToolPencil);
      },
      [](ScriptedEditor& e) { e.Drag({{4, 4}, {7, 4}}); },
      [](ScriptedEditor& e) { e.ChooseTool(kToolRectMarquee); },
      [](ScriptedEditor& e) { e.Drag({{2, 2}, {6, 5}, {10, 7}}); },
      [&](ScriptedEditor& e) {
        VIconSelection* selection = e.GetData()->GetSelection();
        ASSERT_NE(selection, nullptr);
        lifted = At(*e.GetData()->GetReferencePainter(), 4, 4) == kWhite;
      },
      [](ScriptedEditor& e) { e.Drag({{4, 3}, {10, 8}, {14, 13}}); },
      [&](ScriptedEditor& e) {
        afterDrag = e.GetData()->GetSelection()->GetRect();
        DisplayInjectKeyDown(29, 0x7C);  // right arrow
      },
      [&](ScriptedEditor& e) {
        afterKey = e.GetData()->GetSelection()->GetRect();
        e.GetView()->SendMessage(nullptr, kEditorUndo, 0);
        afterUndo = e.GetData()->GetSelection()->GetRect();
        e.GetView()->SendMessage(nullptr, kEditorUndo, 0);
        afterRedo = e.GetData()->GetSelection()->GetRect();
        DisplayInjectKeyDown(3, 0x4C);  // Enter
      },
      [&](ScriptedEditor& e) {
        EXPECT_EQ(e.GetData()->GetSelection(), nullptr) << "dropped";
        dropped = Dark(e.Edit(), kWidth, kHeight);
      },
  });
  EXPECT_TRUE(lifted) << "the reference keeps a hole where the selection came from";
  EXPECT_EQ(afterDrag.GetLeft(), 12);
  EXPECT_EQ(afterDrag.GetTop(), 12);
  EXPECT_EQ(afterDrag.GetWidth(), 8);
  EXPECT_EQ(afterDrag.GetHeight(), 5);
  EXPECT_EQ(afterKey.GetLeft(), 13);
  EXPECT_EQ(afterUndo.GetLeft(), 12) << "moved back";
  EXPECT_EQ(afterRedo.GetLeft(), 13) << "moved again";
  EXPECT_EQ(dropped, Row(14, 15, 18)) << "the stroke moved with the selection";
  if (result) TbDisposeHandle(result);
}

}  // namespace
