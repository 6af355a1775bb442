// The choice-list dialog: a structure's list shown in "GetEnumList", the element chosen with the
// arrows and accepted with Return, or the dialog cancelled with Escape, in a language process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class ChoiceListDialog : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "lists.q9s").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(fStructure, 0);
    UsePseudoResFile(fStructure);
    HierList list;
    InitHierList(&list, false, 255);
    for (const char* item : {"\x05Paris", "\x04Rome", "\x04Oslo"})
      AppendHierListTopItem(&list, reinterpret_cast<const unsigned char*>(item), 0);
    ASSERT_EQ(SaveHierListToResource(5, &list), 0);
    DisposeHierList(&list);
  }
  void TearDown() override {
    if (fStructure != 0) ClosePseudoResFile(fStructure, false);
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }
  VSystem fSystem;
  TempFolder fFolder;
  int16_t fStructure = 0;
};

TEST_F(ChoiceListDialog, TheChosenItemIsAnsweredAndACancelAnswersNothing) {
  struct Case { const char* keys; bool chosen; const char* text; };
  const Case kCases[] = {{"\r", true, "Paris"}, {"\x1f\x1f\r", true, "Oslo"}, {"\x1f\x1B", false, ""}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      unsigned char text[256] = {3, 'x', 'y', 'z'};
      EXPECT_EQ(GetChoiceFromList(5, text), c.chosen) << c.text;
      EXPECT_EQ(Text(text), c.text);
      EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
    unsigned char text[256];
    EXPECT_FALSE(GetChoiceFromList(9, text)) << "no list 9";
  });
}

}  // namespace
