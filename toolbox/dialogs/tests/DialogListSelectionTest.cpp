// The selected item of a hierarchical list a dialog variable holds, read by the variable's name.
#include <gtest/gtest.h>

#include <string>

#include "tests/DialogTestForm.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"

namespace {

// Builds the length-prefixed form the dialog calls take: "listpass" becomes a byte of 8 followed
// by its eight characters. The bytes live in one static string, so a returned pointer holds until
// the next call; two results can't be used in the same expression. The length must fit one byte.
const unsigned char* P(const char* name) {
  static std::string held;
  held = std::string(1, char(std::char_traits<char>::length(name))) + name;
  return reinterpret_cast<const unsigned char*>(held.data());
}

class DialogListSelection : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    fContext = NewDialogContext(true);
    InitHierList(&fList, false, 255);
    const std::string names[] = {"Designer", "Administrator", std::string(120, 'x')};
    // The items get references 100, 101 and 102 in line order, so an expected reference is 99 plus
    // the line number. The third name has 120 characters to test the cut at kDialogListTextLimit.
    for (int32_t n = 0; n < 3; ++n) {
      unsigned char text[256];
      text[0] = uint8_t(names[n].size());
      names[n].copy(reinterpret_cast<char*>(text + 1), names[n].size());
      SetHierListItemReference(AppendHierListTopItem(&fList, text, 0), 100 + n);
    }
    RebuildHierListLines(&fList);
    // The variable holds the list's reference as a number, not the list itself, so a lookup by
    // name has to find the list again from that number.
    SetDialogVariableLong(fContext, "listpass", int32_t(HierListReference(&fList)));
  }
  void TearDown() override {
    DisposeHierList(&fList);
    CloseDialog(fContext, false);
    ResourceFilesFixture::TearDown();
  }
  struct Read {
    bool found;
    int32_t reference, number;
    std::string text;
  };
  // Starts the results and the text at zero, so a lookup that finds nothing and writes nothing
  // reads as 0, 0 and an empty text. The buffer has one byte more than the limit for the length in
  // front.
  Read Selection(const char* name) {
    Read r{};
    unsigned char text[kDialogListTextLimit + 1] = {0};
    r.found = GetDialogListSelection(fContext, P(name), &r.reference, &r.number, text);
    r.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return r;
  }

  DialogTestForm fForms;
  DialogContext* fContext = nullptr;
  HierList fList{};
};

TEST_F(DialogListSelection, TheSelectedLineGivesItsItemsReferenceNumberAndText) {
  struct Case { int16_t line; bool found; int32_t reference; const char* text; };
  const Case kCases[] = {{2, true, 101, "Administrator"}, {1, true, 100, "Designer"},
                         {0, false, 0, ""}, {4, false, 0, ""}, {-1, false, 0, ""}};
  for (const Case& c : kCases) {
    // Set directly in the record, so that line numbers outside the list can be tried too.
    fList.selectedLine = c.line;
    const Read r = Selection("listpass");
    EXPECT_EQ(r.found, c.found) << "line " << c.line;
    EXPECT_EQ(r.reference, c.reference) << "line " << c.line;
    EXPECT_EQ(r.number, c.found ? c.line : 0) << "line " << c.line;
    EXPECT_EQ(r.text, c.text) << "line " << c.line;
  }
}

TEST_F(DialogListSelection, ALongTextIsCutAndAVariableWithoutALiveListAnswersNothing) {
  fList.selectedLine = 3;
  EXPECT_EQ(Selection("listpass").text, std::string(kDialogListTextLimit, 'x'));
  fList.selectedLine = 1;
  EXPECT_FALSE(Selection("missing").found);
  SetDialogVariableLong(fContext, "forged", 0x7FFF1234);
  const Read forged = Selection("forged");
  EXPECT_FALSE(forged.found) << "a number that is no list's reference is not followed";
  EXPECT_EQ(forged.reference, 0);
}

TEST_F(DialogListSelection, AListOfMultipleSelectionCountsAndGivesItsSelectedItemsInLineOrder) {
  fList.selectedLine = 2;
  // Starts at -1 so that a later 0 shows the call wrote the count. The result tells whether the
  // list takes multiple selection, not whether something is selected: here it is false with a
  // count of 1.
  int32_t count = -1;
  EXPECT_FALSE(CountDialogListSelection(fContext, P("listpass"), &count)) << "a list of one selection";
  EXPECT_EQ(count, 1);
  fList.selectedLine = 0;
  EXPECT_FALSE(CountDialogListSelection(fContext, P("listpass"), &count));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GetDialogListSelectedItems(fContext, P("listpass"), nullptr, nullptr, nullptr), 0);
  SetHierListMultiSelectAllowed(&fList, true);
  SetHierListMultiSelectActive(&fList, true);
  MoveHierListSelectionMark(&fList, 0, 3);
  MoveHierListSelectionMark(&fList, 0, 1);
  EXPECT_TRUE(CountDialogListSelection(fContext, P("listpass"), &count));
  EXPECT_EQ(count, 2);
  int32_t references[3] = {}, numbers[3] = {};
  unsigned char texts[3][kDialogListTextLimit + 1] = {};
  ASSERT_EQ(GetDialogListSelectedItems(fContext, P("listpass"), references, numbers, texts), 2);
  EXPECT_EQ(references[0], 100);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(references[1], 102) << "in line order";
  EXPECT_EQ(numbers[1], 3);
  EXPECT_EQ(texts[0][0], 8);
  EXPECT_EQ(texts[1][0], kDialogListTextLimit) << "a long text is cut";
  EXPECT_EQ(GetDialogListSelectedItems(fContext, P("listpass"), nullptr, numbers, nullptr), 2) << "arrays may be null";
  int32_t none = -1;
  EXPECT_FALSE(CountDialogListSelection(fContext, P("missing"), &none));
  EXPECT_EQ(none, 0);
}

}  // namespace
