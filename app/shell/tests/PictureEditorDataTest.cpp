// The picture editor's data, cell matrix, selections, view and tools below the window: the edit and
// reference bitmaps (commit, revert, resize, the result handed over), the matrix operations on a
// picture whose cells each have a colour of their own, the selections' undo, stamps, clipboard and
// handles, the view's zoom and centring, and the tools' drags with the modifier keys held.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconSelection.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

// A language picture of the size, white.
TbHandle WhitePicture(int32_t width, int32_t height) {
  // The white comes from erasing with the background colour, so the picture holds a drawing of its
  // whole area. The handle returned is the caller's to dispose, and is nullptr when recording
  // fails.
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  recorder.SetBackRGB(kWhite);
  recorder.EraseRectCoords(0, 0, width, height);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

// The mask drops the top byte, so the result can be compared directly with kWhite, kBlack and
// CellColor.
uint32_t At(VPainter& painter, int32_t x, int32_t y) { return painter.GetPixel(x, y) & 0xFFFFFF; }

// The colour of cell k (COLORREF order does not matter: only equality is compared).
uint32_t CellColor(int32_t k) { return uint32_t(0x202020 + 0x100000 * k); }

// Editor data over a white picture, editing.
std::unique_ptr<VIconEditorPictData> Editing(int32_t width, int32_t height) {
  TbHandle picture = WhitePicture(width, height);
  auto data = std::make_unique<VIconEditorPictData>(picture, true);
  if (picture) TbDisposeHandle(picture);
  // The edit painter exists only while editing, so this has to succeed before a test calls
  // GetEditPainter. The handle above has been released by then, and later steps work on the data
  // alone.
  EXPECT_TRUE(data->BeginEdit());
  return data;
}

// A matrix of columns x rows cells of the size, cell k painted CellColor(k), in the matrix mode.
std::unique_ptr<VIconEditorPictData> Matrix(int32_t columns, int32_t rows, int32_t cell) {
  auto data = Editing(columns * cell, rows * cell);
  VOffscreenPainter& edit = *data->GetEditPainter();
  // The data is still a single cell here, so the edit bitmap covers the whole picture and takes
  // full coordinates. In a 3 x 2 matrix of 8-pixel cells, cell 5 goes to (2 * 8, 1 * 8) = (16, 8).
  for (int32_t k = 0; k < columns * rows; ++k) {
    edit.SetFillRGB(CellColor(k));
    edit.SetFillPattern(6);
    edit.FillRectCoords((k % columns) * cell, (k / columns) * cell, cell, cell);
  }
  // The colours have to reach the reference before the mode changes, because in matrix mode the
  // edit bitmap shows only the current cell. SetMode answers 1 when it accepts the counts and 0
  // when it refuses them.
  data->Commit();
  EXPECT_EQ(data->SetMode(1, columns, rows, true), 1);
  return data;
}

// The colours at the middles of the whole picture's cells, in linear order (white cells as white).
std::vector<uint32_t> Cells(VIconEditorPictData& data) {
  const int32_t width = data.GetFullWidth(), height = data.GetFullHeight();
  VOffscreenPainter whole(width, height, 32);
  // Reads the picture through DrawReference, so a test that has drawn into the edit bitmap commits
  // first. One pixel at the middle of a cell stands for the whole cell: with 8-pixel cells that is
  // (4, 4), well away from the neighbours.
  data.DrawReference(VRect(0, 0, width, height), whole, VRect(0, 0, width, height), 0);
  std::vector<uint32_t> cells;
  for (int32_t r = 0; r < data.GetRowCount(); ++r)
    for (int32_t c = 0; c < data.GetColumnCount(); ++c)
      cells.push_back(At(whole, c * data.GetCellWidth() + data.GetCellWidth() / 2,
                         r * data.GetCellHeight() + data.GetCellHeight() / 2));
  return cells;
}

// The places of the pure black pixels as (x, y) pairs, so that a drawn shape can be compared as a
// whole with an expected set.
std::set<std::pair<int32_t, int32_t>> Dark(VPainter& painter, int32_t width, int32_t height) {
  std::set<std::pair<int32_t, int32_t>> dark;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (At(painter, x, y) == kBlack) dark.insert({x, y});
  return dark;
}

TEST(PictureEditorData, TheResultIsHandedOverOnlyOnceEditingHasEnded) {
  auto data = Editing(20, 10);
  // Asking too early must neither give a handle nor mark the data as delivered, or the real result
  // could not be fetched after EndEdit.
  EXPECT_TRUE(data->TakeResult().IsEmpty());
  EXPECT_FALSE(data->IsDelivered()) << "not while editing";
  data->EndEdit(true, false);
  VIconEditorResult result = data->TakeResult();
  ASSERT_NE(result.handle, nullptr);
  EXPECT_TRUE(data->IsDelivered());
  EXPECT_EQ(data->GetEditPainter(), nullptr) << "the painters go with the edit";
  // The handle taken from the result belongs to the caller, so the test disposes it.
  TbDisposeHandle(result.handle);
}

TEST(PictureEditorData, AReadOnlyPictureNeverEntersEditing) {
  TbHandle picture = WhitePicture(8, 8);
  VIconEditorPictData data(picture, true);
  TbDisposeHandle(picture);
  data.SetReadOnly(true);
  EXPECT_FALSE(data.BeginEdit());
  EXPECT_FALSE(data.IsEditing());
}

TEST(PictureEditorData, ACommitUnderAFloatingSelectionWithoutStampsKeepsTheReference) {
  auto data = Editing(20, 10);
  data->SetSelection(std::make_unique<VIconRectSelection>(*data->GetEditPainter(), VRect(2, 2, 4, 4)));
  data->GetEditPainter()->SetFillRGB(kBlack);
  // The black square lies outside the selection's rectangle, which covers 2 to 5 both ways. The
  // reference stays white there because the whole commit is held back, not because the selection
  // hides the spot.
  data->GetEditPainter()->FillRectCoords(10, 5, 2, 2);
  data->Commit();
  EXPECT_EQ(At(*data->GetReferencePainter(), 10, 5), kWhite);
  data->GetSelection()->Stamp();
  data->Commit();
  EXPECT_FALSE(data->GetSelection()->HasStampedCopies()) << "the stamps are committed";
}

TEST(PictureEditorData, ResizingCutsOrExtendsAtTheRightAndBottomOrScales) {
  // Mode 0 keeps the pixels at their size and adds white, mode 1 stretches them. (2, 2) lies in
  // the old 10 x 10 area and is black either way; (25, 15) lies beyond it, so it is black only
  // when scaled.
  const struct {
    int16_t mode;
    uint32_t inCorner, farAway;
  } kCases[] = {{0, kBlack, kWhite}, {1, kBlack, kBlack}};
  for (const auto& c : kCases) {
    auto data = Editing(10, 10);
    data->GetEditPainter()->SetFillRGB(kBlack);
    data->GetEditPainter()->FillRectCoords(0, 0, 10, 10);
    // The black has not been committed, so this also checks that a resize carries along what is
    // only in the edit bitmap. With a single cell, the cell's height is the full height.
    ASSERT_TRUE(data->Resize(30, 20, c.mode));
    EXPECT_EQ(data->GetFullWidth(), 30);
    EXPECT_EQ(data->GetCellHeight(), 20);
    EXPECT_EQ(At(*data->GetEditPainter(), 2, 2), c.inCorner) << "mode " << c.mode;
    EXPECT_EQ(At(*data->GetEditPainter(), 25, 15), c.farAway) << "mode " << c.mode;
  }
}

TEST(PictureEditorMatrix, TheOperationsMoveTheCellsAsTheyShould) {
  const uint32_t blank = kWhite;
  struct Case {
    const char* what;
    int32_t columns, rows;
    std::function<int16_t(VIconEditorPictData&)> operation;
    int32_t columnsAfter, rowsAfter;
    std::vector<uint32_t> cells;
  };
  // Cells are numbered row by row, and deleting or inserting cells shifts the later ones along
  // that order. The insertion at index 1 pushes the sixth cell out of the 3 x 2 grid, so a third
  // row appears and its last two places are blank. Deleting cells keeps the grid's size and fills
  // the end with blanks, whereas deleting columns makes the grid narrower. An insertion with false
  // copies from the index given last.
  const Case kCases[] = {
      {"columns 1 and 2 of 4 deleted", 4, 1, [](VIconEditorPictData& d) { return d.DeleteColumns(1, 2); }, 2, 1,
       {CellColor(0), CellColor(3)}},
      {"one cell inserted into a full 3 x 2 grid", 3, 2,
       [](VIconEditorPictData& d) { return d.InsertCells(1, 1, true, 0); }, 3, 3,
       {CellColor(0), blank, CellColor(1), CellColor(2), CellColor(3), CellColor(4), CellColor(5), blank, blank}},
      {"two cells deleted from index 1 of 2 x 2", 2, 2, [](VIconEditorPictData& d) { return d.DeleteCells(1, 2); },
       2, 2, {CellColor(0), CellColor(3), blank, blank}},
      {"a row inserted as a copy of row 0", 2, 2, [](VIconEditorPictData& d) { return d.InsertRows(1, 1, false, 0); },
       2, 3, {CellColor(0), CellColor(1), CellColor(0), CellColor(1), CellColor(2), CellColor(3)}},
      {"a blank column inserted first", 2, 1, [](VIconEditorPictData& d) { return d.InsertColumns(0, 1, true, 0); },
       3, 1, {blank, CellColor(0), CellColor(1)}},
  };
  for (const Case& c : kCases) {
    auto data = Matrix(c.columns, c.rows, 8);
    EXPECT_EQ(c.operation(*data), 1) << c.what;
    EXPECT_EQ(data->GetColumnCount(), c.columnsAfter) << c.what;
    EXPECT_EQ(data->GetRowCount(), c.rowsAfter) << c.what;
    EXPECT_EQ(Cells(*data), c.cells) << c.what;
  }
}

TEST(PictureEditorMatrix, NavigationWrapsAndRefusesCountsTooLarge) {
  auto data = Matrix(3, 2, 8);
  // Column 2 of row 1 is cell 1 * 3 + 2 = 5, the last of the six, so the next step has to wrap.
  data->GoToCell(2, 1, false);
  EXPECT_EQ(At(*data->GetEditPainter(), 4, 4), CellColor(5)) << "the edit bitmap shows the current cell";
  data->NextCell();
  int16_t column = -1, row = -1;
  data->GetCurrentCell(&column, &row);
  EXPECT_EQ(std::make_pair(column, row), std::make_pair(int16_t(0), int16_t(0))) << "after the last cell, the first";
  // Each flag starts as the opposite of what is expected, so one that GetMoveAbility left unset
  // would fail. At the first cell left and up are refused, although NextCell wraps at the end.
  bool left = true, right = false, up = true, down = false;
  data->GetMoveAbility(&left, &right, &up, &down);
  EXPECT_FALSE(left);
  EXPECT_TRUE(right);
  EXPECT_FALSE(up);
  EXPECT_TRUE(down);
  // The picture is 3 * 8 = 24 pixels wide, so 25 columns would be less than a pixel each. The
  // refusal must leave the three columns as they were.
  EXPECT_EQ(data->SetMode(1, 25, 1, true), 0) << "more columns than pixels";
  EXPECT_EQ(data->GetColumnCount(), 3);
  // Mode 0 makes the whole picture one cell again, hence the width of 24.
  EXPECT_EQ(data->SetMode(0, 1, 1, true), 1);
  EXPECT_EQ(data->GetCellWidth(), 24);
}

TEST(PictureEditorMatrix, ACentredCellResizeTakesTheMiddleRowsIntoTheMiddleOfTheWiderCell) {
  auto data = Matrix(1, 1, 16);
  // Rows 0 to 3 and 12 to 15 black, the middle white; then each cell 32 x 8, centred.
  VOffscreenPainter& edit = *data->GetEditPainter();
  edit.SetFillRGB(kBlack);
  edit.FillRectCoords(0, 0, 16, 4);
  edit.FillRectCoords(0, 12, 16, 4);
  edit.SetFillRGB(kWhite);
  edit.FillRectCoords(0, 4, 16, 8);
  // The height falls from 16 to 8, so (16 - 8) / 2 = 4 rows go at the top and at the bottom, which
  // are just the black ones; a cut from the bottom alone would keep rows 0 to 3 and leave dark
  // pixels. The width grows from 16 to 32, with 8 blank columns on each side, so x = 4 is new
  // ground.
  ASSERT_TRUE(data->Resize(32, 8, 12));
  EXPECT_EQ(data->GetCellWidth(), 32);
  EXPECT_EQ(data->GetCellHeight(), 8);
  std::set<std::pair<int32_t, int32_t>> dark = Dark(*data->GetEditPainter(), 32, 8);
  EXPECT_TRUE(dark.empty()) << "the middle eight rows were white";
  EXPECT_EQ(At(*data->GetEditPainter(), 4, 4), kWhite) << "blank left of the old cell";
}

TEST(PictureEditorSelections, UndoStampsTheClipboardAndTheHandles) {
  auto data = Editing(20, 20);
  VOffscreenPainter& edit = *data->GetEditPainter();
  edit.SetFillRGB(kBlack);
  edit.FillRectCoords(4, 4, 4, 4);
  // The selection is taken from the edit bitmap but its hole is drawn into the reference, so both
  // must hold the black square before it is lifted.
  data->Commit();
  // Lifted, then undone: the pixels go back.
  auto lifted = std::make_unique<VIconRectSelection>(edit, VRect(2, 2, 8, 8));
  lifted->DrawCleared(*data->GetReferencePainter());
  EXPECT_EQ(At(*data->GetReferencePainter(), 5, 5), kWhite) << "a hole where it came from";
  // Undo answers -1 when it has put the lifted pixels back, and 0 below, where the last action was
  // a paste and there is nothing to put back.
  EXPECT_EQ(lifted->Undo(*data->GetReferencePainter()), -1);
  EXPECT_EQ(At(*data->GetReferencePainter(), 5, 5), kBlack) << "given back";
  // Stamping twice at one place keeps one copy.
  lifted = std::make_unique<VIconRectSelection>(edit, VRect(2, 2, 8, 8));
  lifted->Stamp();
  lifted->Stamp();
  EXPECT_EQ(lifted->GetStampCount(), 1u);
  // A region copied and pasted: a region at (0, 0), white outside its region.
  auto* ring = new VRegion(VRegion::VRegionFromOval(VRect(2, 2, 8, 8)));
  VIconRegionSelection region(edit, VRect(2, 2, 8, 8), ring);
  // The scrap is emptied first, so what SelectionFromClipboard finds can only come from this copy.
  TbZeroScrap();
  region.CopyToClipboard();
  int16_t tool = 0;
  // The tool is handed back through the pointer: the lasso for a region, so that the pasted shape
  // can go on being handled as one.
  std::unique_ptr<VIconSelection> pasted = SelectionFromClipboard(&tool);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(tool, kToolLasso);
  EXPECT_EQ(pasted->GetClipboardKind(), kShapeRegion);
  EXPECT_EQ(pasted->GetRect().GetLeft(), 0);
  EXPECT_EQ(pasted->GetRect().GetTop(), 0);
  EXPECT_EQ(pasted->GetLastAction(), kSelectionPasted);
  EXPECT_EQ(pasted->Undo(edit), 0) << "undo after a paste does nothing";
  EXPECT_EQ(At(*pasted->GetImage(), 0, 0), kWhite) << "outside the oval";
  // The image has its own origin: (4, 4) in it is (6, 6) in the picture, inside the black square
  // that covers 4 to 7.
  EXPECT_EQ(At(*pasted->GetImage(), 4, 4), kBlack) << "inside it";
  // The handles of a text box.
  VIconTexteSelection text(edit, VRect(10, 10, 6, 4));
  text.SetHandlesShown(true);
  // The handles sit on the rectangle grown by 2, so the top left one of a box at (10, 10) is at
  // (8, 8). Two pixels further down, the point is off that handle and still left of the box, so it
  // counts as outside.
  EXPECT_EQ(text.HitTest(VPoint(8, 8)), kHandleTopLeft);
  EXPECT_EQ(text.HitTest(VPoint(8, 10)), kSelectionOutside);
}

// A view without a window, 200 x 200.
struct LoneView {
  // Takes over the data and leaves it ready for drawing through the view. The data handed in is
  // expected to be editing already, as Editing and Matrix return it.
  explicit LoneView(std::unique_ptr<VIconEditorPictData> d) : data(std::move(d)), view(nullptr) {
    view.SetSize(200, 200, 0);
    view.SetData(data.get());
    view.RequestEdit();
  }
  // Declared before the view, which holds a plain pointer to it: members are destroyed in reverse
  // order, so the view goes first.
  std::unique_ptr<VIconEditorPictData> data;
  VIconEditorView view;
};

TEST(PictureEditorView, TheZoomIsBoundedAndASmallPictureIsCentred) {
  LoneView lone(Editing(16, 8));
  lone.view.SetZoom(4);
  // Half of what the zoomed picture leaves free: (200 - 16 * 4) / 2 = 68 across and (200 - 8 * 4)
  // / 2 = 84 down.
  EXPECT_EQ(lone.view.GetMarginX(), 68);
  EXPECT_EQ(lone.view.GetMarginY(), 84);
  lone.view.SetZoom(40);
  // The zoom runs from 1 to 40. A value above the range and a step past either end leave it at the
  // bound.
  lone.view.SetZoom(41);
  EXPECT_EQ(lone.view.GetZoom(), 40);
  lone.view.ZoomIn();
  EXPECT_EQ(lone.view.GetZoom(), 40);
  lone.view.SetZoom(1);
  lone.view.ZoomOut();
  EXPECT_EQ(lone.view.GetZoom(), 1);
}

TEST(PictureEditorView, PasteTakesTheClipboardsShapeOnlyWithoutAFloatingSelection) {
  LoneView lone(Editing(20, 20));
  TbHandle picture = WhitePicture(6, 5);
  TbZeroScrap();
  // The scrap gets the picture without its last 6 bytes, the stored form, and no shape information
  // beside it. That absence is what makes Paste choose the rectangle marquee.
  TbPutScrap(TbGetHandleSize(picture) - 6, kScrapPict, *picture);
  TbDisposeHandle(picture);
  lone.view.SetTool(kToolPencil, true);
  lone.view.Paste();
  ASSERT_NE(lone.data->GetSelection(), nullptr);
  EXPECT_EQ(lone.view.GetTool(), kToolRectMarquee) << "a picture without shape: the rectangle marquee";
  VIconSelection* first = lone.data->GetSelection();
  // Comparing the pointers shows that the second paste neither replaced the floating selection nor
  // made a new one.
  lone.view.Paste();
  EXPECT_EQ(lone.data->GetSelection(), first) << "nothing while one floats";
}

TEST(PictureEditorView, TheGridShowsFromZoomThreeOn) {
  LoneView lone(Editing(10, 10));
  lone.view.SetGridShown(true);
  VOffscreenPainter& edit = *lone.data->GetEditPainter();
  edit.SetFillRGB(kBlack);
  edit.FillRectCoords(0, 0, 10, 10);
  for (const int16_t zoom : {2, 3}) {
    lone.view.SetZoom(zoom);
    VOffscreenPainter screen(200, 200, 32);
    lone.view.Draw(screen);
    // The column is the first one of picture pixel 1, where a vertical grid line falls, and the
    // extra 1 keeps the row off the horizontal lines. At zoom 3 the margin is (200 - 30) / 2 = 85,
    // so the point is (88, 101).
    const int32_t lineX = lone.view.GetMarginX() + zoom, middleY = lone.view.GetMarginY() + 5 * zoom + 1;
    EXPECT_EQ(At(screen, lineX, middleY), zoom >= 3 ? kWhite : kBlack) << "zoom " << zoom;
    EXPECT_EQ(At(screen, lineX + 1, middleY), kBlack) << "zoom " << zoom << ": a pixel's inside";
  }
}

// The window of the view refuses that editing begins.
class RefusingWindow : public VFrame {
 public:
  intptr_t SendMessage(VFrame*, int32_t code, intptr_t parameter) override {
    // The sender passes the address of a 32-bit flag as the parameter and reads the answer there.
    // Writing 0 refuses; the return value is 0 for every message and does not carry the decision.
    if (code == kMsgEditorMayEdit) *reinterpret_cast<int32_t*>(parameter) = 0;
    return 0;
  }
};

TEST(PictureEditorView, WhenTheWindowRefusesEditingAClickDrawsNothing) {
  TbHandle picture = WhitePicture(10, 10);
  VIconEditorPictData data(picture, true);
  TbDisposeHandle(picture);
  RefusingWindow window;
  VIconEditorView view(&window);
  view.SetSize(100, 100, 0);
  view.SetData(&data);
  EXPECT_EQ(view.RequestEdit(), 0);
  const VPoint at = view.PixelToView(3, 3);
  VClic clic(at.GetX(), at.GetY(), 0, false, false, false, false, false, 1, 0);
  // The click still counts as handled even though editing was refused, so the refusal shows only
  // in the data: no editing and no edit painter.
  EXPECT_TRUE(view.MouseDown(clic));
  EXPECT_FALSE(data.IsEditing());
  EXPECT_EQ(data.GetEditPainter(), nullptr) << "nothing drawn";
}

// A rectangle selection filled shows the fill colour, undone shows its pixels again; cut takes it to
// the clipboard and leaves the hole; an arrow key stops at the picture's edge.
TEST(PictureEditorView, FillCutAndTheArrowKeysActOnTheFloatingSelection) {
  LoneView lone(Editing(20, 20));
  lone.view.SelectAll();
  VIconSelection* selection = lone.data->GetSelection();
  ASSERT_NE(selection, nullptr);
  // A pattern with all its bits set, so the first colour covers everything and the second is
  // nowhere seen.
  const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  selection->Fill(0x000000, 0xFFFFFF, solid);
  // Fill and Undo change the selection; the edit bitmap is read only after RefreshAll has drawn
  // the selection into it again.
  lone.view.RefreshAll(true);
  EXPECT_EQ(At(*lone.data->GetEditPainter(), 10, 10), kBlack) << "filled";
  lone.view.SetTool(kToolRectMarquee, true);
  lone.view.Undo();
  lone.view.RefreshAll(true);
  EXPECT_EQ(At(*lone.data->GetEditPainter(), 10, 10), kWhite) << "the fill undone";
  VKeySwitch right(0, 143, false, false, false);
  lone.view.HandleKey(right);
  // The selection is as wide as the picture, so any step to the right would take it past the edge
  // and its left side has to stay at 0.
  EXPECT_EQ(lone.data->GetSelection()->GetRect().GetLeft(), 0) << "the whole picture cannot move right";
  TbZeroScrap();
  EXPECT_TRUE(lone.view.Cut());
  EXPECT_EQ(lone.data->GetSelection(), nullptr);
  // The cut writes two kinds, the picture and its shape. With no handle to fill, TbGetScrap just
  // reports the size, and above 0 means that the kind is there.
  EXPECT_GT(TbGetScrap(nullptr, kScrapPict, nullptr), 0);
  EXPECT_GT(TbGetScrap(nullptr, kScrapShapeInfo, nullptr), 0);
  EXPECT_FALSE(lone.view.Cut()) << "nothing to cut";
}

// A drag of a tool on the lone view: from a pixel by a movement in pixels, keys held.
std::set<std::pair<int32_t, int32_t>> Dragged(int16_t tool, std::pair<int32_t, int32_t> from, int32_t dx, int32_t dy,
                                              uint16_t keys) {
  LoneView lone(Editing(30, 30));
  lone.view.SetTool(tool, true);
  const VPoint at = lone.view.PixelToView(from.first, from.second);
  // The keys are set on the display and not in the click, whose own flags are all false. They must
  // be down before the drag starts and are released after it, so that the next drag does not
  // inherit them.
  DisplaySetModifiers(keys);
  VClic clic(at.GetX(), at.GetY(), 0, false, false, false, false, false, 1, 0);
  VToolDragger dragger(&lone.view, clic, tool);
  dragger.Start();
  dragger.Track(dx, dy);
  dragger.End();
  DisplaySetModifiers(0);
  // The shape is read from the edit bitmap without a commit, so End has to have drawn it there.
  return Dark(*lone.data->GetEditPainter(), 30, 30);
}

TEST(PictureEditorTools, TheModifierKeysConstrainTheShapes) {
  std::set<std::pair<int32_t, int32_t>> horizontal, diagonal;
  // Both ends are included: a movement of 10 from x = 5 marks 11 pixels, 5 to 15. For (10, 7) the
  // line takes the shorter leg both ways and ends at (12, 12), 8 pixels.
  for (int32_t x = 5; x <= 15; ++x) horizontal.insert({x, 5});
  for (int32_t k = 0; k <= 7; ++k) diagonal.insert({5 + k, 5 + k});
  EXPECT_EQ(Dragged(kToolLine, {5, 5}, 10, 4, kDisplayShiftKey), horizontal) << "(10, 4): horizontal";
  EXPECT_EQ(Dragged(kToolLine, {5, 5}, 10, 7, kDisplayShiftKey), diagonal) << "(10, 7): legs of 7";
  // The movement (3, 2) counts as half the size, so the oval is 6 x 4 around (10, 10): x from 10 -
  // 3 = 7 to 10 + 3 - 1 = 12, y from 8 to 11.
  const auto oval = Dragged(kToolOval, {10, 10}, 3, 2, kDisplayControlKey | kDisplayCmdKey);
  ASSERT_FALSE(oval.empty());
  // The starting values lie outside the 30 x 30 picture, so the first dark pixel replaces all
  // four.
  int32_t left = 99, right = -1, top = 99, bottom = -1;
  for (const auto& p : oval) {
    left = std::min(left, p.first);
    right = std::max(right, p.first);
    top = std::min(top, p.second);
    bottom = std::max(bottom, p.second);
  }
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(7, 12)) << "6 wide, centred on the start";
  EXPECT_EQ(std::make_pair(top, bottom), std::make_pair(8, 11)) << "4 high";
  // A pencil pressed and released without moving still marks the pixel under it.
  EXPECT_EQ(Dragged(kToolPencil, {3, 3}, 0, 0, 0), (std::set<std::pair<int32_t, int32_t>>{{3, 3}}));
}

TEST(PictureEditorTools, TheBucketFillsOnlyTheCurrentCell) {
  LoneView lone(Matrix(2, 1, 8));
  lone.view.SetBackColor(0x000000);
  lone.view.SetTool(kToolBucket, true);
  const VPoint at = lone.view.PixelToView(3, 3);
  VClic clic(at.GetX(), at.GetY(), 0, false, false, false, false, false, 1, 0);
  lone.view.MouseDown(clic);
  // Cells reads the reference, so the fill is committed first. The second cell keeping its colour
  // shows that the commit wrote back only the current one.
  lone.data->Commit();
  EXPECT_EQ(Cells(*lone.data), (std::vector<uint32_t>{kBlack, CellColor(1)}));
}

TEST(PictureEditorTools, ATextBoxResizedByItsTopRightHandleKeepsItsBottomLeftCorner) {
  LoneView lone(Editing(40, 40));
  auto text = std::make_unique<VIconTexteSelection>(*lone.data->GetEditPainter(), VRect(10, 20, 10, 6));
  text->SetHandlesShown(true);
  lone.data->SetSelection(std::move(text));
  // The top-right handle lies at the grown rectangle's corner: (right + 2, top - 2).
  const VPoint at = lone.view.PixelToView(21, 18);
  VClic clic(at.GetX(), at.GetY(), 0, false, false, false, false, false, 1, 0);
  VSelectionDragger dragger(&lone.view, clic);
  dragger.Start();
  dragger.Track(6, -5);
  dragger.End();
  // The text was moved into the data, so the rectangle is read through the data's selection. The
  // corner to keep is (10, 20 + 6); the new width and height are only required to have grown.
  const VRect rect = lone.data->GetSelection()->GetRect();
  EXPECT_EQ(rect.GetLeft(), 10);
  EXPECT_EQ(rect.GetBottom(), 26);
  EXPECT_GT(rect.GetWidth(), 10);
  EXPECT_GT(rect.GetHeight(), 6);
}

}  // namespace
