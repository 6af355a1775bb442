#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/tests/PortingScreen.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/display/DisplayPixels.h"

namespace {

struct ItemSpec {
  uint8_t kind;
  TbRect rect;
  const char* text;
};

TbHandle ItemList(const std::vector<ItemSpec>& items) {
  std::vector<uint8_t> b;
  auto put16 = [&b](int v) { b.push_back(uint8_t(v >> 8)); b.push_back(uint8_t(v)); };
  put16(int(items.size()) - 1);
  for (const ItemSpec& i : items) {
    for (int k = 0; k < 4; ++k) b.push_back(0);
    put16(i.rect.top); put16(i.rect.left); put16(i.rect.bottom); put16(i.rect.right);
    b.push_back(i.kind);
    size_t n = std::strlen(i.text);
    b.push_back(uint8_t(n));
    b.insert(b.end(), i.text, i.text + n);
    if (n & 1) b.push_back(0);
  }
  TbHandle h = TbNewHandle(int32_t(b.size()));
  std::memcpy(*h, b.data(), b.size());
  return h;
}

class TbDialogsTest : public PortingScreen {
 protected:
  void SetUp() override {
    PortingScreen::SetUp();
    items = ItemList({{kTbButtonItem, {60, 10, 80, 70}, "OK"},
                      {kTbButtonItem, {60, 80, 80, 140}, "Cancel"},
                      {kTbStaticTextItem | kTbItemDisabled, {10, 10, 30, 140}, "Sure?"},
                      {kTbEditTextItem, {35, 10, 50, 140}, ""}});
    TbRect bounds{100, 100, 200, 300};
    dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    TbDisposeDialog(dialog);
    TbDisposeHandle(items);
    PortingScreen::TearDown();
  }
  TbPoint Global(int16_t h, int16_t v) {
    TbPoint p{v, h};
    TbPortLocalToGlobal(&dialog->port, &p);
    return p;
  }
  TbHandle items;
  TbDialogPtr dialog;
};

TEST_F(TbDialogsTest, ItemsAreReadFromTheItemList) {
  EXPECT_EQ(TbCountDialogItems(dialog), 4);
  int16_t kind;
  TbRect r;
  ASSERT_TRUE(TbGetDialogItem(dialog, 3, &kind, &r));
  EXPECT_EQ(kind, kTbStaticTextItem | kTbItemDisabled);
  EXPECT_EQ(r.right, 140);
  unsigned char text[256];
  TbGetDialogItemText(dialog, 2, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Cancel");
  EXPECT_EQ(TbGetWindowKind(dialog), kTbDialogKind);
  EXPECT_FALSE(TbGetDialogItem(dialog, 5, &kind, &r));
}

std::string TextOf(TbDialogPtr d, int16_t item) {
  unsigned char text[256];
  TbGetDialogItemText(d, item, text);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

TEST_F(TbDialogsTest, AlertTextsStandForTheirMarkersInStaticTexts) {
  TbParamText(reinterpret_cast<const unsigned char*>("\x04" "disk"), reinterpret_cast<const unsigned char*>("\x01" "7"),
              reinterpret_cast<const unsigned char*>(""), nullptr);
  const std::string longText(200, 'x');
  unsigned char longAlert[256] = {200};
  std::memcpy(longAlert + 1, longText.data(), 200);
  TbParamText(nullptr, nullptr, nullptr, longAlert);
  TbHandle list = ItemList({{kTbButtonItem, {60, 10, 80, 70}, "^0"},
                            {kTbStaticTextItem, {10, 10, 50, 200}, "^0 full (^1)^2 ^4 ^"},
                            {kTbStaticTextItem, {10, 10, 50, 200}, "^3^3"}});
  TbRect bounds{100, 100, 200, 300};
  TbDialogPtr d = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, list);
  TbDisposeHandle(list);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(d, 1), "^0") << "buttons keep their titles";
  EXPECT_EQ(TextOf(d, 2), "disk full (7) ^4 ^") << "an empty text, an unknown marker and a lone caret";
  EXPECT_EQ(TextOf(d, 3), std::string(255, 'x')) << "cut to 255 characters";
  TbDisposeDialog(d);
  const unsigned char empty[] = {0};
  TbParamText(empty, empty, empty, empty);
}

TEST_F(TbDialogsTest, ClicksHitEnabledActiveItemsOnly) {
  struct Case { int16_t h, v; bool hit; int16_t item; uint8_t hilite; };
  const Case kCases[] = {{20, 70, true, 1, 0}, {20, 70, false, 0, kTbInactiveHilite},
                         {90, 70, true, 2, 0}, {20, 20, false, 0, 0}};
  for (const Case& c : kCases) {
    TbSetDialogItemHilite(dialog, 1, c.hilite);
    TbEventRecord e{kTbMouseDown, 0, 0, Global(c.h, c.v), 0};
    TbDialogPtr d;
    int16_t item;
    EXPECT_EQ(TbDialogSelect(&e, &d, &item), c.hit) << c.h << "," << c.v;
    EXPECT_EQ(item, c.item) << c.h << "," << c.v;
  }
}

TEST_F(TbDialogsTest, ReturnEscapeAndTyping) {
  struct Case { uint8_t c; int16_t item; };
  for (Case c : {Case{13, 1}, Case{3, 1}, Case{27, 2}, Case{'h', 4}, Case{'i', 4}}) {
    TbEventRecord e{kTbKeyDown, c.c, 0, TbPoint{0, 0}, 0};
    TbDialogPtr d;
    int16_t item;
    EXPECT_TRUE(TbDialogSelect(&e, &d, &item)) << int(c.c);
    EXPECT_EQ(item, c.item) << int(c.c);
  }
  unsigned char text[256];
  TbGetDialogItemText(dialog, 4, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "hi");
}

bool Dark(uint32_t pixel) { return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60; }

class DrawnDialog : public TbDialogsTest {
 protected:
  uint32_t Pixel(int16_t h, int16_t v) {
    const DisplayPoint p = TbToDisplay(Global(h, v));
    return DisplayGetScreenPixel(p.h, p.v);
  }
  // The dark pixels of the local rectangle.
  int DarkIn(TbDialogPtr d, const TbRect& r) {
    int n = 0;
    for (int16_t v = r.top; v < r.bottom; ++v)
      for (int16_t h = r.left; h < r.right; ++h) {
        TbPoint p{v, h};
        TbPortLocalToGlobal(&d->port, &p);
        const DisplayPoint at = TbToDisplay(p);
        if (Dark(DisplayGetScreenPixel(at.h, at.v))) ++n;
      }
    return n;
  }
};

TEST_F(DrawnDialog, ButtonsTextsAndEditTextsAreDrawnWhereTheirItemsLie) {
  TbDrawDialog(dialog);
  const struct {
    const char* what;
    int16_t h, v;
    bool dark;
  } cases[] = {
      {"OK's frame, left side", 10, 70, true},
      {"the default ring left of OK", 7, 70, true},
      {"Cancel's frame, left side", 80, 70, true},
      {"no ring left of Cancel", 77, 70, false},
      {"the edit text's frame, three pixels out", 7, 42, true},
      {"inside the edit text, nothing typed", 60, 42, false},
      {"between the items", 150, 55, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Dark(Pixel(c.h, c.v)), c.dark) << c.what;
  EXPECT_GT(DarkIn(dialog, TbRect{62, 14, 78, 66}), 10) << "OK's title";
  EXPECT_GT(DarkIn(dialog, TbRect{10, 10, 30, 140}), 10) << "the static text";
  EXPECT_EQ(DarkIn(dialog, TbRect{10, 60, 30, 140}), 0) << "the static text is short";
}

TEST_F(DrawnDialog, TypingAndChangesDrawTheItemAgainAtOnce) {
  TbDrawDialog(dialog);
  const TbRect edit{35, 12, 50, 138};
  const int before = DarkIn(dialog, edit);
  for (uint8_t c : {'W', 'W', 'W'}) {
    TbEventRecord e{kTbKeyDown, c, 0, TbPoint{0, 0}, 0};
    TbDialogPtr d;
    int16_t item;
    TbDialogSelect(&e, &d, &item);
  }
  EXPECT_GT(DarkIn(dialog, edit), before + 10) << "the typed text is seen";
  TbSetDialogItemText(dialog, 3, reinterpret_cast<const unsigned char*>("."));
  EXPECT_LT(DarkIn(dialog, TbRect{10, 10, 30, 140}), 10) << "the new, shorter text replaced the old";
  TbSetDialogItemHilite(dialog, 2, kTbInactiveHilite);
  EXPECT_EQ(Pixel(80, 70), 0x808080u) << "an inactive button is gray";
}

TEST_F(DrawnDialog, CheckBoxesRadioButtonsWrappedTextsAndUserItems) {
  TbHandle list = ItemList({{kTbCheckBoxItem, {10, 10, 26, 150}, "Keep"},
                            {kTbRadioItem, {30, 10, 46, 150}, "One"},
                            {kTbStaticTextItem, {50, 10, 95, 70}, "one two three four five six seven eight"},
                            {kTbUserItem, {10, 160, 60, 190}, ""}});
  TbRect bounds{100, 100, 200, 300};
  TbDialogPtr d = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, list);
  TbDisposeHandle(list);
  ASSERT_NE(d, nullptr);
  TbSetPort(&d->port);
  TbRect all = d->port.portRect;
  const TbRGBColor black{0, 0, 0};
  TbRGBForeColor(&black);
  TbPaintRect(&all);  // the user item keeps what its owner drew: here, black
  TbDrawDialog(d);
  EXPECT_EQ(DarkIn(d, TbRect{12, 162, 58, 188}), 26 * 46) << "the user item is left alone";
  EXPECT_EQ(DarkIn(d, TbRect{13, 13, 23, 23}), 0) << "inside the check box";
  EXPECT_GT(DarkIn(d, TbRect{12, 12, 25, 15}), 8) << "the check box's left side";
  EXPECT_GT(DarkIn(d, TbRect{10, 28, 26, 150}), 10) << "the check box's title";
  EXPECT_GT(DarkIn(d, TbRect{30, 10, 46, 26}), 8) << "the radio button's circle";
  EXPECT_GT(DarkIn(d, TbRect{70, 10, 95, 70}), 10) << "the text wrapped onto a further line";
  EXPECT_EQ(DarkIn(d, TbRect{50, 70, 95, 150}), 45 * 80) << "the text's item keeps to its rectangle";
  TbDisposeDialog(d);
}

TEST_F(DrawnDialog, AMarkedCheckBoxShowsItsCrossAndOnlyMarkableItemsTakeAValue) {
  TbHandle list = ItemList({{kTbCheckBoxItem, {10, 10, 26, 150}, "Keep"},
                            {kTbRadioItem, {30, 10, 46, 150}, "One"},
                            {kTbButtonItem, {50, 10, 70, 80}, "OK"}});
  TbRect bounds{100, 100, 200, 300};
  TbDialogPtr d = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, list);
  TbDisposeHandle(list);
  ASSERT_NE(d, nullptr);
  TbSetPort(&d->port);
  TbDrawDialog(d);
  EXPECT_EQ(TbGetDialogItemValue(d, 1), 0) << "unmarked at first";
  TbSetDialogItemValue(d, 1, 5);
  TbSetDialogItemValue(d, 2, 1);
  TbSetDialogItemValue(d, 3, 1);
  EXPECT_EQ(TbGetDialogItemValue(d, 1), 1) << "any value but 0 marks";
  EXPECT_EQ(TbGetDialogItemValue(d, 2), 1);
  EXPECT_EQ(TbGetDialogItemValue(d, 3), 0) << "a button takes no mark";
  EXPECT_GT(DarkIn(d, TbRect{13, 13, 23, 23}), 6) << "the cross inside the check box";
  EXPECT_GT(DarkIn(d, TbRect{35, 14, 41, 20}), 6) << "the dot inside the radio button";
  TbSetDialogItemValue(d, 1, 0);
  EXPECT_EQ(DarkIn(d, TbRect{13, 13, 23, 23}), 0) << "unmarked again";
  TbDisposeDialog(d);
}

int gFiltered = 0;
bool CountEvents(TbDialogPtr, TbEventRecord* e, int16_t*) {
  if (e->what != kTbNullEvent) ++gFiltered;
  return false;
}

TEST_F(TbDialogsTest, ModalDialogAnswersTheItemHitAfterTheFilterSawTheEvents) {
  DisplayInjectMouseDown(TbToDisplay(Global(20, 20)));  // on the disabled text: no hit
  DisplayInjectMouseDown(TbToDisplay(Global(90, 70)));
  int16_t item = -1;
  TbModalDialog(CountEvents, &item);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(gFiltered, 3) << "the activation and both clicks";
}

}  // namespace
