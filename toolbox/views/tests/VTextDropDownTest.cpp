// Text drop-downs without an editor: their choices from the 'XDRP' templates, the list they open
// worked by injected presses, keys and wheel turns, and their drawing through the look elements,
// which a recording look keeps (and paints one colour a state, so the pixels tell the states).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostDrawing.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VTextDropDownList.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/tests/ControlScreen.h"
#include "toolbox/views/tests/RecordingLook.h"
#include "toolbox/views/tests/ScriptedInput.h"

namespace {

// Elements are numbered from 1 to GetCount() inclusive. Each one comes back as UTF-8, so a whole
// list can be compared with plain literals in a single expectation.
std::vector<std::string> Texts(const VArrayValue& array) {
  std::vector<std::string> out;
  for (int32_t i = 1; i <= array.GetCount(); ++i) {
    VStr<255> text;
    array.GetString(text, nullptr, i);
    out.push_back(Utf8Of(text));
  }
  return out;
}

constexpr int16_t kTemplate = 700;
// The command number that Drp writes as the template's first long and that Make gives the host, so
// the drop-down and the test work the same command.
constexpr int32_t kNumber = 50;

// Holds one drop-down and its command at a time. Make overwrites dropDown without deleting the
// previous one, so a test that makes several must delete each before the next.
class VTextDropDownTest : public ControlScreen {
 protected:
  void SetUp() override {
    ControlScreen::SetUp();
    RemakeLooks(MakeRecordingLook);
    // The record is global and keeps what earlier drawing left in it, so each test starts with it
    // empty.
    gDrawnElements.clear();
  }
  void TearDown() override {
    // The control goes before the base class takes its screen down. Deleting null does nothing,
    // which covers a test that made no control or has already deleted and cleared it.
    delete dropDown;
    ControlScreen::TearDown();
  }
  // An 'XDRP' template of the list kind with the items; count is what the template claims.
  static TemplateBytes Drp(const char* kind, const std::vector<std::string>& items, uint8_t flags = 0,
                           uint8_t rows = 0, int16_t count = -1, const std::string& text = "") {
    TemplateBytes bytes;
    // The five longs are the command number, x, y, width and height. The placement test reads 20,
    // 30, 120 and 20 back from the control.
    bytes.Long(kNumber).Long(20).Long(30).Long(120).Long(20).Text(text, 36).Short(0);
    // Packs the four letters with the first in the highest byte, so "TEXT" becomes 0x54455854.
    // Going through uint8_t keeps a character above 127 from spreading its sign bit over the other
    // bytes.
    bytes.Long(int32_t(uint32_t(uint8_t(kind[0])) << 24 | uint32_t(uint8_t(kind[1])) << 16 | uint32_t(uint8_t(kind[2])) << 8 | uint8_t(kind[3])));
    // A negative count means the true number of items. Any other value is written as given, so a
    // template can claim 5000 items and carry two.
    bytes.Byte(rows).Byte(flags).Short(count < 0 ? int16_t(items.size()) : count).Short(0);
    for (const std::string& item : items) bytes.Text(item, 66);
    return bytes;
  }
  VTextDropDown* Make(const TemplateBytes& bytes) {
    command = host->Add(kNumber, "Fruit");
    AddTemplate(TbFourCC("XDRP"), kTemplate, bytes);
    // The last argument is a command number. It is 0 here because the template supplies kNumber; a
    // control whose template does not exist has to be given the number directly.
    dropDown = new VTextDropDown(host, nullptr, Templates(), kTemplate, 0);
    dropDown->SetVisible(true);
    return dropDown;
  }
  // Seven choices already in alphabetical order, so row numbers follow this line: banana is 2,
  // blueberry 3, grape 7. With five rows visible by default, two are left over for scrolling.
  VTextDropDown* Fruits() {
    return Make(Drp("TEXT", {"apple", "banana", "blueberry", "cherry", "date", "fig", "grape"}));
  }
  std::string Value() const {
    VStr<255> text;
    command->GetValueText(text);
    return Utf8Of(text);
  }
  // The steps are installed before the press because the list runs inside Deliver, which comes
  // back once the list has closed. Each step runs in a later pass than the one before, so a step
  // sees the effect of the input the previous step injected. The last input must close the list,
  // by Esc, Return or a click; otherwise the overrun check fails.
  void Open(std::vector<std::function<void()>> steps) {
    ScriptedInput input(std::move(steps));
    DisplayInjectMouseDown(At(*dropDown, 30, 5));
    DisplayInjectMouseUp(At(*dropDown, 30, 5));
    Deliver();
    EXPECT_EQ(input.Overrun(), 0u) << "the list stayed open after the input";
  }
  // Coordinates are those of the drop window, frame included. The window exists only while the
  // list is open, so this may be called only from within a step of Open.
  DisplayPoint InList(int32_t x, int32_t y) {
    return At(*VDropDown::GetOpenDropDown()->GetDropWindow(), x, y);
  }
  // The code is a Mac virtual key code: 0x7D is Down, 0x7E Up, 0x24 Return and 0x35 Esc. Arrows
  // and Esc are sent with character 0, so the list has to know them by the code.
  static void Key(uint8_t character, uint8_t code) { DisplayInjectKeyDown(character, code); }
  // Turns sixtieths of a second into nanoseconds. The division rounds down, so the added 1 makes
  // sure the full time has passed: 20 ticks give 333333333 + 1, just over a third of a second.
  static void Ticks(uint32_t n) { HostClockAdvance(uint64_t(n) * 1000000000ull / 60 + 1); }
  int32_t Current() const { return command->GetValueArray()->GetCurrentElement(); }

  VCommand* command = nullptr;
  VTextDropDown* dropDown = nullptr;
};

TEST_F(VTextDropDownTest, TheChoicesComeFromTheListKindOfTheTemplate) {
  VArrayString strings(0);
  VStr<255> word;
  for (const char* w : {"north", "south"}) {
    word.FromCString(w, kCharSetAnsi);
    strings.AppendString(word, false);
  }
  const VStr<255> listName = Words("Sides");
  // Saved under both a number and a name, because the cases below reach the same list once as
  // "300" and once as "Sides".
  ASSERT_EQ(strings.SaveStringList(*Templates(), 300, &listName), 300);
  const VStr<255> first = Words("Sunset"), second = Words("Dawn");
  ASSERT_GE(Templates()->AddResourceData(TbFourCC("PICT"), 5, &first, "x", 1), 0);
  ASSERT_GE(Templates()->AddResourceData(TbFourCC("PICT"), 6, &second, "y", 1), 0);
  struct Case {
    const char* kind;
    std::vector<std::string> items;
    std::vector<std::string> choices;  // empty: no list
    std::string value;
  };
  // With a list, the first choice becomes the value; without one, the template's own text "Label"
  // stays. The order shows the sorting: 7 comes before 12, which a comparison as text would
  // reverse, and the resource names come back as Dawn, Sunset although they were added the other
  // way round.
  const Case cases[] = {
      {"TEXT", {"one", "two"}, {"one", "two"}, "one"},
      {"LONG", {"12", "7"}, {"7", "12"}, "7"},  // sorted as numbers
      {"REAL", {"1.5"}, {"1.5"}, "1.5"},
      {"STR#", {"300"}, {"north", "south"}, "north"},
      {"STR#", {"Sides"}, {"north", "south"}, "north"},
      {"STR#", {"301"}, {}, "Label"},  // a list that turns out empty
      {"RES#", {"PICT"}, {"Dawn", "Sunset"}, "Dawn"},
      {"RES#", {}, {}, "Label"},
      {"NONE", {"one"}, {}, "Label"},
  };
  for (const Case& c : cases) {
    Make(Drp(c.kind, c.items, 0x10, 0, -1, "Label"));
    SCOPED_TRACE(std::string(c.kind) + " " + (c.items.empty() ? "" : c.items[0]));
    EXPECT_EQ(dropDown->HasList(), !c.choices.empty());
    if (!c.choices.empty()) {
      ASSERT_NE(command->GetValueArray(), nullptr);
      EXPECT_EQ(Texts(*command->GetValueArray()), c.choices);
      EXPECT_EQ(Current(), 1);
    }
    EXPECT_EQ(Value(), c.value);
    delete dropDown;
    // Cleared so that TearDown does not delete the last case's control a second time.
    dropDown = nullptr;
    command->SetValueArray(nullptr, false);
  }
}

TEST_F(VTextDropDownTest, AFontListIsTheSystemsListLentToTheCommand) {
  for (const char* kind : {"FONT", "FNTT"}) {
    Make(Drp(kind, {}));
    const VArrayString& fonts = gVSystem->GetFontList(std::string(kind) == "FONT");
    EXPECT_TRUE(dropDown->IsFontList()) << kind;
    EXPECT_EQ(dropDown->HasList(), fonts.GetCount() > 0) << kind;
    // Compares addresses, not contents: the command must hold the system's own array and no copy
    // of it. That is why deleting the control and detaching the array must leave the list as it
    // was, which the count below confirms.
    if (fonts.GetCount() > 0) EXPECT_EQ(command->GetValueArray(), &fonts) << kind;
    delete dropDown;
    dropDown = nullptr;
    command->SetValueArray(nullptr, false);
    EXPECT_EQ(gVSystem->GetFontList(std::string(kind) == "FONT").GetCount(), fonts.GetCount()) << "still the system's";
  }
}

TEST_F(VTextDropDownTest, TheTemplatePlacesTheControlAndItsCountIsBoundedByTheItemsPresent) {
  // Claims 5000 items but carries two, in the wrong order, so the reader must stop at the end of
  // the data and still sort what it found.
  Make(Drp("TEXT", {"cherry", "apple"}, 0x90, 3, 5000));
  EXPECT_EQ(dropDown->GetX(), 20);
  EXPECT_EQ(dropDown->GetY(), 30);
  EXPECT_EQ(dropDown->GetWidth(), 120);
  EXPECT_EQ(dropDown->GetHeight(), 20);
  EXPECT_TRUE(dropDown->IsEditable());
  EXPECT_EQ(dropDown->GetVisibleRows(), 3);
  EXPECT_EQ(Texts(*command->GetValueArray()), (std::vector<std::string>{"apple", "cherry"})) << "sorted, 2 read";
  delete dropDown;
  // Template 999 does not exist, so the control falls back on its defaults: at 0, 60 by 20, five
  // visible rows, not editable.
  dropDown = new VTextDropDown(host, nullptr, Templates(), 999, kNumber);
  EXPECT_EQ(dropDown->GetX(), 0);
  EXPECT_EQ(dropDown->GetWidth(), 60);
  EXPECT_EQ(dropDown->GetHeight(), 20);
  EXPECT_EQ(dropDown->GetVisibleRows(), 5);
  EXPECT_FALSE(dropDown->IsEditable());
  EXPECT_EQ(dropDown->GetItemHeight(), TextListItemHeight());
}

TEST_F(VTextDropDownTest, TheListHeightIsWholeRowsWithinTheSpaceAndTheVisibleRows) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  struct Case {
    int32_t space, rows;
  };
  // The rows lie inside the list's frame.
  for (const Case& c : {Case{1000, 5}, Case{3 * h + h / 2, 3}, Case{3 * h + 1, 2}, Case{h - 1, 0}}) {
    // With h the row height, a space of 3h + h/2 holds three rows and the frame. A space of 3h + 1
    // has one pixel left for the frame's two lines, so only two rows fit. Below one row the height
    // is 0, without even a frame, and a space of 1000 is held to the five visible rows although
    // there are seven choices.
    EXPECT_EQ(dropDown->GetListHeight(c.space), c.rows ? c.rows * h + 2 * kDropFrame : 0) << "space " << c.space;
  }
}

TEST_F(VTextDropDownTest, AClickOnARowStoresItsTextAndSendsTheCommandOnce) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  Open({[&] {
    // One and a half rows down is the middle of the second row, well clear of its edges, so the
    // frame's offset does not change which row is hit.
    DisplayInjectMouseDown(InList(10, h + h / 2));
    DisplayInjectMouseUp(InList(10, h + h / 2));
  },
        [] {}});  // the press follows the mouse one pass
  EXPECT_EQ(Value(), "banana");
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Commands(), std::vector<int32_t>{kNumber});
  EXPECT_EQ(dropDown->GetListView(), nullptr);
  EXPECT_EQ(dropDown->GetDropWindow(), nullptr);
}

TEST_F(VTextDropDownTest, EscRestoresTheChoiceBeforeTheListOpenedAndSendsNothing) {
  Fruits();
  Open({[] { Key(0, 0x7D); }, [] { Key(0, 0x7D); },
        [&] {
          // The two Downs have moved the choice from 1 to 3 while the list is still open. Without
          // this check the test would also pass if the arrows did nothing.
          EXPECT_EQ(Current(), 3);
          Key(0, 0x35);
        }});
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Value(), "apple");
  EXPECT_TRUE(Commands().empty());
}

TEST_F(VTextDropDownTest, ArrowsMoveTheChoiceAndReturnCommitsItWhenTheListCloses) {
  Fruits();
  // The choice goes 1, 2, 3 and back to 2, so Return commits banana. One command is expected for
  // the four keys: moving the choice sends nothing by itself.
  Open({[] { Key(0, 0x7D); }, [] { Key(0, 0x7D); }, [] { Key(0, 0x7E); }, [] { Key(13, 0x24); }});
  EXPECT_EQ(Value(), "banana");
  EXPECT_EQ(Commands(), std::vector<int32_t>{kNumber});
  // A value not among the choices leaves none current: Up takes the last.
  command->SetText(nullptr, Words("kiwi"), kRedrawNone);
  Open({[] { Key(0, 0x7E); }, [] { Key(13, 0x24); }});
  EXPECT_EQ(Value(), "grape");
}

// A value that is no choice leaves no row current: the list still opens on its first rows, seen,
// and Down takes the first.
TEST_F(VTextDropDownTest, AValueThatIsNoChoiceOpensTheListOnItsFirstRows) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  command->SetText(nullptr, Words("kiwi"), kRedrawNone);
  // Starts at -1, a value the test does not accept, so a step that never ran cannot pass for an
  // unscrolled list.
  int32_t origin = -1;
  COLORREF firstRow = 0;
  Open({[&] {
          int32_t x = 0;
          dropDown->GetListView()->GetScrollOrigin(&x, &origin);
          VDropWindow* window = dropDown->GetDropWindow();
          VPainter* painter = window->GetPainter();
          // Read before Down is sent, because Down makes this row current and it would then be
          // drawn pushed instead of normal.
          firstRow = GetPixel(painter->GetDC(), 4, h / 2);
          window->ReleasePainter();
          Key(0, 0x7D);
        },
        [] { Key(13, 0x24); }});
  EXPECT_EQ(origin, 0) << "the list scrolled above its first row";
  EXPECT_EQ(firstRow, RecordedStateColor(kElementNormal)) << "the first row is drawn where it is seen";
  EXPECT_EQ(Value(), "apple");
}

// A list opened on a choice below its first rows scrolls to it before its window shows: the rows
// are drawn, the choice pushed at its place (the whole list came out blank).
TEST_F(VTextDropDownTest, AListOpenedOnAChoiceFarDownDrawsItsRowsScrolledToIt) {
  std::vector<std::string> items;
  for (int i = 1; i <= 20; ++i) items.push_back("item " + std::to_string(i));
  Make(Drp("TEXT", items));
  const int32_t h = dropDown->GetItemHeight();
  // Set after Make, since building the control has already put the first choice into the command.
  command->SetText(nullptr, Words("item 15"), kRedrawNone);
  int32_t origin = 0;
  std::vector<COLORREF> rows;
  Open({[&] {
          int32_t x = 0;
          dropDown->GetListView()->GetScrollOrigin(&x, &origin);
          VDropWindow* window = dropDown->GetDropWindow();
          VPainter* painter = window->GetPainter();
          // Samples the middle of each visible row. With five rows the window is 5h + 2 *
          // kDropFrame high, so y takes five values and the next would fall past the bottom line.
          for (int32_t y = kDropFrame + h / 2; y < window->GetHeight() - kDropFrame; y += h)
            rows.push_back(GetPixel(painter->GetDC(), 4, y));
          window->ReleasePainter();
          Key(0, 0x35);
        }});
  EXPECT_GT(origin, 0) << "scrolled to the choice";
  // Must stop the test here, as front() and back() of an empty vector are undefined.
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), RecordedStateColor(kElementPushed)) << "the choice, last of the rows shown";
  EXPECT_EQ(rows.front(), RecordedStateColor(kElementNormal)) << "the rows above it drawn";
}

// The open list has a line round it, and its rows lie inside the line, the last one whole.
TEST_F(VTextDropDownTest, TheOpenListIsFramedAndItsRowsLieInside) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  std::vector<COLORREF> edges;
  COLORREF frame = 0, firstRow = 0, lastRow = 0;
  int32_t height = 0;
  Open({[&] {
          VDropWindow* window = dropDown->GetDropWindow();
          VPainter* painter = window->GetPainter();
          const int32_t w = window->GetWidth();
          height = window->GetHeight();
          frame = painter->GetLookColor(10);
          // Whatever stood there before, a painting of the window draws the line.
          painter->SetFillRGB(RGB(255, 0, 0));
          painter->FillRectCoords(0, 0, w, height);
          window->Paint(*painter);
          // The middle of each side is sampled, in the order left, right, top, bottom.
          for (const auto& [x, y] : {std::pair{0, height / 2}, {w - 1, height / 2}, {w / 2, 0}, {w / 2, height - 1}})
            edges.push_back(GetPixel(painter->GetDC(), x, y));
          firstRow = GetPixel(painter->GetDC(), 4, kDropFrame);
          // The height less two frames is 5h, which still lies within the fifth row because the
          // rows start kDropFrame down. A last row cut short would not reach it.
          lastRow = GetPixel(painter->GetDC(), 4, height - 2 * kDropFrame);
          window->ReleasePainter();
          Key(0, 0x35);
        }});
  EXPECT_EQ(edges, std::vector<COLORREF>(4, frame)) << "left, right, top and bottom";
  EXPECT_EQ(height, 5 * h + 2 * kDropFrame);
  EXPECT_EQ(firstRow, RecordedStateColor(kElementPushed)) << "the current row, first, just inside the line";
  EXPECT_EQ(lastRow, RecordedStateColor(kElementNormal)) << "the fifth row, whole, just inside the line";
}

TEST_F(VTextDropDownTest, TypingSearchesTheBeginningsAndAPauseStartsAgain) {
  Fruits();
  std::vector<std::string> seen;
  // Takes the command's value while the list is still open. Each call stands one step after its
  // key, when the key has been handled.
  auto look = [&] { seen.push_back(Value()); };
  Open({[] { Key('b', 0x0B); }, [&] {
          look();
          Key('l', 0x25);
        },
        [&] {
          look();
          // Long enough to end the search. Without the pause the c would extend it to "blc", which
          // no choice begins with; after it, c alone finds cherry.
          Ticks(20);
          Key('c', 0x08);
        },
        [&] {
          look();
          Key(0, 0x35);
        }});
  EXPECT_EQ(seen, (std::vector<std::string>{"banana", "blueberry", "cherry"}));
  ASSERT_EQ(Commands().size(), 0u) << "Esc sent the choice";
}

TEST_F(VTextDropDownTest, TheWheelScrollsTheListByWholeRows) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  int32_t afterOne = -1, afterTwo = -1;
  // A turn of -1 moves the list on by one row, so the origin becomes h, and +1 brings it back to
  // 0. Each origin is read in the step after its turn, once the turn has been handled.
  Open({[&] { DisplayInjectWheel(InList(5, 5), -1); },
        [&] {
          int32_t x = 0;
          dropDown->GetListView()->GetScrollOrigin(&x, &afterOne);
          DisplayInjectWheel(InList(5, 5), 1);
        },
        [&] {
          int32_t x = 0;
          dropDown->GetListView()->GetScrollOrigin(&x, &afterTwo);
          Key(0, 0x35);
        }});
  EXPECT_EQ(afterOne, h);
  EXPECT_EQ(afterTwo, 0);
}

TEST_F(VTextDropDownTest, TheRowUnderTheMouseBecomesCurrentAndIsDrawnPushed) {
  Fruits();
  const int32_t h = dropDown->GetItemHeight();
  COLORREF hovered = 0, other = 0, background = 0;
  Open({[&] { DisplayMoveMouse(InList(10, 2 * h + 2)); },  // entering only sets the cursor
        [&] { DisplayMoveMouse(InList(10, 2 * h + 3)); },
        [&] {
          EXPECT_EQ(Current(), 3);
          VDropWindow* window = dropDown->GetDropWindow();
          VPainter* painter = window->GetPainter();
          // Two rows and three pixels down is the third row, blueberry, which matches the current
          // element 3 checked above. The pixel at h + 3 belongs to the second row, which must not
          // be pushed as well.
          hovered = GetPixel(painter->GetDC(), 4, 2 * h + 3);
          other = GetPixel(painter->GetDC(), 4, h + 3);
          background = GetPixel(painter->GetDC(), 4, 5 * h - 1);
          window->ReleasePainter();
          Key(0, 0x35);
        }});
  EXPECT_EQ(hovered, RecordedStateColor(kElementPushed));
  EXPECT_EQ(other, RecordedStateColor(kElementNormal));
  EXPECT_EQ(background, RecordedStateColor(kElementNormal)) << "row 5 fills the band";
}

TEST_F(VTextDropDownTest, TheValueIsDrawnAsAListItemInTheStateOfTheCommand) {
  Fruits();
  struct Case {
    bool enabled;
    uint8_t mode;
    int32_t state;
    std::string text;
  };
  const Case cases[] = {{true, 0, kElementNormal, "apple"}, {false, 0, kElementDisabled, "apple"},
                        {true, 1, kElementNormal, ""}};
  for (const Case& c : cases) {
    command->SetEnabled(c.enabled, kRedrawNone);
    dropDown->SetDrawMode(c.mode);
    // Enabling the command or setting the mode may itself draw. Clearing here makes the single
    // element expected below the one that DrawValue draws.
    gDrawnElements.clear();
    VOffscreenPainter painter(120, 20, 32);
    VRect text;
    dropDown->GetTextRect(text);
    dropDown->DrawValue(painter, text);
    ASSERT_EQ(gDrawnElements.size(), 1u);
    EXPECT_EQ(gDrawnElements[0].element, kElementListItem);
    // Draw mode 1 blanks only the text: the list item is still drawn, and in the normal state.
    EXPECT_EQ(gDrawnElements[0].state, c.state) << "enabled " << c.enabled << " mode " << int(c.mode);
    EXPECT_EQ(gDrawnElements[0].text, c.text);
  }
}

}  // namespace
