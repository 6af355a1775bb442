// The selected item of a hierarchical list a dialog variable holds, read by the variable's name.
#include <gtest/gtest.h>

#include <string>

#include "tests/DialogTestForm.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"

namespace {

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
    for (int32_t n = 0; n < 3; ++n) {
      unsigned char text[256];
      text[0] = uint8_t(names[n].size());
      names[n].copy(reinterpret_cast<char*>(text + 1), names[n].size());
      SetHierListItemReference(AppendHierListTopItem(&fList, text, 0), 100 + n);
    }
    RebuildHierListLines(&fList);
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

}  // namespace
