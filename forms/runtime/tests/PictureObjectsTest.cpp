// Picture variables shown in a form window on the headless screen: the display formats placing a
// picture of four coloured cells, the trailer's offset and transfer mode on the background, a
// damaged picture, the other byte order, dragging the picture and choosing its transfer mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/PictureObjects.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/VQ9Variables.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255), kCyan = RGB(0, 255, 255);
const COLORREF kCells[4] = {kRed, kGreen, kBlue, kBlack};

TEST(PictureFormats, TheFormatCodeAndThePaintersPlacement) {
  struct Case {
    std::string format;
    int16_t code;
  } const codes[] = {{"", 0}, {"\x03", 3}, {"\x13", 3}, {"\x07", 7}, {"a\x02", 2}, {"a", 0}};
  for (const Case& c : codes) EXPECT_EQ(PictureDisplayFormat(c.format), c.code) << int(c.code);
  const int16_t painter[][2] = {{1, 2}, {2, 5}, {3, 1}, {4, 1}, {5, 4}, {6, 6}, {7, 3}, {0, 1}, {9, 1}};
  for (const auto& p : painter) EXPECT_EQ(PainterPictureFormat(p[0]), p[1]) << p[0];
}

TEST(PictureFormats, TheChoosersSampleUnderAPoint) {
  const int16_t cases[][3] = {{5, 5, 0}, {5, 80, 1}, {59, 299, 3}, {60, 0, 4}, {119, 299, 7}, {120, 0, -1}, {0, 300, -1},
                              {-1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(TransferModeSampleAt(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

class PictureObjectsTest : public WindowScreen {
 protected:
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // The picture of four cells with the trailer given, in vPict.
  void SetPicture(const PictureTrailer& trailer) {
    LangValue picture = FourCellPicture(kCells);
    ASSERT_TRUE(AppendPictureTrailer(picture.sized.handle, trailer));
    picture.sized.size = TbGetHandleSize(picture.sized.handle);
    Store(picture);
  }
  void Store(LangValue& picture) {
    unsigned char p[32] = "\x05vPict";
    context.variables.SetVariableConverting(p, picture, true, true);
    DisposeValue(picture);
  }
  void Open(const std::string& format) {
    auto form = EmptyForm(1, 160, 120);
    form->pages[1].push_back(ActiveRecord(kActiveEnterable, ObjectRect{10, 10, 70, 70}, "vPict", "pict", format));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Pictures");
    window->GetView()->GetScreenPosition(&sx, &sy);
    object = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("pict"));
    ASSERT_NE(object, nullptr);
  }
  COLORREF At(int32_t v, int32_t h) {
    window->GetView()->Invalidate(kRedrawNow);
    return GetPixel(TbGetPortHDCOf(&window->GetMacWindow()->port), h, v);
  }
  PictureTrailer Stored() {
    LangValue value;
    unsigned char p[32] = "\x05vPict";
    PictureTrailer trailer;
    // The table answers its own handle: read, not freed.
    if (context.variables.GetVariable(p, value) && value.tag == kLangPicture) ReadPictureTrailer(value.sized.handle, &trailer);
    return trailer;
  }
  DisplayPoint Screen(int16_t v, int16_t h) const { return {.v = int16_t(sy + v), .h = int16_t(sx + h)}; }
  // The mouse moved with the button down: the null events' passes tell the window where it is.
  void MoveTo(int16_t v, int16_t h) {
    const DisplayPoint at = Screen(v, h);
    DisplayMoveMouse(at);
    TbEventRecord idle{};
    idle.where.v = at.v;
    idle.where.h = at.h;
    for (int i = 0; i < 2; ++i) {
      DeliverTaskEvent(&task, idle);
      Deliver();
    }
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* object = nullptr;
  int32_t sx = 0, sy = 0;
};

// Each format places the 40 x 40 picture in the 60 x 60 object at (10, 10) as the painter's
// placement says.
TEST_F(PictureObjectsTest, EachDisplayFormatPlacesThePicture) {
  struct Case {
    const char* format;
    int32_t v, h;
    COLORREF color;
  } const cases[] = {
      {"\x04", 15, 15, kRed},   {"\x04", 45, 45, kBlack}, {"\x04", 60, 60, kWhite},  // from the top left
      {"\x01", 15, 15, kWhite}, {"\x01", 25, 25, kRed},   {"\x01", 55, 55, kBlack},  // centred
      {"\x02", 20, 60, kGreen}, {"\x02", 65, 15, kBlue},                             // scaled to fit
      {"\x07", 55, 55, kRed},   {"\x07", 65, 55, kRed},                              // replicated
  };
  SetPicture(PictureTrailer{});
  for (const Case& c : cases) {
    delete window;
    window = nullptr;
    Open(c.format);
    EXPECT_EQ(At(c.v, c.h), c.color) << int(c.format[0]) << " at " << c.v << "," << c.h;
  }
  EXPECT_FALSE(object->HasEntryArea()) << "a picture has no text to enter";
}

// On the background the trailer's offset moves the picture and its mode combines it with what is
// under it; a trailer in the other byte order is read the same.
TEST_F(PictureObjectsTest, OnTheBackgroundTheTrailerGivesOffsetAndMode) {
  struct Case {
    PictureTrailer trailer;
    int32_t v, h;
    COLORREF color;
  } const cases[] = {
      {{5, 7, 0}, 16, 18, kRed},    {{5, 7, 0}, 12, 12, kWhite}, {{5, 7, 0}, 50, 52, kBlack},
      {{5, 7, 4}, 16, 18, kCyan},   // inverted copy
      {{5, 7, 1}, 16, 18, kRed},    // or over white
      {{5, 7, 3}, 50, 52, kWhite},  // bit clear: the black clears
      {{-30, -30, 0}, 12, 12, kBlack},
  };
  for (const Case& c : cases) {
    SetPicture(c.trailer);
    delete window;
    window = nullptr;
    Open("\x03");
    EXPECT_EQ(At(c.v, c.h), c.color) << c.trailer.vertical << "," << c.trailer.horizontal << " mode " << c.trailer.mode
                                     << " at " << c.v << "," << c.h;
  }
  // The other byte order: the words little-endian, the mode's first byte not zero.
  LangValue swapped = FourCellPicture(kCells);
  const int32_t size = TbGetHandleSize(swapped.sized.handle);
  ASSERT_EQ(SetMemHandleSize(swapped.sized.handle, size + kPictureTrailerSize), 0);
  const char little[kPictureTrailerSize] = {5, 0, 7, 0, 4, 0};
  std::memcpy(*swapped.sized.handle + size, little, sizeof little);
  swapped.sized.size = size + kPictureTrailerSize;
  Store(swapped);
  delete window;
  window = nullptr;
  Open("\x03");
  EXPECT_EQ(At(16, 18), kCyan);
  EXPECT_EQ(At(12, 12), kWhite);
}

// A picture too short to hold its header and trailer shows nothing and a click on it changes nothing.
TEST_F(PictureObjectsTest, ADamagedPictureShowsNothing) {
  for (int32_t length : {0, 3, 12}) {
    LangValue picture;
    picture.tag = kLangPicture;
    picture.sized.handle = TbNewHandleClear(length);
    picture.sized.size = length;
    std::memset(*picture.sized.handle, 0x7F, size_t(length));
    Store(picture);
    delete window;
    window = nullptr;
    Open("\x03");
    EXPECT_EQ(At(30, 30), kWhite) << length;
    Click(int16_t(sx + 30), int16_t(sy + 30));
    HostClockAdvance(2000000000ull);
    EXPECT_FALSE(object->WantsMouseStillDown()) << length;
  }
}

// A click without moving and a drag of 2 pixels change nothing; from 3 pixels the picture follows the
// mouse and its offset is stored, big-endian, when the button is released.
TEST_F(PictureObjectsTest, DraggingMovesThePictureFromThreePixels) {
  SetPicture(PictureTrailer{0, 0, 2});
  Open("\x03");
  Click(int16_t(sx + 20), int16_t(sy + 20));
  HostClockAdvance(2000000000ull);
  EXPECT_EQ(Stored().vertical, 0);
  EXPECT_FALSE(object->WantsMouseStillDown());

  DisplayInjectMouseDown(Screen(20, 20));
  Deliver();
  EXPECT_TRUE(object->WantsMouseStillDown());
  MoveTo(22, 22);
  DisplayInjectMouseUp(Screen(22, 22));
  Deliver();
  HostClockAdvance(2000000000ull);
  EXPECT_EQ(Stored().vertical, 0) << "2 pixels are not a drag";
  EXPECT_EQ(Stored().horizontal, 0);

  DisplayInjectMouseDown(Screen(20, 20));
  Deliver();
  MoveTo(23, 20);
  EXPECT_EQ(TbGetCurrentCursor(), TbGetCursor(kTbDragCursor)) << "the hand while dragging";
  MoveTo(30, 25);
  EXPECT_EQ(At(12, 12), kWhite) << "the picture left its first place";
  EXPECT_EQ(At(22, 17), kRed) << "its first cell at the new offset";
  DisplayInjectMouseUp(Screen(30, 25));
  Deliver();
  const PictureTrailer moved = Stored();
  EXPECT_EQ(moved.vertical, 10);
  EXPECT_EQ(moved.horizontal, 5);
  EXPECT_EQ(moved.mode, 2) << "the mode is kept";
  EXPECT_EQ(TbGetCurrentCursor(), TbArrowCursor()) << "the arrow again";
  EXPECT_FALSE(object->WantsMouseStillDown());
}

// The chooser takes the sample pressed in its window; the sample of the current mode is no change.
TEST_F(PictureObjectsTest, TheChooserTakesTheSamplePressed) {
  const int16_t left = 100, top = 60;  // its content's place on the screen
  auto press = [&](int16_t v, int16_t h) {
    DisplayInjectMouseDown({.v = int16_t(top + v), .h = int16_t(left + h)});
    DisplayInjectMouseUp({.v = int16_t(top + v), .h = int16_t(left + h)});
  };
  int16_t mode = 2;
  press(70, 90);  // sample 5
  EXPECT_TRUE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 5);
  press(10, 10 + 2 * 75);  // sample 2
  EXPECT_TRUE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 2);
  press(10, 10 + 2 * 75);  // the current one
  EXPECT_FALSE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 2);
}

// Escape and the close box leave the chooser with no choice. The input is queued before the chooser
// runs (the fixture's Key would hand it to the form's window first); a press on sample 5 queued
// behind each would be taken were the chooser still open.
TEST_F(PictureObjectsTest, EscapeAndTheCloseBoxLeaveTheChooserWithoutAChoice) {
  const DisplayPoint sample5{.v = 60 + 70, .h = 100 + 90};
  auto thenSample = [&] {
    DisplayInjectMouseDown(sample5);
    DisplayInjectMouseUp(sample5);
  };
  int16_t mode = 2;
  DisplayInjectKeyDown(27, 0x35);
  DisplayInjectKeyUp(27, 0x35);
  thenSample();
  EXPECT_FALSE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the chooser's window is gone";
  TbFlushEvents(kTbEveryEvent, 0);
  // The close box at the left of the title bar, 19 pixels above the content at (60, 100).
  DisplayInjectMouseDown({.v = 51, .h = 113});
  DisplayInjectMouseUp({.v = 51, .h = 113});
  thenSample();
  EXPECT_FALSE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(TbGetWindowList(), nullptr);
  TbFlushEvents(kTbEveryEvent, 0);
  // Released away from the close box, the press closes nothing and the sample is chosen.
  DisplayInjectMouseDown({.v = 51, .h = 113});
  DisplayInjectMouseUp({.v = 51, .h = 200});
  thenSample();
  EXPECT_TRUE(ChoosePictureTransferMode(&mode));
  EXPECT_EQ(mode, 5);
}

// A double click on the picture opens the chooser; the mode chosen is stored in the trailer.
TEST_F(PictureObjectsTest, ADoubleClickChoosesTheTransferMode) {
  SetPicture(PictureTrailer{5, 7, 0});
  Open("\x03");
  DisplayInjectMouseDown(Screen(20, 20));
  DisplayInjectMouseUp(Screen(20, 20));
  DisplayInjectMouseDown(Screen(20, 20));
  DisplayInjectMouseUp(Screen(20, 20));
  DisplayInjectMouseDown({.v = 60 + 70, .h = 100 + 90});  // sample 5 of the chooser
  DisplayInjectMouseUp({.v = 60 + 70, .h = 100 + 90});
  Deliver();
  const PictureTrailer chosen = Stored();
  EXPECT_EQ(chosen.mode, 5);
  EXPECT_EQ(chosen.vertical, 5);
  EXPECT_EQ(chosen.horizontal, 7);
}

}  // namespace

namespace {

// Backspace and Delete clear the picture being entered: the variable holds an empty picture and the
// object shows nothing; other keys change nothing.
TEST_F(PictureObjectsTest, BackspaceAndDeleteClearThePicture) {
  for (uint8_t key : {uint8_t(8), uint8_t(127)}) {
    SetPicture(PictureTrailer{});
    delete window;
    window = nullptr;
    Open("\x04");
    context.SetFocusObject(object, kFocusByClick);
    ASSERT_EQ(context.GetFocusObject(), object);
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_FALSE(context.Key('a', 0));
    EXPECT_EQ(At(15, 15), kRed) << "typing changes nothing";
    EXPECT_TRUE(context.Key(key, 0));
    LangValue value;
    unsigned char p[32] = "\x05vPict";
    ASSERT_TRUE(context.variables.GetVariable(p, value));
    EXPECT_EQ(value.tag, kLangPicture);
    EXPECT_EQ(+value.sized.size, 0) << int(key);
    EXPECT_EQ(At(15, 15), kWhite) << int(key);
  }
}

// A picture pasted from the clipboard, which holds the picture alone, gets the trailer a picture
// value ends with: shown at its place with the copy mode, not with what its last bytes would say.
TEST_F(PictureObjectsTest, APastedPictureGetsTheTrailerOfAPictureValue) {
  SetPicture(PictureTrailer{20, 20, 2});  // what the paste replaces
  Open("\x04");
  LangValue cells = FourCellPicture(kCells);
  const int32_t length = TbGetHandleSize(cells.sized.handle);
  TbZeroScrap();
  ASSERT_EQ(TbPutScrap(length, TbFourCC("PICT"), *cells.sized.handle), 0);
  DisposeValue(cells);
  context.SetFocusObject(object, kFocusByClick);
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditPaste));
  LangValue value;
  unsigned char p[32] = "\x05vPict";
  ASSERT_TRUE(context.variables.GetVariable(p, value));
  ASSERT_EQ(value.tag, kLangPicture);
  EXPECT_EQ(TbGetHandleSize(value.sized.handle), length + kPictureTrailerSize);
  const PictureTrailer trailer = Stored();
  EXPECT_EQ(trailer.vertical, 0);
  EXPECT_EQ(trailer.horizontal, 0);
  EXPECT_EQ(trailer.mode, 1);
  EXPECT_EQ(At(15, 15), kRed) << "the pasted picture is shown";
  TbZeroScrap();
}

}  // namespace
