/*
 * Checks how a VIObj gets its state and answers for itself: it is filled from an object type, a
 * VIStruct record, another VIObj or a FormObjectLayout, then asked about its title, drawing
 * context and look handler. The plain tests build objects on the stack and read their fields
 * directly. Tests on the DrawingContext fixture draw in a real window, where a buffer is opened
 * and closed between BeginDrawing and EndDrawing. The handler test reads the shared gLookManager,
 * so it compares with the manager's current handler instead of assuming a look.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostGdi.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/RunningFormServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"

namespace {

// Reads a length-prefixed string: byte 0 holds the count and the text starts at byte 1, so no
// terminator is needed. The pointer must not be null.
std::string Str(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(VIObj, TheObjectTypeGivesTheLookKind) {
  struct Case {
    uint8_t type;
    int16_t lookKind;
  };
  // Several types share one look kind, for example 18, 19 and 20, so the type cannot be recovered
  // from the kind. Types 0, 27 and 30 have no look of their own here and give kLookPlain.
  const Case cases[] = {{3, kLookRadioButton}, {4, kLookCheckBox}, {2, kLookPushButton}, {28, kLookPushButton},
                        {18, kLookBevelButton}, {19, kLookBevelButton}, {20, kLookBevelButton},
                        {25, kLookComboBox}, {26, kLookComboBox}, {24, kLookPopup}, {16, kLookTabControl},
                        {12, kLookThermometer}, {14, kLookDial}, {29, kLookSplitter}, {0, kLookPlain},
                        {27, kLookPlain}, {30, kLookPlain}};
  for (const Case& c : cases) {
    VIObj object;
    object.SetObjectKind(c.type, true);
    EXPECT_EQ(object.data.lookKind, c.lookKind) << "type " << int(c.type);
    EXPECT_EQ(object.data.objectType, c.type);
  }
  VIObj onlyType;
  // Starts from a kind that type 4 would not give, so an unwanted derivation would show as
  // kLookCheckBox.
  onlyType.data.lookKind = kLookLine;
  onlyType.SetObjectKind(4, false);
  EXPECT_EQ(onlyType.data.lookKind, kLookLine) << "without derive only the type changes";
  EXPECT_EQ(onlyType.data.objectType, 4);
}

TEST(VIObj, AClearedObjectHasNoTypeAndARecordMayStartHighlighted) {
  VIObj cleared;
  EXPECT_EQ(cleared.data.objectType, kNoObjectType);
  EXPECT_EQ(cleared.hiliteState, kHiliteNormal);
  VIStruct record;
  // The rectangle is top, left, bottom, right: the width is 120 - 20 = 100 and the height 40 - 10
  // = 30.
  record.bounds = TbRect{10, 20, 40, 120};
  record.flags = kIObjEnabled;
  record.flags2 = kIObjStartsHighlighted;
  VIObj highlighted(record);
  EXPECT_EQ(highlighted.hiliteState, kHiliteHighlighted);
  EXPECT_EQ(highlighted.width, 100);
  EXPECT_EQ(highlighted.height, 30);
  EXPECT_EQ(highlighted.right, 120);
  // flags2 still asks for the highlight, so the missing enabled bit alone decides the result.
  record.flags = 0;
  VIObj disabled(record);
  EXPECT_EQ(disabled.hiliteState, kHiliteNormal) << "only an enabled object starts highlighted";
  // The inset applies to both sides: the width goes from 100 to 100 - 2 * 2 = 96, and the top from
  // 10 to 10 + 3 = 13.
  highlighted.InsetBounds(2, 3);
  EXPECT_EQ(highlighted.width, 96);
  EXPECT_EQ(highlighted.top, 13);
}

TEST(VIObj, ACopyNeverOwnsTheItemsOfItsSource) {
  VIObj source;
  source.data.lookKind = kLookTabControl;
  source.ownsItems = 1;
  source.designMode = 1;
  source.fontId = 21;
  source.hiliteState = kHilitePressed;
  // Type, font, highlight and design mode are carried over, but ownsItems starts at 0, so
  // ownership of the items stays with the source.
  VIObj copy(source);
  EXPECT_EQ(copy.ownsItems, 0);
  EXPECT_EQ(copy.designMode, 1);
  EXPECT_EQ(copy.fontId, 21);
  EXPECT_EQ(copy.hiliteState, kHilitePressed);
  EXPECT_EQ(copy.data.lookKind, kLookTabControl);
}

TEST(VIObj, TitlesSplitAtTheFirstSemicolon) {
  VIObj object;
  unsigned char first[256] = {}, second[256] = {};
  const unsigned char pair[] = "\x06Yes;No";
  object.data.title = pair;
  // The part after the semicolon goes to the first argument and the part before it to the second;
  // swapping the buffers would swap the labels.
  EXPECT_TRUE(object.SplitTitle(second, first));
  EXPECT_EQ(Str(first), "Yes");
  EXPECT_EQ(Str(second), "No");
  const unsigned char single[] = "\x06Single";
  object.data.title = single;
  EXPECT_FALSE(object.SplitTitle(second, first));
  EXPECT_EQ(Str(first), "Single");
  // A null title is valid input: both parts are filled from default labels and the answer is true,
  // as for a title with a semicolon.
  object.data.title = nullptr;
  EXPECT_TRUE(object.SplitTitle(second, first));
  EXPECT_EQ(Str(first), "Yes") << "the labels of string list 145";
  EXPECT_EQ(Str(second), "No");
  const unsigned char range[] = "\x06-10;25";
  object.data.title = range;
  double low = 1, high = 1;
  object.GetTitleRange(&low, &high);
  EXPECT_EQ(low, -10);
  EXPECT_EQ(high, 25);
  // The literal is split because a hex escape takes every hex digit that follows, so "\x027;"
  // would read the 7 as part of the length byte.
  const unsigned char open[] = "\x02" "7;";
  object.data.title = open;
  object.GetTitleRange(&low, &high);
  EXPECT_EQ(low, 7);
  // high still held 25 from the call before, so 0 proves that the missing part is written and not
  // skipped.
  EXPECT_EQ(high, 0) << "a missing part is 0";
}

FormObjectLayout CheckBoxLayout(int32_t value, bool threeState) {
  FormObjectLayout layout;
  layout.layoutKind = kLayoutActiveObject;
  layout.windowRect = TbRect{5, 5, 25, 105};
  layout.objectType = 4;
  layout.value = value;
  layout.threeState = threeState;
  return layout;
}

TEST(VIObj, AThreeStateCheckBoxKeepsItsValueInZeroToTwo) {
  struct Case {
    int32_t variable;
    bool threeState;
    int32_t expected;
  };
  // With three states the value is held to the range, 5 becoming 2 and -1 becoming 0; without them
  // 5 becomes 1.
  const Case cases[] = {{5, true, 2}, {-1, true, 0}, {1, true, 1}, {5, false, 1}, {0, false, 0}};
  for (const Case& c : cases) {
    VIObj object;
    object.SetFromLayout(CheckBoxLayout(c.variable, c.threeState), nullptr);
    EXPECT_EQ(object.data.lookKind, kLookCheckBox);
    EXPECT_EQ(object.data.value, c.expected) << c.variable << (c.threeState ? " three-state" : "");
    EXPECT_EQ((object.data.flags & kIObjThreeState) != 0, c.threeState);
    EXPECT_TRUE(object.data.flags & kIObjEnabled);
  }
}

TEST(VIObj, FillingFollowsTheLayoutKind) {
  FormObjectLayout field;
  field.layoutKind = kLayoutField;
  field.windowRect = TbRect{0, 0, 20, 80};
  field.hasFieldDescription = true;
  field.fieldEnterable = false;
  field.booleanField = true;
  field.hasFocus = true;
  field.isDefault = true;
  // This one object is refilled for each layout below, so every fill must also replace what the
  // previous one left behind.
  VIObj object;
  object.SetFromLayout(field, nullptr);
  EXPECT_EQ(object.data.lookKind, kLookBooleanPair);
  EXPECT_FALSE(object.data.flags & kIObjEnabled) << "a field that cannot be entered is not enabled";
  EXPECT_TRUE(object.data.flags & kIObjFocus);
  EXPECT_EQ(object.hiliteState, kHiliteNormal) << "the default object is highlighted only when enabled";
  FormObjectLayout area;
  area.layoutKind = kLayoutSubArea;
  area.windowRect = TbRect{0, 0, 100, 100};
  area.verticalScrollBar = true;
  object.SetFromLayout(area, nullptr);
  EXPECT_EQ(object.data.objectType, 23);
  // The scroll bar adds 16 to the right edge, 100 + 16 = 116; the bottom stays 100 because no
  // horizontal bar was asked for.
  EXPECT_EQ(object.right, 116) << "room for the vertical scroll bar";
  EXPECT_EQ(object.bottom, 100);
  FormObjectLayout popup;
  popup.layoutKind = kLayoutActiveObject;
  popup.objectType = 24;
  popup.hasPopupText = true;
  // Six bytes are the length byte and the five letters; the literal's terminator is left out.
  std::memcpy(popup.popupText, "\x05Third", 6);
  object.SetFromLayout(popup, nullptr);
  EXPECT_EQ(object.data.lookKind, kLookPopup);
  EXPECT_EQ(Str(object.data.title), "Third") << "the chosen item of the list";
  const unsigned char bang[] = "\x01!";
  popup.title = bang;
  object.SetFromLayout(popup, nullptr);
  // Compares pointers, not text: the object refers to the caller's title, which must therefore
  // outlive its use.
  EXPECT_EQ(object.data.title, bang) << "a title of \"!\" stays";
  FormObjectLayout line;
  line.layoutKind = kLayoutLine;
  line.lineRising = true;
  object.SetFromLayout(line, nullptr);
  EXPECT_EQ(object.data.lookKind, kLookLine);
  EXPECT_EQ(object.data.objectType, kLayoutLine);
  EXPECT_EQ(object.data.lineRising, 1);
  FormObjectLayout unknown;
  unknown.layoutKind = 77;
  object.SetFromLayout(unknown, nullptr);
  // The object was a line just before, so this also shows that an unknown kind wipes the old type.
  EXPECT_EQ(object.data.objectType, kNoObjectType) << "any other kind leaves the object cleared";
  VIObj nothing(static_cast<VFormObject*>(nullptr));
  EXPECT_EQ(nothing.data.objectType, kNoObjectType) << "without the forms runtime no object describes itself";
}

class DrawingContext : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input and events left by an earlier test would otherwise still be waiting when this window
    // opens.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TbRect r{100, 100, 200, 300};
    window = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), true, 0, kTbInFrontOfAll,
                          false, 0);
  }
  void TearDown() override {
    TbDisposeWindow(window);
    TbForgetWindowEvents();
  }
  // Takes x before y, the reverse of the rectangles' top, left order, in the coordinates of the
  // window's device context.
  COLORREF PixelAt(int32_t x, int32_t y) { return GetPixel(TbGetPortHDCOf(&window->port), x, y); }
  TbWindowPtr window = nullptr;
};

TEST_F(DrawingContext, EndingADrawingOnTheCurrentPortPutsItsStateBack) {
  // Kept so that the port can be put back at the end, before TearDown disposes of the window that
  // is current meanwhile.
  TbPort* other = TbGetPort();
  TbSetPort(&window->port);
  const TbRGBColor blue{0, 0, 0xFFFF};
  TbRGBForeColor(&blue);
  TbMoveTo(3, 4);
  VIObj object;
  // A null port means drawing on the current one, whose colours and pen are remembered here for
  // EndDrawing.
  object.BeginDrawing(nullptr, 0);
  EXPECT_TRUE(object.IsDesignOrDrawing());
  const TbRGBColor red{0xFFFF, 0, 0};
  TbRGBForeColor(&red);
  TbMoveTo(50, 50);
  object.EndDrawing(true);
  TbRGBColor fore{};
  TbGetForeColor(&fore);
  EXPECT_EQ(fore.blue, 0xFFFF) << "the colours, as asked";
  TbPoint pen{};
  TbGetPen(&pen);
  EXPECT_EQ(pen.h, 3) << "and the pen";
  EXPECT_FALSE(object.IsDesignOrDrawing());
  object.BeginDrawing(nullptr, 0);
  TbRGBForeColor(&red);
  object.EndDrawing(false);
  TbGetForeColor(&fore);
  EXPECT_EQ(fore.red, 0xFFFF) << "the colours stay when not asked";
  TbSetPort(other);
}

TEST_F(DrawingContext, ABufferCollectsTheDrawingAndCopiesItToThePort) {
  TbSetPort(&window->port);
  TbRect all = window->port.portRect;
  // Gives the window a known white ground, which the last pixel check depends on.
  TbEraseRect(&all);
  VIObj object;
  object.BeginDrawing(&window->port, 0);
  object.BeginBuffer(TbRect{10, 20, 30, 60});
  ASSERT_TRUE(object.drawingContext.HasBuffer());
  EXPECT_EQ(object.GetDrawingDC(), object.drawingContext.GetBufferDC());
  // Set as the back colour because TbEraseRect fills with that, not with the fore colour.
  const TbRGBColor red{0xFFFF, 0, 0};
  TbRGBBackColor(&red);
  // Stays in window coordinates although the drawing goes to the buffer. It covers x 22 to 27 and
  // y 12 to 17, so (23, 13) lies inside it, while (35, 13) is in the buffer but outside the red.
  TbRect inside{12, 22, 18, 28};
  TbEraseRect(&inside);
  EXPECT_NE(PixelAt(23, 13), RGB(255, 0, 0)) << "nothing reaches the window before the copy";
  // Two pushes and one pop leave depth 1; of the next two pops the first reaches 0 and the second
  // has nothing to undo.
  object.PushOrigin();
  object.PushOrigin();
  object.PopOrigin();
  EXPECT_EQ(object.drawingContext.GetOriginDepth(), 1) << "one shift is still in place";
  object.PopOrigin();
  object.PopOrigin();
  EXPECT_EQ(object.drawingContext.GetOriginDepth(), 0) << "never below 0";
  // The copy to the window happens here, so the pixels are read after this call and while the
  // drawing is still open.
  object.EndBuffer();
  EXPECT_EQ(PixelAt(23, 13), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(35, 13), RGB(255, 255, 255)) << "what lay under the buffer came back";
  object.EndDrawing(true);
}

// The object asks its own handler, else the one given, else the look manager's current one.
TEST(VIObj, TheLookHandlerAnswersForTheObject) {
  VI_Handler* xp = gLookManager->GetHandler(kLookSystem);
  VI_Handler* classic = gLookManager->GetHandler(kLook2000);
  VIObj object;
  object.data.lookKind = kLookCheckBox;
  object.SetBounds(TbRect{10, 20, 30, 120});
  EXPECT_EQ(object.GetLookHandler(nullptr), gLookManager->currentHandler);
  EXPECT_EQ(object.GetLookHandler(classic), classic);
  object.lookHandler = xp;
  EXPECT_EQ(object.GetLookHandler(classic), xp) << "the object's own handler comes first";
  // The object's own handler would win over the classic one passed to the calls below.
  object.lookHandler = nullptr;

  TbRect text{};
  object.GetTextRect(&text, classic);
  EXPECT_EQ(text.left, 23) << "inset by 2, and 1 more in the 2000 look";
  // 120 - 2 - 16 = 102; the extra pixel of the 2000 look is taken at the left, 20 + 2 + 1 = 23,
  // and not here.
  EXPECT_EQ(text.right, 120 - 2 - 16);
  EXPECT_EQ(text.top, 12);
  EXPECT_TRUE(object.UpdateButtonLike(classic));
  EXPECT_EQ(object.data.result, 1);
  object.data.lookKind = kLookRuler;
  EXPECT_FALSE(object.UpdateButtonLike(classic));
  // The earlier answer of 1 must be overwritten, since the result field repeats the return value.
  EXPECT_EQ(object.data.result, 0);
  TbRect bounds{};
  object.GetBounds(&bounds, classic);
  EXPECT_EQ(bounds.right, 120);
  object.UpdateDrawRect(classic);
  EXPECT_EQ(object.width, 100) << "the draw rectangle is the bounds in these looks";

  // Colours hold red in the high byte and blue in the low one, the reverse of a COLORREF. Each
  // byte widens to 16 bits, so 0xFF becomes 0xFFFF.
  object.data.foreColor = 0xFF0000;
  object.data.backColor = 0x0000FF;
  TbRGBColor fore{}, back{};
  object.GetColors(&fore, &back, classic);
  EXPECT_EQ(fore.red, 0xFFFF);
  EXPECT_EQ(back.blue, 0xFFFF);
  EXPECT_EQ(back.red, 0);
}

}  // namespace
