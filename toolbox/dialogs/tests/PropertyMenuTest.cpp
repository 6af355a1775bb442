// A property menu built from a string list: its standard sub-menus attached and marked, and each kind of
// choice answered, popped up by a press and chosen on the screen by keys through its sub-menus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/APropertyMenuHandler.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/PropertyMenuServices.h"

namespace {

// The tests build a property menu from a string list added to a temporary resource file, queue a
// press and keys, and let PopUp consume them. An answer has two parts that are read together: the
// returned value and the kind, which says whether that value is a size, a style, an alignment, a
// font number or a handle to a format's text. Marks set on the handler before it pops up change
// some answers, so the cases build a fresh handler. Input is flushed around each choice, because
// leftover keys would steer the next menu.
constexpr int16_t kList = 6390, kEmptyList = 6300;
enum : uint8_t { kReturn = 0x0D, kEscape = 0x1B, kRight = 0x1D, kDown = 0x1F };

// Typed with the key's own code, as the screen gives it.
void Type(uint8_t key) {
  // Any key but Return, Escape and right gets the down arrow's code, so a new key needs its own
  // branch here.
  const uint8_t code = key == kReturn ? 0x24 : key == kEscape ? 0x35 : key == kRight ? 0x7C : 0x7D;
  DisplayInjectKeyDown(key, code);
  DisplayInjectKeyUp(key, code);
}
// Items: 1 Open, 2 Size, 3 Style, 4 Alignment, 5 Format, 6 Font, 7 Commands.
const std::vector<std::string> kStrings = {"Open", "*Size", "*Style", "*Alignment", "*Format", "*Font", "*Commands", ""};

// The hook's lambda captures nothing, so these globals carry the size it was asked with, -1 while
// it has not been called, and the answer it gives.
int16_t gAskedWith = -1;
int16_t gAnswer = 0;

class PropertyMenu : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    CreateAndOpen("menus.rsrc");
    TbAddResource(MakeStringList(kStrings), kTbTypeStringList, kList, nullptr);
    TbRect bounds{100, 100, 400, 500};
    fWindow = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01W"), true, 0, kTbInFrontOfAll, true, 0);
    // Press and PopUp take points local to the current port, so the window's port must be current
    // before either runs.
    TbSetPort(&fWindow->port);
    gAskedWith = -1;
    gAnswer = 0;
    InstallHook<PropertyMenuServices>({.askOtherFontSize = [](int16_t current) {
      gAskedWith = current;
      return gAnswer;
    }});
    DisplayClearInput();
  }
  void TearDown() override {
    InstallHook<PropertyMenuServices>({});
    TbDisposeWindow(fWindow);
    DisplayClearInput();
    SetAlertsAllowed(true);
    // The override hides the base's TearDown, so it is called by hand, after the window and the
    // hook are gone.
    ResourceFilesFixture::TearDown();
  }
  // Pops the menu up as a press at the point does and chooses item `item`, in its sub-menu item `sub`,
  // in that one's sub-menu item `inner`, by keys; item 0 dismisses the menu.
  static intptr_t Choose(APropertyMenuHandler& handler, int16_t* kind, int16_t item, int16_t sub = 0, int16_t inner = 0) {
    Press();
    std::vector<uint8_t> keys;
    if (item == 0) keys.push_back(kEscape);
    for (int16_t n = 0; n < item; ++n) keys.push_back(kDown);
    // The first down key lands on item 1 of the main menu, but the right key already selects item
    // 1 of a sub-menu, hence one down fewer there. Items 5, 2, 3 become five downs, right, one
    // down, right, two downs. A level of 0 ends the path, so inner counts only when sub is given.
    for (int16_t level : {sub, inner}) {
      if (level == 0) break;
      keys.push_back(kRight);
      for (int16_t n = 1; n < level; ++n) keys.push_back(kDown);
    }
    if (item > 0) keys.insert(keys.end(), {kReturn, kEscape, kEscape, kEscape});  // what is no choice closes
    for (uint8_t key : keys) {
      Type(key);
    }
    // The keys are already queued by now, since PopUp does not return until the menu has been
    // answered or dismissed.
    const intptr_t chosen = handler.PopUp(TbPoint{10, 20}, kind);
    Flush();
    return chosen;
  }
  // What a choice left unread goes, so that the next case starts afresh.
  static void Flush() {
    TbFlushEvents(kTbEveryEvent, 0);
    DisplayClearInput();
  }
  static void Press() {
    Flush();
    TbPoint global{10, 20};
    TbLocalToGlobal(&global);
    DisplayInjectMouseDown({.v = global.v, .h = global.h});
    TbEventRecord press{};
    // The press is taken off the event queue, as a program would have done before popping up a
    // menu, and no release is injected.
    TbOwnGetNextEvent(kTbMouseDownMask, &press);
  }
  static std::string Text(TbMenuHandle menu, int16_t item) {
    unsigned char text[256];
    TbGetMenuItemText(menu, item, text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
  }

  TbWindowPtr fWindow = nullptr;
};

TEST_F(PropertyMenu, NamedStringsGetTheirSubMenus) {
  APropertyMenuHandler handler;
  handler.Build(kList);
  TbMenuHandle menu = handler.GetMenu();
  ASSERT_EQ(TbCountMenuItems(menu), 7);
  EXPECT_EQ(Text(menu, 2), "Size") << "the name's first character goes";
  EXPECT_EQ(TbGetMenuItemCommandKey(menu, 1), 0) << "a plain item";
  const struct {
    int16_t kind, item, number;
  } attached[] = {{kSubMenuSize, 2, 3}, {kSubMenuStyle, 3, 6}, {kSubMenuAlignment, 4, 2}, {kSubMenuFormats, 5, 248}, {kSubMenuFont, 6, 4}};
  for (const auto& a : attached) {
    TbMenuHandle sub = handler.GetSubMenu(a.kind);
    ASSERT_NE(sub, nullptr) << a.kind;
    EXPECT_EQ(TbGetMenuID(sub), a.number) << a.kind;
    EXPECT_EQ(TbGetMenuItemCommandKey(menu, a.item), kTbHierarchicalCommand) << a.kind;
    // A hierarchical item keeps its sub-menu's number in the place of a check mark, so the mark of
    // the format item reads 248.
    EXPECT_EQ(TbGetMenuItemMark(menu, a.item), a.number) << a.kind;
    EXPECT_EQ(TbGetMenuHandle(a.number), sub) << "inserted as a hierarchical menu";
  }
  EXPECT_EQ(TbCountMenuItems(handler.GetSubMenu(kSubMenuSize)), 8);
  EXPECT_EQ(TbCountMenuItems(handler.GetSubMenu(kSubMenuFont)), TbCountFonts()) << "the installed fonts";
  EXPECT_EQ(handler.GetSubMenu(kSubMenuCommands), nullptr) << "no command menus by theme without the language";
  // The command item stays in the menu without a sub-menu, but disabled; the choice of item 7 in
  // the next test relies on that.
  EXPECT_FALSE(TbIsMenuItemEnabled(menu, 7));
  // The name is matched with its leading asterisk, so a plain item that happens to read Size stays
  // plain.
  EXPECT_EQ(FindSubMenuKind(reinterpret_cast<const unsigned char*>("\x05*Size")), kSubMenuSize);
  EXPECT_EQ(FindSubMenuKind(reinterpret_cast<const unsigned char*>("\x04Size")), 0);
}

TEST_F(PropertyMenu, EachKindOfChoiceIsAnswered) {
  struct Case {
    const char* name;
    int16_t item, sub;
    int16_t kind;
    intptr_t answer;
  };
  // A plain choice packs the menu number into the high word and the item into the low word. Size
  // answers in points, so its item 2 gives 10. Style answers the item number, negative when that
  // item was checked: MarkStyle(1) checks item 2, so choosing it gives -2, while the unchecked
  // item 3 gives 3.
  const Case cases[] = {
      {"a plain item: the raw answer", 1, 0, kPropertyChoiceNone, (kPropertyMenuNumber << 16) | 1},
      {"a size", 2, 2, kPropertyChoiceSize, 10},
      {"a style not checked", 3, 3, kPropertyChoiceStyle, 3},
      {"a style checked: negative", 3, 2, kPropertyChoiceStyle, -2},
      {"an alignment", 4, 3, kPropertyChoiceAlignment, 3},
      {"the disabled command item", 7, 0, kPropertyChoiceNone, 0},
      {"dismissed", 0, 0, kPropertyChoiceNone, 0},
  };
  for (const Case& c : cases) {
    APropertyMenuHandler handler;
    handler.Build(kList);
    handler.MarkStyle(1);  // bold
    // No case expects 99, so PopUp has to write the kind even when nothing is chosen.
    int16_t kind = 99;
    EXPECT_EQ(Choose(handler, &kind, c.item, c.sub), c.answer) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

TEST_F(PropertyMenu, AnotherSizeIsAskedForWithTheCurrentOne) {
  // Item 8 of the size menu asks the hook instead of standing for one size. An answer of 30 comes
  // back as a size, and 0 counts as cancelled.
  for (const int16_t answer : {30, 0}) {
    APropertyMenuHandler handler;
    handler.Build(kList);
    handler.MarkSize(13);
    gAnswer = answer;
    int16_t kind = 0;
    const intptr_t chosen = Choose(handler, &kind, 2, 8);
    EXPECT_EQ(gAskedWith, 13);
    EXPECT_EQ(kind, answer > 0 ? kPropertyChoiceSize : kPropertyChoiceCancelled) << answer;
    EXPECT_EQ(chosen, answer) << answer;
  }
}

TEST_F(PropertyMenu, MarksCheckTheirItems) {
  APropertyMenuHandler handler;
  handler.Build(kList);
  struct Case {
    int16_t size;
    int16_t item;
  };
  // Sizes 9, 12 and 36 have items of their own, while 11 has none and checks item 8. All eight
  // items are looked at, so a second mark would fail too.
  for (const Case c : {Case{9, 1}, Case{12, 3}, Case{36, 7}, Case{11, 8}}) {
    APropertyMenuHandler h;
    h.Build(kList);
    h.MarkSize(c.size);
    for (int16_t n = 1; n <= 8; ++n) EXPECT_EQ(TbGetMenuItemMark(h.GetSubMenu(kSubMenuSize), n) != 0, n == c.item) << c.size << " " << n;
  }
  // The size member carries an alignment value here. These values differ from what a choice
  // answers: 11 checks item 3, yet choosing item 3 gives 3.
  for (const Case c : {Case{9, 4}, Case{10, 2}, Case{11, 3}, Case{0, 1}}) {
    APropertyMenuHandler h;
    h.Build(kList);
    h.MarkAlignment(c.size);
    EXPECT_NE(TbGetMenuItemMark(h.GetSubMenu(kSubMenuAlignment), c.item), 0) << "alignment " << c.size;
  }
  TbMenuHandle style = handler.GetSubMenu(kSubMenuStyle);
  handler.MarkStyle(0);
  EXPECT_NE(TbGetMenuItemMark(style, 1), 0) << "plain";
  // The lowest style bit belongs to item 2, after Plain, so 1 checks item 2 and 4 checks item 4,
  // while item 3 stays unchecked.
  handler.MarkStyle(1 | 4);  // bold, underline
  EXPECT_NE(TbGetMenuItemMark(style, 2), 0);
  EXPECT_EQ(TbGetMenuItemMark(style, 3), 0);
  EXPECT_NE(TbGetMenuItemMark(style, 4), 0);
  handler.MarkStyle(-1);
  EXPECT_NE(TbGetMenuItemMark(style, 4), 0) << "-1 changes nothing";

  unsigned char name[256];
  TbGetIndexedFontName(1, name);
  int16_t font = 0;
  TbGetFontNumber(name, &font);
  handler.MarkFont(font);
  EXPECT_NE(TbGetMenuItemMark(handler.GetSubMenu(kSubMenuFont), 1), 0);
  int16_t kind = 0;
  // The answer is the font's number, not its place in the menu, so the number is looked up by name
  // first.
  EXPECT_EQ(Choose(handler, &kind, 6, 1), font);
  EXPECT_EQ(kind, kPropertyChoiceFont);
}

TEST_F(PropertyMenu, DisplayFormatsFollowTheDataKind) {
  // A format choice returns a handle to a Pascal string that the caller owns, so the text is
  // copied out before the handle is disposed of.
  auto text = [](intptr_t answer) {
    TbHandle h = reinterpret_cast<TbHandle>(answer);
    const auto* p = reinterpret_cast<const unsigned char*>(*h);
    std::string s(reinterpret_cast<const char*>(p + 1), p[0]);
    TbDisposeHandle(h);
    return s;
  };
  {
    APropertyMenuHandler handler;
    handler.Build(kList);
    handler.SetDataKind(1);  // a real: the number formats
    int16_t kind = 0;
    const intptr_t chosen = Choose(handler, &kind, 5, 2);
    // With one kind of data the item is renamed and its sub-menu lists the formats directly, so a
    // single level of choice is enough.
    EXPECT_EQ(Text(handler.GetMenu(), 5), "Number Format");
    ASSERT_EQ(kind, kPropertyChoiceFormat);
    EXPECT_EQ(text(chosen), "###,##0.00");
  }
  {
    APropertyMenuHandler handler;
    handler.Build(kList);
    handler.SetDataKind(5);
    int16_t kind = 0;
    EXPECT_EQ(Choose(handler, &kind, 5, 1), 0) << "a data kind of 5 leaves the format item disabled";
    EXPECT_FALSE(TbIsMenuItemEnabled(handler.GetMenu(), 5));
  }
  {
    APropertyMenuHandler handler;
    handler.Build(kList);  // data kind 12: all five kinds, each a sub-menu of the format menu
    int16_t kind = 0;
    const intptr_t chosen = Choose(handler, &kind, 5, 2, 3);  // the third date style
    TbMenuHandle formats = handler.GetSubMenu(kSubMenuFormats);
    ASSERT_EQ(TbCountMenuItems(formats), 5);
    EXPECT_EQ(Text(formats, 2), "Date Format");
    // Each kind has its own sub-menu below the format menu, and 232 is the number of the one for
    // dates. That extra level is why this choice needs an inner item.
    EXPECT_EQ(TbGetMenuItemMark(formats, 2), 232);
    ASSERT_EQ(kind, kPropertyChoiceFormat);
    EXPECT_EQ(text(chosen), "Long");
  }
}

TEST_F(PropertyMenu, AnEmptyListBuildsAnEmptyMenu) {
  APropertyMenuHandler handler;
  handler.Build(kEmptyList);
  EXPECT_EQ(TbCountMenuItems(handler.GetMenu()), 0);
  int16_t kind = 7;
  // The down key finds no item to select, so Return chooses nothing and the Escapes close the
  // menu.
  EXPECT_EQ(Choose(handler, &kind, 1), 0);
  EXPECT_EQ(kind, kPropertyChoiceNone);
}

// A view's property menu lives while it is shown: the view marks it, then the menu goes.
class MarkingView : public AView {
 public:
  void FillPropertyMenu() override {
    // The menu exists while the view is asked to fill it; the flag records this, because the view
    // no longer has a menu when the test looks.
    filled = GetPropertyMenu() != nullptr;
    if (filled) GetPropertyMenu()->MarkSize(24);
  }
  bool filled = false;
};

TEST_F(PropertyMenu, AViewShowsItsPropertyMenu) {
  MarkingView view;
  // The view builds its own handler, so Choose cannot be used and the input is queued by hand. Two
  // downs reach Size, right enters at its item 1, and five more downs reach item 6, which is 24
  // points.
  Press();
  for (uint8_t key : {kDown, kDown, kRight, kDown, kDown, kDown, kDown, kDown, kReturn}) {
    Type(key);
  }
  int16_t kind = 0;
  EXPECT_EQ(view.ShowPropertyMenu(TbPoint{10, 20}, kList, &kind), 24);
  EXPECT_EQ(kind, kPropertyChoiceSize);
  EXPECT_TRUE(view.filled);
  EXPECT_EQ(view.GetPropertyMenu(), nullptr);
  EXPECT_EQ(TbGetMenuHandle(kPropertyMenuNumber), nullptr) << "the menu and its sub-menus are gone";
  // The size sub-menu was inserted under number 3, so it must be removed along with its parent.
  EXPECT_EQ(TbGetMenuHandle(3), nullptr);
}

}  // namespace
