/*
 * Tests the VAsiTextZone inside an editor: key and mouse selection, styles carried through edits,
 * edit commands, scrolling and drawing. Most checks read the state back through the editor, while
 * the zone's record gives line heights and character positions. Edit commands are sent to the zone
 * as numbered messages. Mouse drags are scripted before the press is delivered, and pixel checks
 * redraw and deliver first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbTextEdit.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

// Key codes passed as the second argument of Key; the arrows and deletions are told by them, not
// by a character.
enum : uint8_t { kCodeLeft = 0x7B, kCodeRight = 0x7C, kCodeDown = 0x7D, kCodeUp = 0x7E, kCodeBackspace = 0x33,
                 kCodeForwardDelete = 0x75, kCodeReturn = 36 };

// A plain parent that owns the editor: it deletes its first child until none is left, which relies
// on a deleted child leaving the list.
class Holder : public VView {
 public:
  Holder(VFrame* parent, const VShape* shape) : VView(parent, shape) {}
  ~Holder() override {
    while (CountChildren() > 0) delete GetChild(1);
  }
};

// The zone pointer is borrowed from the editor and lives only as long as it does, so the tests use
// it but never delete it.
class VAsiTextZoneTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    const VRect place(0, 0, 400, 300);
    holder = new Holder(host, &place);
    editor = new VAsiTextEditor(holder, true, false);
    editor->SetPosition(10, 10, kRedrawNone);
    editor->SetSize(220, 120, kRedrawNone);
    zone = editor->GetZone();
  }
  std::string Text() {
    const std::vector<uint8_t> block = editor->GetTextBlock(true);
    return std::string(block.begin(), block.end());
  }
  // Return needs its own key code beside the character; all other characters share one code.
  void Type(const std::string& text) {
    for (char c : text) Key(uint8_t(c), c == '\r' ? kCodeReturn : 11);
  }
  void Focus() {
    const DisplayPoint at = At(*zone, 5, 5);
    Click(at.h, at.v);
  }
  std::pair<int32_t, int32_t> Selection() {
    int32_t first = 0, last = 0;
    editor->GetSelection(&first, &last);
    return {first, last};
  }
  // The global point of a character of the text.
  DisplayPoint PointOf(int32_t offset) {
    // Done before the record is read, so that the point and viewRect below belong to the same
    // placement.
    zone->PlaceRecord();
    TbTEHandle te = zone->GetRecord();
    // The point lies at the bottom of the character's line, so 3 is taken off below to land inside
    // the line. Taking off the corner of viewRect, less its one pixel inset, turns record
    // coordinates into an offset within the zone.
    const TbPoint p = TbTEGetPoint(offset, te);
    int32_t x = 0, y = 0;
    zone->GetScreenPosition(&x, &y);
    // The record's coordinates start at the zone's corner plus its own origin in the port.
    return DisplayPoint{.v = int16_t(y + (p.v - 3) - (te->viewRect.top - 1)), .h = int16_t(x + p.h - (te->viewRect.left - 1))};
  }
  // Selects just the one character, so that GetFace cannot meet mixed faces, and then restores the
  // selection, because tests compare it afterwards. The offset must be below the text's length.
  uint8_t FaceAt(int32_t offset) {
    const auto saved = Selection();
    editor->SetSelection(offset, offset + 1);
    uint8_t face = 0;
    editor->GetFace(&face);
    editor->SetSelection(saved.first, saved.second);
    return face;
  }
  int32_t OriginY() {
    int32_t x = 0, y = 0;
    zone->GetScrollOrigin(&x, &y);
    return y;
  }
  bool SetBytes(const std::string& s, int16_t mode) {
    return editor->SetTextBytes(reinterpret_cast<const uint8_t*>(s.data()), int32_t(s.size()), mode);
  }
  std::string Lines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r";
    return text;
  }

  Holder* holder = nullptr;
  VAsiTextEditor* editor = nullptr;
  VAsiTextZone* zone = nullptr;
};

TEST_F(VAsiTextZoneTest, ShiftArrowsMoveTheActiveEdgeAndKeepItInsideTheText) {
  Focus();
  ASSERT_TRUE(zone->IsFocused());
  Type("hello world");
  EXPECT_EQ(Text(), "hello world");
  // Each step starts from the selection the one before it left, so their order matters. Shift with
  // Left makes the start edge active, which is why Right then shrinks 9 to 11 into 10 to 11. A
  // plain arrow drops the selection, and from a caret Right makes the end edge the active one.
  struct Step {
    uint8_t code;
    uint16_t modifiers;
    std::pair<int32_t, int32_t> selection;
  } steps[] = {
      {kCodeLeft, kDisplayShiftKey, {10, 11}},  // from a caret the start edge moves left
      {kCodeLeft, kDisplayShiftKey, {9, 11}},
      {kCodeRight, kDisplayShiftKey, {10, 11}},  // the start edge stays the active one
      {kCodeRight, kDisplayShiftKey, {11, 11}},
      {kCodeRight, kDisplayShiftKey, {11, 11}},  // nothing past the end
      {kCodeLeft, 0, {10, 10}},
      {kCodeUp, 0, {0, 0}},  // one line: up goes to the start
      {kCodeLeft, kDisplayShiftKey, {0, 0}},  // nothing before the start
      {kCodeRight, kDisplayShiftKey, {0, 1}},
      {kCodeRight, kDisplayShiftKey, {0, 2}},
      {kCodeDown, kDisplayShiftKey, {0, 11}},  // the end edge goes one line down: to the end
  };
  for (const Step& s : steps) {
    Key(0, s.code, s.modifiers);
    EXPECT_EQ(Selection(), s.selection) << int(s.code) << " " << s.modifiers;
  }
  // Typing replaces the selection; a key past a command modifier is left to the menus.
  Type("X");
  EXPECT_EQ(Text(), "X");
  Key('z', 6, kDisplayCmdKey);
  EXPECT_EQ(Text(), "X");
}

TEST_F(VAsiTextZoneTest, APressAndDragSelectsAndShiftExtends) {
  ASSERT_TRUE(SetBytes("the quick brown fox", 1));
  Focus();
  // The offsets 4 and 9 enclose "quick". The points are taken after Focus and used again for the
  // last click.
  const DisplayPoint from = PointOf(4), to = PointOf(9);
  DisplayMoveMouse(from);
  DisplayInjectMouseDown(from, 0);
  {
    // The script has to stand before Deliver, which handles the press and follows the mouse
    // through these points; it ends with the block, so later clicks are not affected.
    ScriptedMouse mouse({DisplayPoint{.v = from.v, .h = int16_t(from.h + 5)}, to});
    Deliver();
  }
  EXPECT_EQ(Selection(), std::make_pair(4, 9)) << "the word dragged over";
  const std::vector<uint8_t> picked = editor->GetTextBlock(false);
  EXPECT_EQ(std::string(picked.begin(), picked.end()), "quick");
  const DisplayPoint end = PointOf(19);
  // The text has 19 characters, so this is its end. The edge at 4 is the farther one and stays
  // fixed.
  Click(end.h, end.v, kDisplayShiftKey);
  EXPECT_EQ(Selection(), std::make_pair(4, 19)) << "Shift and a press extend from the far edge";
  Click(from.h, from.v);
  EXPECT_EQ(Selection(), std::make_pair(4, 4)) << "a press alone puts the caret";
}

TEST_F(VAsiTextZoneTest, StylesStayWithTheirCharactersAcrossEditsAndUndo) {
  ASSERT_TRUE(SetBytes("plain bold plain", 1));
  // Bold covers 6 to 10. Two letters typed at 8 stretch it to 6 to 12, so 11 is the last bold
  // character and 12 the first plain one.
  editor->SetSelection(6, 10);
  editor->SetBold(true);
  Focus();
  editor->SetSelection(8, 8);
  Type("XY");
  EXPECT_EQ(Text(), "plain boXYld plain");
  for (int32_t n : {6, 8, 9, 11}) EXPECT_EQ(FaceAt(n) & kFaceBold, kFaceBold) << "typed inside bold: bold " << n;
  for (int32_t n : {5, 12, 13}) EXPECT_EQ(FaceAt(n) & kFaceBold, 0) << n;
  editor->SetSelection(0, 0);
  Type("A");
  EXPECT_EQ(FaceAt(0) & kFaceBold, 0);
  // The letter in front moves the bold run by one, from 6 to 12 to 7 to 13.
  EXPECT_EQ(FaceAt(7) & kFaceBold, kFaceBold) << "the run moved on with its characters";
  // Undo, then undo again: the text, styles and selection after the edit come back.
  const auto after = Selection();
  // Message 1 undoes and message 2 brings the edit back; both restore the selection along with the
  // text and its styles.
  zone->SendMessage(nullptr, 1, 0);
  EXPECT_EQ(Text(), "plain boXYld plain");
  EXPECT_EQ(Selection(), std::make_pair(0, 0));
  zone->SendMessage(nullptr, 2, 0);
  EXPECT_EQ(Text(), "Aplain boXYld plain");
  EXPECT_EQ(Selection(), after);
  EXPECT_EQ(FaceAt(7) & kFaceBold, kFaceBold);
  // Backspace and forward delete; forward delete at the end deletes nothing.
  Key(8, kCodeBackspace);
  EXPECT_EQ(Text(), "plain boXYld plain");
  // The text is 18 characters long, so nothing follows the caret.
  editor->SetSelection(18, 18);
  Key(0x7F, kCodeForwardDelete);
  EXPECT_EQ(Text(), "plain boXYld plain");
  editor->SetSelection(0, 0);
  Key(0x7F, kCodeForwardDelete);
  EXPECT_EQ(Text(), "lain boXYld plain");
  EXPECT_EQ(zone->GetEditState() & 0x03, 0x03) << "an undo state";
}

TEST_F(VAsiTextZoneTest, CutAndPasteKeepStylesAndTheLimit) {
  ASSERT_TRUE(SetBytes("keep bold", 1));
  editor->SetSelection(5, 9);
  editor->SetBold(true);
  Focus();
  // The click in Focus moved the caret, so the word is selected again before the cut.
  editor->SetSelection(5, 9);
  EXPECT_EQ(zone->SendMessage(nullptr, 3, 0), 1);  // cut
  EXPECT_EQ(Text(), "keep ");
  editor->SetSelection(0, 0);
  zone->SendMessage(nullptr, 5, 0);  // paste
  EXPECT_EQ(Text(), "boldkeep ");
  EXPECT_EQ(FaceAt(1) & kFaceBold, kFaceBold) << "pasted with its style";
  EXPECT_EQ(FaceAt(5) & kFaceBold, 0);
  zone->SendMessage(nullptr, 4, 0);  // a copy keeps the undo of the paste
  // Undo takes back the paste although a copy came in between; a copy that made an undo state of
  // its own would leave "boldkeep ".
  zone->SendMessage(nullptr, 1, 0);
  EXPECT_EQ(Text(), "keep ") << "the paste undone";
  // No paste that would pass the limit.
  std::string full(size_t(kAsiTextLimit - 2), 'w');
  ASSERT_TRUE(SetBytes(full, 1));
  editor->SetSelection(0, 0);
  zone->SendMessage(nullptr, 5, 0);
  EXPECT_EQ(editor->GetLength(true), kAsiTextLimit - 2);
  zone->SendMessage(nullptr, 7, 0);  // select all
  EXPECT_EQ(Selection(), std::make_pair(0, kAsiTextLimit - 2));
  // The bit 0x40 offers to select all, so it goes out once nothing more can be selected.
  EXPECT_EQ(zone->GetEditState() & 0x40, 0) << "everything is selected";
}

TEST_F(VAsiTextZoneTest, TheSelectionStaysThroughAnActivationAndComesBackAfterAnInactiveSpell) {
  ASSERT_TRUE(SetBytes("first table", 1));
  editor->SetSelection(3, 7);
  // The zone was not deactivated before, so there is no kept selection to bring back and the
  // present one has to survive.
  zone->Activate(true);
  EXPECT_EQ(Selection(), std::make_pair(3, 7)) << "an activation without a deactivation keeps it";
  // Deactivating keeps 3 to 7 aside. The selection set while inactive does not replace it, and the
  // next activation puts it back.
  zone->Activate(false);
  editor->SetSelection(0, 0);
  zone->Activate(true);
  EXPECT_EQ(Selection(), std::make_pair(3, 7)) << "the selection kept while inactive";
}

TEST_F(VAsiTextZoneTest, ATallerTextGrowsTheZoneAndScrollsWithTheBar) {
  const int32_t empty = zone->GetContentHeight();
  EXPECT_EQ(empty, zone->GetHeight()) << "an empty text is as tall as the zone";
  ASSERT_TRUE(SetBytes(Lines(30), 1));
  TbTEHandle te = zone->GetRecord();
  // TbTEGetHeight takes the last line first and then the first one; two pixels are added to the
  // height of all lines.
  EXPECT_EQ(zone->GetContentHeight(), TbTEGetHeight(te->nLines, 1, te) + 2) << "the content is the text's height";
  EXPECT_GT(zone->GetContentHeight(), 3 * zone->GetHeight());
  EXPECT_EQ(OriginY(), 0);
  // The caret at the end: typing there brings it into view, and the bar follows.
  Focus();
  // Set after Focus, whose click near the top would otherwise leave the caret there and the typing
  // would need no scrolling.
  editor->SetSelection(te->teLength, te->teLength);
  Type("end");
  EXPECT_GT(OriginY(), 0) << "scrolled to the caret";
  VScrollBar* bar = editor->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetValue(), OriginY()) << "the bar shows the scroll";
  const TbPoint caret = TbTEGetPoint(te->selEnd, te);
  // Taking the height of the last line off the caret's point gives that line's top, which must lie
  // at least 10 pixels above the lower edge of the view.
  EXPECT_LE(caret.v - TbTEGetHeight(te->nLines, te->nLines, te), te->viewRect.bottom - 10) << "the caret's line shows";
  EXPECT_GE(caret.v, te->viewRect.top);
  // The page keys scroll by the scrolled view's page.
  zone->SetOrigin(0, 0, true, kRedrawNone);
  Key(12, 0x79);
  EXPECT_EQ(OriginY(), zone->GetVerticalPageStep(false));
  EXPECT_EQ(bar->GetValue(), OriginY());
  // A new text scrolls back.
  ASSERT_TRUE(SetBytes("short", 1));
  // The old scroll position would lie beyond the short text, so a new text has to reset it.
  EXPECT_EQ(OriginY(), 0);
  EXPECT_EQ(zone->GetContentHeight(), zone->GetHeight());
}

TEST_F(VAsiTextZoneTest, ADragBelowTheZoneScrollsItLineByLine) {
  ASSERT_TRUE(SetBytes(Lines(40), 1));
  Focus();
  const DisplayPoint from = At(*zone, 10, 5);
  // Twenty pixels under the zone's lower edge, where the drag has to scroll to go on.
  const DisplayPoint below = At(*zone, 10, zone->GetHeight() + 20);
  DisplayMoveMouse(from);
  DisplayInjectMouseDown(from, 0);
  {
    // The mouse stays at one point for four steps, so the scrolling comes from the repeated
    // tracking and not from movement; more than three line heights must result.
    ScriptedMouse mouse({below, below, below, below});
    Deliver();
  }
  const int32_t scrolled = OriginY();
  EXPECT_GT(scrolled, 3 * TbTEGetHeight(1, 1, zone->GetRecord())) << "a line a step while the mouse is below";
  EXPECT_EQ(editor->GetVerticalScrollBar()->GetValue(), scrolled) << "the bar follows";
  EXPECT_GT(Selection().second, 0) << "the selection reaches the lines scrolled in";
}

TEST_F(VAsiTextZoneTest, TheLineAtTheTopGivesTheWheelItsStep) {
  ASSERT_TRUE(SetBytes("small\rLARGE\rsmall\rsmall\rsmall\rsmall\rsmall\rsmall\rsmall\rsmall\r", 1));
  // "small" and its return take 0 to 5, so 6 to 11 is exactly "LARGE" and only the second line
  // grows.
  editor->SetSelection(6, 11);
  editor->SetFontSize(30);
  TbTEHandle te = zone->GetRecord();
  const int32_t small = TbTEGetHeight(1, 1, te), large = TbTEGetHeight(2, 2, te);
  ASSERT_GT(large, small + 10);
  EXPECT_EQ(zone->LineHeightAtTop(false), small) << "the first line";
  // Scrolled by the first line's height, the large line stands exactly at the top; true then asks
  // for the line above it.
  zone->SetOrigin(0, small, true, kRedrawNone);
  EXPECT_EQ(zone->LineHeightAtTop(false), large) << "the large line at the top";
  EXPECT_EQ(zone->LineHeightAtTop(true), small) << "the line above the top";
  // One wheel step down scrolls by the line at the top.
  const DisplayPoint at = At(*zone, 20, 20);
  DisplayMoveMouse(at);
  DisplayInjectWheel(at, -1, 0);
  Deliver();
  // The step adds to the origin already set: one small line from before plus the large one that
  // was at the top.
  EXPECT_EQ(OriginY(), small + large);
  EXPECT_EQ(editor->GetVerticalScrollBar()->GetValue(), small + large);
}

TEST_F(VAsiTextZoneTest, TheZoneDrawsItsTextAndCaretAndHighlightsTheSelection) {
  ASSERT_TRUE(SetBytes("Grace Hopper", 1));
  Focus();
  zone->Invalidate(kRedrawNow);
  Deliver();
  // Counts the zone's screen pixels that pass the given test, so the same walk serves for the text
  // and the highlight.
  auto count = [&](auto test) {
    int n = 0;
    for (int y = 0; y < zone->GetHeight(); ++y)
      for (int x = 0; x < zone->GetWidth(); ++x) {
        const DisplayPoint at = At(*zone, x, y);
        if (test(DisplayGetScreenPixel(at.h, at.v))) ++n;
      }
    return n;
  };
  auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100; };
  // Blue must exceed red by more than 40. Black, white and grey have equal channels and give 0, so
  // neither text nor background counts.
  auto tinted = [](uint32_t p) { return int(p & 0xFF) - int((p >> 16) & 0xFF) > 40; };
  EXPECT_GT(count(dark), 30) << "the text";
  EXPECT_EQ(count(tinted), 0) << "no selection";
  editor->SetSelection(0, 5);
  zone->Invalidate(kRedrawNow);
  Deliver();
  EXPECT_GT(count(tinted), 100) << "the selection in the highlight colour";
  // A selection on the second line marks nothing of the first.
  ASSERT_TRUE(SetBytes("a first line\rthe second", 1));
  // The first line and its return take 13 characters, so 13 to 16 is "the" on the second line.
  editor->SetSelection(13, 16);
  zone->Invalidate(kRedrawNow);
  Deliver();
  const int32_t firstBottom = TbTEGetHeight(1, 1, zone->GetRecord());
  int above = 0, below = 0;
  for (int y = 0; y < zone->GetHeight(); ++y)
    for (int x = 0; x < zone->GetWidth(); ++x) {
      const DisplayPoint at = At(*zone, x, y);
      // Rows down to the first line's bottom, that row included, count as above, and the rest as
      // below.
      if (tinted(DisplayGetScreenPixel(at.h, at.v))) ++(y <= firstBottom ? above : below);
    }
  EXPECT_EQ(above, 0);
  EXPECT_GT(below, 50);
}

}  // namespace
