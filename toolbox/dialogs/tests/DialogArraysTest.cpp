// Array variables of a dialog by name: made empty, set by index (appending past the end), deleted, and
// filled from a menu, a string list, a text list, resource names and a tab- and return-separated text.
#include "toolbox/dialogs/DialogArrays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogTestForm.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/LanguageCurrentState.h"

namespace {

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }

TbHandle HandleOf(const std::string& s) {
  TbHandle h = TbNewHandle(int32_t(s.size()));
  std::memcpy(*h, s.data(), s.size());
  return h;
}

class DialogArrays : public ResourceFilesFixture {
 protected:
  void SetUp() override { fContext = NewDialogContext(true); }
  void TearDown() override {
    CloseDialog(fContext, false);
    EXPECT_EQ(DialogTestForm::tablesAlive, 0);
    ResourceFilesFixture::TearDown();
  }

  LangValue Read(const char* name) {
    LangValue value;
    GetDialogVariableValue(fContext, name, &value);
    return value;
  }

  std::vector<std::string> Texts(const char* name) {
    LangValue value = Read(name);
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= GetArraySize(value); ++i) {
      unsigned char out[256];
      GetArrayElementText(value, i, out, 255);
      texts.emplace_back(reinterpret_cast<const char*>(out + 1), out[0]);
    }
    return texts;
  }

  DialogTestForm fForms;
  DialogContext* fContext = nullptr;
};

TEST_F(DialogArrays, NewArraysReplaceTheOldValue) {
  struct Case {
    void (*make)(DialogContext*, const char*);
    uint8_t tag;
  };
  const Case kCases[] = {{NewDialogTextArray, kLangTextArray},       {NewDialogLongArray, kLangLongArray},
                         {NewDialogRealArray, kLangRealArray},       {NewDialogPictureArray, kLangPictureArray},
                         {NewDialogDateArray, kLangDateArray},       {NewDialogBooleanArray, kLangBooleanArray}};
  VQ9Variables* outer = gCurrentVariables;
  SetDialogVariableText(fContext, "vList", U(P("a text first")));
  for (const Case& c : kCases) {
    c.make(fContext, "vList");
    EXPECT_EQ(Read("vList").tag, c.tag);
    EXPECT_EQ(GetDialogArraySize(fContext, "vList"), 0);
  }
  NewDialogStringArray(fContext, "vList", 12);
  EXPECT_EQ(Read("vList").tag, kLangStringArray);
  EXPECT_EQ(GetDialogArraySize(fContext, "vMissing"), -1);
  EXPECT_EQ(gCurrentVariables, outer) << "every operation leaves the dialog's scope";
}

TEST_F(DialogArrays, SettingPastTheEndAppendsAndInsideReplaces) {
  NewDialogTextArray(fContext, "aTexts");
  EXPECT_TRUE(SetDialogArrayElementText(fContext, "aTexts", 1, U(P("first"))));
  EXPECT_TRUE(SetDialogArrayElementText(fContext, "aTexts", 2, U(P("second"))));
  EXPECT_TRUE(SetDialogArrayElementText(fContext, "aTexts", 0, U(P("third"))));
  EXPECT_TRUE(SetDialogArrayElementText(fContext, "aTexts", 2, U(P("two"))));
  TbHandle h = HandleOf("long text");
  EXPECT_TRUE(SetDialogArrayElementLongText(fContext, "aTexts", 1, h));
  TbDisposeHandle(h);
  EXPECT_EQ(Texts("aTexts"), (std::vector<std::string>{"long text", "two", "third"}));

  NewDialogLongArray(fContext, "aNumbers");
  EXPECT_TRUE(SetDialogArrayElementNumber(fContext, "aNumbers", 5, 10));
  EXPECT_TRUE(SetDialogArrayElementReal(fContext, "aNumbers", 9, 2.5));
  EXPECT_TRUE(SetDialogArrayElementReal(fContext, "aNumbers", 1, -3.7));
  LangValue numbers = Read("aNumbers");
  ASSERT_EQ(GetArraySize(numbers), 2);
  EXPECT_EQ(GetArrayElementNumber(numbers, 1), -3);
  EXPECT_FALSE(SetDialogArrayElementText(fContext, "aNumbers", 1, U(P("x")))) << "not a text array";
  EXPECT_FALSE(SetDialogArrayElementNumber(fContext, "aTexts", 1, 1)) << "not a number array";

  NewDialogDateArray(fContext, "aDates");
  EXPECT_TRUE(SetDialogArrayElementDate(fContext, "aDates", 1, LangDatePayload{1, 2, 2003}));
  NewDialogBooleanArray(fContext, "aBits");
  EXPECT_TRUE(SetDialogArrayElementBoolean(fContext, "aBits", 1, false));
  EXPECT_TRUE(SetDialogArrayElementBoolean(fContext, "aBits", 1, true));
  EXPECT_TRUE(GetArrayElementBoolean(Read("aBits"), 1));
  EXPECT_EQ(GetArraySize(Read("aBits")), 1);
  NewDialogPictureArray(fContext, "aPictures");
  TbHandle picture = HandleOf("picture");
  EXPECT_TRUE(SetDialogArrayElementPicture(fContext, "aPictures", 1, picture));
  EXPECT_TRUE(SetDialogArrayElementPicture(fContext, "aPictures", 1, picture));
  EXPECT_NE(GetPictureArrayElement(Read("aPictures"), 1), picture);
  TbDisposeHandle(picture);

  DeleteDialogArrayElements(fContext, "aTexts", 0, 1);
  EXPECT_EQ(Texts("aTexts"), (std::vector<std::string>{"two", "third"}));
  DeleteDialogArrayElements(fContext, "aTexts", 2, 9);
  EXPECT_EQ(Texts("aTexts"), (std::vector<std::string>{"two"}));
}

TEST_F(DialogArrays, FillsFromAStringListATextListAMenuAndResourceNames) {
  CreateAndOpen("lists.rsrc");
  TbAddResource(MakeStringList({"red", "green", "", "blue"}), kTbTypeStringList, 3000, nullptr);
  // Each item ends with the byte its element leaves out; the count promises more than the data holds.
  const std::string list = std::string("\x05\x00", 2) + std::string("ab;\0", 4) + std::string("cd;\0", 4) + "x";
  TbAddResource(HandleOf(list), kTextListType, 3000, U(P("Colours")));
  const std::string menu = std::string(14, '\0') + P("Title") + P("Open") + std::string(4, '\0') + P("Close") +
                           std::string(4, '\0') + P("Cut short").substr(0, 4);
  TbAddResource(HandleOf(menu), kTbTypeMenu, 3001, U(P("Files")));
  TbAddResource(HandleOf("nameless"), kTbTypeMenu, 3002, nullptr);

  FillDialogArrayFromResource(fContext, "aList", kTbTypeStringList, 3000);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"red", "green"})) << "up to the first empty string";
  FillDialogArrayFromResource(fContext, "aList", kTextListType, 3000);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"ab", "cd"}));
  FillDialogArrayFromResource(fContext, "aList", kTbTypeMenu, 3001);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"Open", "Close"})) << "an item cut by the end is left out";
  FillDialogArrayFromResource(fContext, "aList", kTbTypeMenu, 3999);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"Open", "Close"})) << "a missing menu changes nothing";
  FillDialogArrayFromResource(fContext, "aList", kTextListType, 3999);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"Open", "Close"})) << "a missing text list changes nothing";
  EXPECT_EQ(Read("aList").tag, kLangTextArray);

  TbMenuHandle bar = TbNewMenu(3001, U(P("Bar")));
  TbAppendMenuItem(bar, U(P("From the bar")));
  TbInsertMenu(bar, 0);
  FillDialogArrayFromResource(fContext, "aList", kTbTypeMenu, 3001);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"From the bar"})) << "the menu bar's menu comes first";
  TbDeleteMenu(3001);
  TbDisposeMenu(bar);

  FillDialogArrayWithResourceNames(fContext, "aList", kTbTypeMenu);
  EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"Files"})) << "only the named ones";
}

TEST_F(DialogArrays, FillsFromATextByLinesAndColumns) {
  const std::string text = "a1\tb1\tc1\r\n\x01" "a2\tb2\r" "a3\t\tc3\x02z\r";
  struct Case {
    int16_t mode;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {kFillByLines, {"a1\tb1\tc1", "a2\tb2", "a3\t\tc3\x02z"}},
      {kFillFirstColumn, {"a1", "a2", "a3"}},
      {kFillColumns, {"a1\ta2\ta3\t", "b1\tb2\t\t", "c1\t\tc3\t"}},
      {kFillFirstLineColumns, {"a1", "b1", "c1"}},
  };
  TbHandle h = HandleOf(text);
  for (const Case& c : kCases) {
    FillDialogArrayFromText(fContext, "aCells", h, c.mode);
    EXPECT_EQ(Texts("aCells"), c.expected) << "mode " << c.mode;
  }
  TbDisposeHandle(h);
  TbHandle wide = HandleOf(std::string(300, 'q') + "\r");
  FillDialogArrayFromText(fContext, "aCells", wide, kFillByLines);
  EXPECT_EQ(Texts("aCells"), (std::vector<std::string>{std::string(255, 'q')})) << "an element holds 255 at most";
  TbDisposeHandle(wide);
  FillDialogArrayFromText(fContext, "aCells", nullptr, kFillByLines);
  EXPECT_EQ(GetDialogArraySize(fContext, "aCells"), 0);
}

}  // namespace
