// The form editor's form menu and pages menu on an editor in its window: pages added after the last,
// put in before the current one and deleted, each after its question and each undone as one step; the
// pages menu an item a page with the current one marked, a choice showing its page; automatic
// magnetism switched with its mark, and the items enabled for the editor as it stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "tests/ModalDialogScreen.h"

namespace {

constexpr uint8_t kReturn = 13, kEscape = 27;

class FormMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    ClearModalDialogScreen();
    auto editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    editor->CreateObject(kToolRect, TbRect{20, 10, 60, 110})->name = "OnPageOne";
    ASSERT_TRUE(ShowLayoutEditor(std::move(editor), reinterpret_cast<const unsigned char*>("\x04" "Form"), TbPoint{40, 40}));
    e = CurrentLayoutEditor();
    ASSERT_TRUE(e);
    form = TbNewMenu(kFormMenu, reinterpret_cast<const unsigned char*>("\x04" "Form"));
    for (int i = 0; i < 13; ++i) TbAppendMenuItem(form, reinterpret_cast<const unsigned char*>("\x01x"));
    pages = TbNewMenu(kPagesMenu, reinterpret_cast<const unsigned char*>("\x05Pages"));
  }
  void TearDown() override {
    TbDisposeMenu(form);
    TbDisposeMenu(pages);
    CloseLayoutWindow();
    ClearModalDialogScreen();
    HostClockUseManualTime(false);
  }
  // The item chosen with the question answered by the key.
  void Choose(int16_t item, uint8_t answer) {
    DisplayInjectKeyDown(answer, 0);
    EXPECT_TRUE(DoFormMenuCommand(item));
    DisplayClearInput();
  }
  std::string FirstName() {
    LayoutObject* o = e->GetLayoutObjectAt(-1);
    return o ? o->name : std::string("(none)");
  }
  std::string PageItems() {
    UpdatePagesMenu(pages);
    std::string out;
    for (int16_t i = 1; i <= TbCountMenuItems(pages); ++i) {
      unsigned char text[256];
      TbGetMenuItemText(pages, i, text);
      out += std::string(reinterpret_cast<char*>(text + 1), text[0]) + (TbGetMenuItemMark(pages, i) ? "*" : "") + ";";
    }
    return out;
  }

  LayoutEditor* e = nullptr;
  TbMenuHandle form = nullptr, pages = nullptr;
};

TEST_F(FormMenus, PagesAreAddedPutInAndDeletedAfterTheirQuestionAndEachIsUndoneAsOneStep) {
  EXPECT_EQ(PageItems(), "Page 1*;");
  UpdateFormMenu(form);
  EXPECT_TRUE(TbIsMenuItemEnabled(form, kFormMenuAddPage));
  EXPECT_FALSE(TbIsMenuItemEnabled(form, kFormMenuDeletePage)) << "the only page in front of page 0";

  Choose(kFormMenuAddPage, kEscape);
  EXPECT_EQ(e->PageCount(), 2) << "declined";
  Choose(kFormMenuAddPage, kReturn);
  ASSERT_EQ(e->PageCount(), 3);
  EXPECT_EQ(e->CurrentPage(), 2);
  EXPECT_EQ(FirstName(), "(none)") << "the new page is shown, empty";
  EXPECT_EQ(PageItems(), "Page 1;Page 2*;");

  // A page chosen in the pages menu is shown.
  EXPECT_TRUE(DoPagesMenuCommand(1));
  EXPECT_EQ(e->CurrentPage(), 1);
  EXPECT_EQ(FirstName(), "OnPageOne");
  EXPECT_FALSE(DoPagesMenuCommand(3)) << "no such page";

  // A page put in before page 1 takes its place; page 1's objects move to page 2.
  Choose(kFormMenuInsertPage, kReturn);
  ASSERT_EQ(e->PageCount(), 4);
  EXPECT_EQ(e->CurrentPage(), 1);
  EXPECT_EQ(FirstName(), "(none)");
  EXPECT_EQ(e->GetLayoutObjectAt(2)->name, "OnPageOne");

  // Deleting the shown page shows the one that follows into its place.
  UpdateFormMenu(form);
  EXPECT_TRUE(TbIsMenuItemEnabled(form, kFormMenuDeletePage));
  Choose(kFormMenuDeletePage, kEscape);
  EXPECT_EQ(e->PageCount(), 4) << "declined";
  DoPagesMenuCommand(2);
  Choose(kFormMenuDeletePage, kReturn);
  ASSERT_EQ(e->PageCount(), 3);
  EXPECT_EQ(e->CurrentPage(), 1);
  for (int16_t p = 0; p < e->PageCount(); ++p)
    for (LayoutObject* o = e->GetLayoutObjectAt(p); o; o = o->next) EXPECT_NE(o->name, "OnPageOne") << p;

  // Each change of the pages is one step.
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(e->PageCount(), 4);
  EXPECT_EQ(e->GetLayoutObjectAt(2)->name, "OnPageOne") << "the deleted page is back with its object";
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(e->PageCount(), 3) << "the inserted page is gone";
  EXPECT_EQ(e->GetLayoutObjectAt(1)->name, "OnPageOne");
  ASSERT_TRUE(UndoLayoutEditing(true));
  EXPECT_EQ(e->PageCount(), 2) << "the added page is gone";
  EXPECT_FALSE(UndoLayoutEditing(true)) << "a page shown is no step";
  EXPECT_TRUE(e->Modified());
  // The Edit menu names the steps.
  EXPECT_EQ(UndoMenuText(e, true), "Undo");
  EXPECT_EQ(UndoMenuText(e, false), "Redo Add Page");
  ASSERT_TRUE(UndoLayoutEditing(false));
  EXPECT_EQ(UndoMenuText(e, true), "Undo Add Page");
  EXPECT_EQ(UndoMenuText(e, false), "Redo Insert Page");
  EXPECT_EQ(UndoMenuText(nullptr, true), "Undo");
  // Command-Z in the layout window takes the step back, with shift does it again.
  TbEventRecord key{};
  key.what = kTbKeyDown;
  key.message = 'z';
  key.modifiers = kTbCmdKey;
  ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  EXPECT_EQ(e->PageCount(), 2);
  key.modifiers = kTbCmdKey | kTbShiftKey;
  ASSERT_TRUE(TakeLayoutWindowsEvent(key));
  EXPECT_EQ(e->PageCount(), 3);
}

TEST_F(FormMenus, MagnetismIsSwitchedWithItsMarkAndAFormWithoutMethodHasNoneToOpen) {
  const bool was = GetAutoMagnetism();
  UpdateFormMenu(form);
  EXPECT_EQ(TbGetMenuItemMark(form, kFormMenuMagnetism) != 0, was);
  EXPECT_TRUE(DoFormMenuCommand(kFormMenuMagnetism));
  EXPECT_EQ(GetAutoMagnetism(), !was);
  UpdateFormMenu(form);
  EXPECT_EQ(TbGetMenuItemMark(form, kFormMenuMagnetism) != 0, !was);
  DoFormMenuCommand(kFormMenuMagnetism);
  EXPECT_EQ(GetAutoMagnetism(), was);

  EXPECT_TRUE(TbIsMenuItemEnabled(form, kFormMenuMethod));
  // A form of no table's list has no method to open.
  const int beeps = DisplayBeepCount();
  EXPECT_TRUE(DoFormMenuCommand(kFormMenuMethod));
  EXPECT_EQ(DisplayBeepCount(), beeps + 1);
  EXPECT_FALSE(DoFormMenuCommand(5)) << "an item without a command";
}

}  // namespace
