// The edit commands on the focus of a form on the headless screen: two enterable variables, text
// typed into the first, selected, cut, pasted into the second and undone there; what the focus can
// do follows its selection and the clipboard; a formatted entry's cut only copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <utility>

#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The two areas share no points, so a click inside one rectangle can't land in the other, and the
// tests can choose the focus by rectangle alone.
constexpr ObjectRect kFirst{10, 10, 30, 160}, kSecond{40, 10, 60, 160};
constexpr uint8_t kTab = 9, kTabKeyCode = 48;

// Puts a two-area form in a real window and drives it with clicks and keys, so the focus, caret
// and selection that the commands act on come about through input rather than being set directly.
// Each test starts with an empty clipboard and no focus object; it has to click into an area
// before any command can act.
class FormEditCommandsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    TbZeroScrap();
    auto form = EmptyForm(1, 220, 90);
    for (auto [rect, variable, name] : {std::tuple{kFirst, "vFirst", "first"}, std::tuple{kSecond, "vSecond", "second"}}) {
      auto record = ActiveRecord(kActiveEnterable, rect, variable, name);
      // Both flags matter: the tests click into each area to give it the focus, and one of them
      // moves from the first to the second by Tab.
      record->flags = kRecordFlagFocusable | kRecordFlagTab;
      form->pages[1].push_back(std::move(record));
    }
    // Linking comes after both records are on the page, and before the form is moved into the
    // context; the local form must not be used after that.
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Edit");
    // Clicks are given in screen coordinates, while the rectangles are relative to the form, so
    // the view's origin is read once the window exists and added in ClickIn.
    window->GetView()->GetScreenPosition(&sx, &sy);
    first = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("first"));
    second = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("second"));
    // A fatal failure here makes gtest skip the test body, so the tests can use both pointers
    // unchecked; TearDown still runs.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
  }
  void TearDown() override {
    // The window was given pointers to the task and the context, so it goes first, while both are
    // still alive.
    delete window;
    TbZeroScrap();
    WindowScreen::TearDown();
  }
  void ClickIn(const ObjectRect& r) { Click(int16_t(sx + r.left + 20), int16_t(sy + (r.top + r.bottom) / 2)); }
  void Type(const std::string& text) {
    // The cast keeps character codes above 127 from turning negative where char is signed.
    for (char c : text) Key(uint8_t(c), 0);
  }
  int32_t AfterEdits(const char* name) const {
    int32_t n = 0;
    // The comparisons bind tighter than && and the result is a bool, so each matching event adds 1
    // and every other event 0.
    for (const auto& [object, event] : context.entry.events) n += object == name && event == kEventAfterEdit;
    return n;
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control *first = nullptr, *second = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(FormEditCommandsTest, TheItemsFollowTheSelectionAndTheClipboard) {
  ClickIn(kFirst);
  ASSERT_EQ(context.GetFocusObject(), first);
  EXPECT_EQ(GetFocusEditState(context), kObjectCanPaste) << "an empty area offers only paste, as its editor does";
  Type("Hopper");
  int32_t state = GetFocusEditState(context);
  EXPECT_EQ(state & (kObjectCanCut | kObjectCanCopy | kObjectCanClear), 0) << "only a caret: nothing to cut";
  EXPECT_TRUE(state & kObjectCanPaste) << "a writable area always offers paste";
  EXPECT_TRUE(state & kObjectCanSelectAll);
  EXPECT_TRUE(state & kObjectCanUndo) << "the typing can be undone";
  EXPECT_FALSE(DoFormEditCommand(context, kEntryEditCut)) << "cut with nothing selected does nothing";
  EXPECT_EQ(first->EnteredText(), "Hopper");

  ASSERT_TRUE(ForwardSelectAll(context));
  state = GetFocusEditState(context);
  // Comparing with the full mask demands all three bits; a plain truth test would pass with just
  // one of them set.
  EXPECT_EQ(state & (kObjectCanCut | kObjectCanCopy | kObjectCanClear), kObjectCanCut | kObjectCanCopy | kObjectCanClear);
  // Typing may already have logged edits, so the cut is measured as a difference from this count.
  const int32_t editsBefore = AfterEdits("first");
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditCut));
  EXPECT_EQ(first->EnteredText(), "");
  EXPECT_EQ(AfterEdits("first"), editsBefore + 1) << "the cut is an edit";
  EXPECT_TRUE(ClipboardHoldsText());
  EXPECT_TRUE(GetFocusEditState(context) & kObjectCanPaste) << "the clipboard holds the cut text";

  ClickIn(kSecond);
  ASSERT_EQ(context.GetFocusObject(), second);
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditPaste));
  EXPECT_EQ(second->EnteredText(), "Hopper");
  // The second paste goes in at the caret left by the first. With two pastes in place, the undo
  // below shows that it takes back one step, leaving "Hopper" rather than an empty area.
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditPaste));
  EXPECT_EQ(second->EnteredText(), "HopperHopper");
  ASSERT_TRUE(GetFocusEditState(context) & kObjectCanUndo);
  ASSERT_TRUE(ForwardEditUndo(context));
  EXPECT_EQ(second->EnteredText(), "Hopper") << "undo takes the last paste back";
  ASSERT_TRUE(ForwardSelectAll(context));
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditClear));
  EXPECT_EQ(second->EnteredText(), "");
  EXPECT_TRUE(ClipboardHoldsText()) << "clear leaves the clipboard alone";
}

TEST_F(FormEditCommandsTest, TabbingIntoAnAreaSelectsItsTextSoThatAPasteReplacesIt) {
  // The second area is filled first so that the focus ends in the first one, from where Tab leads
  // to the text to be replaced.
  ClickIn(kSecond);
  Type("Old");
  ClickIn(kFirst);
  Type("Hopper");
  ASSERT_TRUE(ForwardSelectAll(context));
  ASSERT_TRUE(ForwardEditCopy(context));
  Key(kTab, kTabKeyCode);
  ASSERT_EQ(context.GetFocusObject(), second);
  // Starting at -1 keeps an unwritten result from passing for the expected range 0 to 3, the
  // length of "Old".
  int32_t start = -1, end = -1;
  ASSERT_TRUE(second->GetEntrySelection(&start, &end));
  EXPECT_EQ(std::pair(start, end), std::pair(0, 3)) << "the area entered by Tab has its whole text selected";
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditPaste));
  EXPECT_EQ(second->EnteredText(), "Hopper") << "the paste replaced the text rather than appending to it";

  ClickIn(kFirst);
  // Both variables still hold 0 and 3 from the earlier call, so they become equal only if this
  // call writes a collapsed selection.
  ASSERT_TRUE(first->GetEntrySelection(&start, &end));
  EXPECT_EQ(start, end) << "a click places the caret, it selects nothing";
}

// Text another program left on the clipboard is pasted in the areas' Mac Roman, and what an area
// copies is on the clipboard in UTF-16 for the others: e-acute, sharp s and the euro both ways.
TEST_F(FormEditCommandsTest, TheClipboardsUnicodeTextIsConvertedBothWays) {
  const std::u16string unicode = u"Caf\u00E9 \u00DF \u20AC";
  // A hex escape takes in every hex digit that follows, so the spaces also end the escapes. Each
  // character is one byte here and one UTF-16 unit above, eight in both strings.
  const std::string mac = "Caf\x8E \xA7 \xDB";
  TbZeroScrap();
  // Scrap sizes are in bytes: eight units make 16. Only the Unicode flavor is put there, so the
  // Mac Roman text expected below has to come from a conversion.
  ASSERT_EQ(TbPutScrap(int32_t(2 * unicode.size()), kTbScrapUnicodeText, unicode.data()), 0);
  ClickIn(kFirst);
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditPaste));
  EXPECT_EQ(first->EnteredText(), mac);

  ASSERT_TRUE(ForwardSelectAll(context));
  ASSERT_TRUE(DoFormEditCommand(context, kEntryEditCopy));
  TbHandle held = TbNewHandle(0);
  int32_t offset = 0;
  const int32_t size = TbGetScrap(held, kTbScrapUnicodeText, &offset);
  // This must hold before the size is used below: a negative result would turn into a huge length
  // in the string constructor and in memcpy.
  ASSERT_EQ(size, int32_t(2 * unicode.size()));
  std::u16string copied(size_t(size / 2), u'\0');
  std::memcpy(copied.data(), *held, size_t(size));
  TbDisposeHandle(held);
  EXPECT_TRUE(copied == unicode) << "the copy reached other programs as UTF-16";
}

TEST_F(FormEditCommandsTest, WithoutAFocusOrWithAnUnknownItemNothingActs) {
  EXPECT_EQ(context.GetFocusObject(), nullptr);
  EXPECT_FALSE(DoFormEditCommand(context, kEntryEditPaste));
  for (bool (*forward)(VFormContext&) : {ForwardEditUndo, ForwardEditRedo, ForwardEditCopy, ForwardSelectAll})
    EXPECT_FALSE(forward(context)) << "no focus object";
  ClickIn(kFirst);
  Type("ab");
  // Show Clipboard is a real item, as the mapping test below shows, yet it is refused here just
  // like the numbers that name no command.
  for (int item : {0, 3, int(kEntryEditShowClipboard), 99})
    EXPECT_FALSE(DoFormEditCommand(context, int16_t(item))) << item;
  EXPECT_EQ(first->EnteredText(), "ab");
}

// The menus' items map onto the entry's, and the edit actions onto the items.
TEST(FormEditCommandItems, ChoicesAndActionsMapOntoTheEntrysItems) {
  struct Case {
    int16_t menu, item, expected;
  };
  // Item numbers count only together with their menu: 2 is Redo in kUserEditMenu but gives 0 in
  // kOtherEditMenu. The result 0 stands for no entry item, as for the unknown menu 1700.
  const Case kCases[] = {{kUserEditMenu, 1, kEntryEditUndo},   {kUserEditMenu, 2, kEntryEditRedo},
                         {kUserEditMenu, 4, kEntryEditCut},    {kUserEditMenu, 8, kEntryEditSelectAll},
                         {kUserEditMenu, 3, 0},                {kUserEditMenu, 12, 0},
                         {kOtherEditMenu, 2, 0},               {kOtherEditMenu, 6, kEntryEditPaste},
                         {kEntryEditMenu, 10, kEntryEditShowClipboard}, {1700, 1, 0}};
  // The menu goes in the high 16 bits and the item in the low 16, so menu 1700 with item 1 is
  // passed as 1700 * 65536 + 1 = 111411201. The items are not negative; a negative one would
  // overwrite the menu's bits through sign extension.
  for (const Case& c : kCases)
    EXPECT_EQ(EntryEditItemOf((int32_t(c.menu) << 16) | c.item), c.expected) << c.menu << "/" << c.item;
  const std::pair<int16_t, int16_t> kActions[] = {{17, kEntryEditUndo},  {18, kEntryEditCut},   {19, kEntryEditCopy},
                                                  {20, kEntryEditPaste}, {21, kEntryEditClear}, {22, kEntryEditSelectAll},
                                                  {23, kEntryEditShowClipboard}, {31, kEntryEditRedo}, {24, 0}};
  for (auto [action, item] : kActions) {
    EXPECT_EQ(EntryEditItemOfAction(action), item) << action;
    // Action 24 maps to 0, which is no item and so has no action to map back to; the other pairs
    // must hold in both directions.
    if (item) EXPECT_EQ(EntryActionOfEditItem(item), action) << item;
  }
}

}  // namespace
