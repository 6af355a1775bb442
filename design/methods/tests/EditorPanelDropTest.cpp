// The editor's panel in a window of the headless screen as a form hosts it, and what is dragged onto
// it: a selection moved or copied within the editor (one undo step), text dragged from another
// method's editor, the name of an explorer item and text from outside dropped from another window, a
// read-only preview refusing every drop, and the picture of a dragged selection.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "design/methods/ME_PlugIn.h"
#include "design/methods/tests/EditorScreen.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VDropFrameLocator.h"
#include "toolbox/views/VPlugIn.h"

namespace {

// Builds editor panels in shown windows and drives whole drags through them with injected mouse
// input, then compares the document's lines. Each test stores a tokenised method, opens it through
// OpenPanel, turns columns into offsets and screen points, and drags either from an editor or from
// a bare second window. The base fixture owns the main window and document; this class adds the
// second editor and the drag source, which have to go before the base empties the window list.
class EditorPanelDropTest : public EditorScreen {
 protected:
  void TearDown() override {
    // Windows go before the document they show, since a view works on its document by reference;
    // the base keeps the same order for fWindow and fDocument. Deleting a null pointer does
    // nothing, so a test that opened only some of them needs no checks.
    delete fSourceWindow;
    fSourceWindow = nullptr;
    delete fOtherWindow;
    fOtherWindow = nullptr;
    fOtherDocument.reset();
    EditorScreen::TearDown();
  }

  // The method's document in a panel filling a shown window at a left edge, made as a form makes
  // the panel of its area.
  ME_PlugIn& PanelFor(ME_Document& document, VWindow** window, int32_t left) {
    *window = new VWindow(&fTask, kWindowDocument, true, true, true);
    (*window)->SetPosition(left, kTopEdge, kRedrawLater);
    (*window)->SetSize(kWidth, kHeight, kRedrawLater);
    (*window)->SetVisible(true);
    // Neither the area call nor the panel's constructor is handed the window, so the current port
    // set here is the only thing in this function that ties the panel to it. It has to be set
    // before the panel is made.
    TbSetPort(&(*window)->GetMacWindow()->port);
    // A Pascal string: the length byte 6, then the six letters. The literal is split because "e"
    // and "d" are hex digits, and "\x06editor" would read them as part of the escape.
    static const unsigned char kName[] = "\x06" "editor";
    TbEventRecord event{};
    event.what = kAreaInitEvent;
    event.when = 4;
    // The order is top, left, bottom, right, so the height comes before the width: {0, 0, 400,
    // 600}.
    int16_t rect[4] = {0, 0, int16_t(kHeight), int16_t(kWidth)};
    VPlugIn* slot = nullptr;
    AreaCallData data{.event = &event, .rectangle = rect, .name = kName, .panelSlot = &slot};
    auto* panel = new ME_PlugIn(nullptr, kName, &data, document);
    panel->HandleAreaEvent(data);
    return *panel;
  }
  ME_PlugIn& OpenPanel(int16_t number, bool readOnly = false) {
    // This assignment destroys the previous document. A test that opens a panel twice must first
    // delete fWindow, whose view still refers to that document.
    fDocument = std::make_unique<ME_Document>(nullptr, nullptr, readOnly);
    EXPECT_TRUE(fDocument->Load(number));
    fPanel = &PanelFor(*fDocument, &fWindow, kLeftEdge);
    fView = &fPanel->View();
    fView->RequestFocus();
    Deliver();
    return *fPanel;
  }

  // Takes a point of the view's content, not of its visible part. With a scroll origin of 30,
  // content y 50 lies 20 below the view's top on the screen.
  DisplayPoint Screen(const ME_EditorView& view, int32_t x, int32_t y) const {
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    view.GetScreenPosition(&sx, &sy);
    view.GetScrollOrigin(&ox, &oy);
    return DisplayPoint{.v = int16_t(sy + y - oy), .h = int16_t(sx + x - ox)};
  }
  // The offset of a column of a line's shown characters, past the style runs before it.
  int32_t Offset(const ME_Document& document, int32_t line, int32_t column) const {
    const std::u16string& text = document.Text();
    size_t at = size_t(document.Lines()[size_t(line)].start);
    for (int32_t seen = 0;; ++at) {
      while (ME_IsRunStart(text, at)) at += kRunLength;
      // Runs are skipped before a character is counted, so column 0 of a line that begins with a
      // run gives the offset just after the run. Only the end of the text stops the search: a
      // column past the line's end counts the line break and goes on into the next line.
      if (seen++ == column || at >= text.size()) return int32_t(at);
    }
  }
  int32_t ColumnX(ME_EditorView& view, int32_t line, int32_t column) {
    int32_t x = 0, top = 0;
    view.RectFromPosition(Offset(view.Document(), line, column), false, &x, &top);
    return x;
  }
  int32_t LineY(int32_t line) const { return line * fView->LineHeight() + fView->LineHeight() / 2; }
  // A press in the editor, the mouse moved to the end point, then released there.
  void DragInEditor(DisplayPoint from, DisplayPoint to, uint16_t modifiers = 0) {
    // The mouse passes one pixel left of the end point first, so the drag sees a move before the
    // one that arrives: for h 540 it goes to 539, then 540.
    PressAndDragThrough(&fTask, from, {DisplayPoint{.v = int16_t(to.v), .h = int16_t(to.h - 1)}, to}, {}, modifiers);
  }

  // A drag out of a frame of another window, carrying the flavour and data given, to a point.
  void DragFromOtherWindow(uint32_t kind, const char16_t* flavour, TbTypeCode type, const void* data, int32_t size,
                           DisplayPoint to) {
    fSourceWindow = new VWindow(&fTask, kWindowDocument, true, true, true);
    // 40 + 600 + 20 = 660, which leaves a gap of 20 to the right of the editor's window, so the
    // two don't overlap.
    fSourceWindow->SetPosition(kLeftEdge + kWidth + 20, kTopEdge, kRedrawLater);
    fSourceWindow->SetSize(200, 200, kRedrawLater);
    fSourceWindow->SetVisible(true);
    Deliver();
    int32_t sx = 0, sy = 0;
    fSourceWindow->GetScreenPosition(&sx, &sy);
    VDragDropDragger dragger(fSourceWindow, VClic(20, 20, 0, false, false, false, false, false, 1, 0), kind);
    VDragDropProperties offered;
    offered.SetKinds(kind);
    offered.AddType(true, false, flavour);
    dragger.SetProperties(offered);
    dragger.GetDragScrap().PutData(type, data, size);
    dragger.SetDropLocator(new VDropFrameLocator);
    // The same place as the click given to the dragger, 20 by 20 inside the source window, now in
    // screen coordinates.
    DisplayMoveMouse(DisplayPoint{.v = int16_t(sy + 20), .h = int16_t(sx + 20)});
    DisplayInjectMouseDown(DisplayPoint{.v = int16_t(sy + 20), .h = int16_t(sx + 20)});
    {
      // The script must exist before Track starts, because the drag runs inside that call and
      // nothing after it could supply the moves. The block ends the script before the remaining
      // events are delivered.
      InputScript script({DisplayPoint{.v = int16_t(to.v), .h = int16_t(to.h - 1)}, to});
      dragger.Track();
    }
    Deliver();
  }
  ME_ObjectDrop FieldDrop(int16_t table, int16_t field) const {
    ME_ObjectDrop drop;
    const char list[] = "explo_lh_file";
    // A Pascal string again: the length 13 goes into byte 0 and the characters into bytes 1 to 13,
    // without the closing zero.
    drop.listName[0] = uint8_t(std::strlen(list));
    std::memcpy(drop.listName + 1, list, drop.listName[0]);
    drop.itemPosition = 2;
    drop.table = table;
    // Field 0 means the table itself: (1, 1) is inserted as [People]Name, (1, 0) as [People].
    drop.field = field;
    return drop;
  }

  ME_PlugIn* fPanel = nullptr;
  VWindow* fSourceWindow = nullptr;
  VWindow* fOtherWindow = nullptr;
  std::unique_ptr<ME_Document> fOtherDocument;
};

TEST_F(EditorPanelDropTest, ASelectionDraggedMovesOrWithControlCopiesAsOneUndoStep) {
  TokenisedMethod(3, "drag", {"vA:=vB+vC"});
  OpenPanel(3);
  ME_EditorView& view = *fView;
  // "vB" dragged to the line's end: moved there.
  fDocument->SetSelection(Offset(*fDocument, 0, 4), Offset(*fDocument, 0, 6));
  // The press falls on column 5, inside the selected columns 4 to 6, so it picks the text up
  // instead of starting a new selection. An x of 500 is past the text and drops at the line's end.
  DragInEditor(Screen(view, ColumnX(view, 0, 5), LineY(0)), Screen(view, 500, LineY(0)));
  EXPECT_EQ(Lines()[0], "vA:=+vCvB");
  EXPECT_TRUE(view.DoCommand(MenuCommand(kEditMenu, 1)));
  EXPECT_EQ(Lines()[0], "vA:=vB+vC") << "one undo step puts it back";
  // With Control the text is copied in front of the line.
  fDocument->SetSelection(Offset(*fDocument, 0, 7), Offset(*fDocument, 0, 9));
  DragInEditor(Screen(view, ColumnX(view, 0, 8), LineY(0)), Screen(view, ColumnX(view, 0, 0) + 1, LineY(0)),
               kDisplayCmdKey);
  EXPECT_EQ(Lines()[0], "vCvA:=vB+vC");
  // Released inside the selection: a click there, nothing moves.
  fDocument->SetSelection(Offset(*fDocument, 0, 0), Offset(*fDocument, 0, 4));
  DragInEditor(Screen(view, ColumnX(view, 0, 1), LineY(0)), Screen(view, ColumnX(view, 0, 3), LineY(0)));
  EXPECT_EQ(Lines()[0], "vCvA:=vB+vC");
  EXPECT_EQ(fDocument->Selection().start, fDocument->Selection().end);
  EXPECT_EQ(view.DropPosition(), -1) << "the drop caret is gone";
}

TEST_F(EditorPanelDropTest, TextDraggedFromAnotherMethodsEditorIsCopiedThere) {
  TokenisedMethod(3, "target", {"vA:=1", "vB:=2"});
  TokenisedMethod(4, "source", {"vFrom:=99"});
  OpenPanel(3);
  fOtherDocument = std::make_unique<ME_Document>(nullptr, nullptr, false);
  ASSERT_TRUE(fOtherDocument->Load(4));
  ME_PlugIn& other = PanelFor(*fOtherDocument, &fOtherWindow, kLeftEdge + kWidth + 20);
  // The other window overlaps the screen's right edge a little: the drag's start stays on it.
  ME_EditorView& source = other.View();
  // PanelFor delivers no events itself, unlike OpenPanel, so those of the second window are
  // handled here before the drag begins.
  Deliver();
  fOtherDocument->SetSelection(Offset(*fOtherDocument, 0, 0), Offset(*fOtherDocument, 0, 5));
  DragInEditor(Screen(source, ColumnX(source, 0, 2), LineY(0)), Screen(*fView, 500, LineY(1)));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2vFrom"}));
  EXPECT_EQ(Shown(ME_PlainText(fOtherDocument->GetLineText(0, false))), "vFrom:=99") << "copied, not moved";
  EXPECT_EQ(Shown(ME_PlainText(fOtherDocument->GetSelectedText())), "vFrom") << "the source keeps its selection";
  EXPECT_TRUE(fView->DoCommand(MenuCommand(kEditMenu, 1)));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=2"}));
}

TEST_F(EditorPanelDropTest, TheNameOfAnExplorerItemDroppedFromAnotherWindowIsInserted) {
  TokenisedMethod(3, "names", {"vA:=", "vB:=2"});
  OpenPanel(3);
  ME_EditorView& view = *fView;
  const ME_ObjectDrop field = FieldDrop(1, 1);
  DragFromOtherWindow(kDragKindDesignObjects, kObjectFlavour, kObjectDropType, &field, sizeof field,
                      Screen(view, 500, LineY(0)));
  EXPECT_EQ(Lines()[0], "vA:=[People]Name") << "a field with its table";
  EXPECT_TRUE(fDocument->IsDirty());
  EXPECT_TRUE(view.DoCommand(MenuCommand(kEditMenu, 1)));
  EXPECT_EQ(Lines()[0], "vA:=") << "one undo step";
  const ME_ObjectDrop table = FieldDrop(1, 0);
  DragFromOtherWindow(kDragKindDesignObjects, kObjectFlavour, kObjectDropType, &table, sizeof table,
                      Screen(view, 500, LineY(1)));
  EXPECT_EQ(Lines()[1], "vB:=2[People]") << "a table in its table form";
}

TEST_F(EditorPanelDropTest, UnicodeTextFromOutsideIsTakenAndAReadOnlyPreviewRefusesEveryDrop) {
  TokenisedMethod(3, "scrap", {"vA:=1"});
  OpenPanel(3);
  const std::u16string text = u"vZ";
  // The size is in bytes: two UTF-16 units make 4.
  DragFromOtherWindow(kDragKindDesignObjects, kScrapFlavour, TbFourCC("utxt"), text.data(), int32_t(text.size() * 2),
                      Screen(*fView, 500, LineY(0)));
  EXPECT_EQ(Lines()[0], "vA:=1vZ");
  delete fSourceWindow;
  fSourceWindow = nullptr;
  // The window goes before OpenPanel replaces the document. The method is then loaded afresh, so
  // the unsaved "vZ" is not in the line checked below.
  delete fWindow;
  fWindow = nullptr;
  OpenPanel(3, true);
  const ME_ObjectDrop field = FieldDrop(1, 1);
  DragFromOtherWindow(kDragKindDesignObjects, kObjectFlavour, kObjectDropType, &field, sizeof field,
                      Screen(*fView, 500, LineY(0)));
  EXPECT_EQ(Lines()[0], "vA:=1") << "the preview is never locked";
  EXPECT_FALSE(fDocument->IsDirty());
}

TEST_F(EditorPanelDropTest, TheDragImageStacksTheSelectedPartsOfTheLinesFromTheTop) {
  TokenisedMethod(3, "image", {"vA:=1", "vLongerName:=22", "vC:=3"});
  OpenPanel(3);
  fDocument->SetSelection(Offset(*fDocument, 1, 4), Offset(*fDocument, 2, 2));
  VOffscreenPainter image(fView->GetWidth(), fView->GetHeight(), 32);
  fView->DrawDragImage(image);
  image.FlushAll(false);
  // GDI may batch its drawing, so it is flushed before the pixels are read straight from memory.
  GdiFlush();
  const auto dark = [&](int32_t x0, int32_t x1, int32_t line) {
    int n = 0;
    // Rows of 4-byte pixels need no padding, so the stride is exactly the width times 4.
    const int32_t stride = fView->GetWidth() * 4;
    for (int32_t y = line * fView->LineHeight(); y < (line + 1) * fView->LineHeight(); ++y)
      for (int32_t x = std::max(x0, 0); x < x1; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(image.GetBits()) + size_t(y) * size_t(stride) + size_t(x) * 4;
        n += p[0] < 100 && p[1] < 100 && p[2] < 100;
      }
    return n;
  };
  const int32_t start = ColumnX(*fView, 1, 4);
  EXPECT_EQ(dark(0, start - 1, 0), 0) << "the first line only from the selection's start";
  EXPECT_GT(dark(start, fView->GetWidth(), 0), 10) << "the second line's selected part at the top";
  EXPECT_GT(dark(0, ColumnX(*fView, 2, 2), 1), 5) << "the last line's part before the selection's end below it";
  EXPECT_EQ(dark(ColumnX(*fView, 2, 2) + 2, fView->GetWidth(), 1), 0);
  EXPECT_EQ(dark(0, fView->GetWidth(), 2), 0) << "nothing more";
}

TEST_F(EditorPanelDropTest, ThePreviewAreaShowsAMethodReadOnlyAndGoesWithItsCloseEvent) {
  TokenisedMethod(3, "shown", {"vA:=1", "vB:=2"});
  TokenisedMethod(4, "next", {"vC:=3"});
  fWindow = new VWindow(&fTask, kWindowDocument, true, true, true);
  fWindow->SetPosition(kLeftEdge, kTopEdge, kRedrawLater);
  fWindow->SetSize(kWidth, kHeight, kRedrawLater);
  fWindow->SetVisible(true);
  TbSetPort(&fWindow->GetMacWindow()->port);
  static const unsigned char kName[] = "\x0F" "explo_me_editor";
  TbEventRecord event{};
  event.what = kAreaInitEvent;
  event.when = 5;
  int16_t rect[4] = {0, 0, 300, 400};
  VPlugIn* slot = nullptr;
  AreaCallData data{.event = &event, .rectangle = rect, .name = kName, .panelSlot = &slot};
  MethodPreviewAreaCallback(&slot, &data, 0, &event);
  auto* panel = dynamic_cast<ME_PlugIn*>(slot);
  ASSERT_NE(panel, nullptr) << "the first event makes the panel";
  // The document belongs to the panel and fDocument stays null in this test, so Lines() can't be
  // used, and this pointer must not be used after the close event.
  ME_Document* document = panel->PreviewDocument();
  ASSERT_NE(document, nullptr);
  ShowMethodInPreview(slot, 3);
  EXPECT_EQ(document->LineCount(), 2);
  EXPECT_FALSE(document->IsEditable()) << "never locked, read-only";
  ShowMethodInPreview(slot, 4);
  EXPECT_EQ(document->LineCount(), 1) << "the next method replaces the first";
  EXPECT_EQ(Shown(ME_PlainText(document->GetLineText(0, false))), "vC:=3");
  // Cleared in place, because data.event points at this same record: the call data and the last
  // argument both see the close event.
  event = TbEventRecord{};
  event.what = kAreaCloseEvent;
  MethodPreviewAreaCallback(&slot, &data, 0, &event);
  EXPECT_EQ(slot, nullptr) << "the close event deletes the panel and its document";
}

}  // namespace
