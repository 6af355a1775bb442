// File > Print of the application's menu prints the default table's selection through its output
// form: the people of a real data file land on the PDF page, one detail square each, with the
// breaks of their towns.
#include <gtest/gtest.h>

#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/UserModeWindow.h"
#include "forms/printing/tests/PrintFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The shell's tests start the program's hooks alone; the structure files, the command syntax and the
// looks the form is drawn in are made here.
class FilePrintMenuTest : public PrintFixture {
 protected:
  void SetUp() override {
    InitPseudoResources();
    shipped_syntax::Prepare();
    CreateLookManager();
    PrintFixture::SetUp();
  }
  void TearDown() override {
    PrintFixture::TearDown();
    DisposeLookManager();
  }
};

TEST_F(FilePrintMenuTest, PrintPrintsTheDefaultTablesSelectionThroughItsOutputForm) {
  std::vector<std::string> lines = People({{"Ann", 30}, {"Bob", 20}, {"Cid", 5}}, {"Oslo", "Oslo", "Rome"});
  lines.push_back("%DEFAULT TABLE%([1])");
  Method("fill", lines, 2);
  bool chosen = false;
  RunInProcess([&chosen](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x04" "fill"), &started);
    chosen = DoUserMenuChoice((int32_t(kApplicationMenuId) << 16) | kApplicationPrintItem);
  });
  EXPECT_TRUE(chosen);
  ASSERT_EQ(PageCount(), 1) << "the job's PDF";
  DecodedImage page;
  ASSERT_TRUE(Render(1, &page));
  auto at = [](int position, const AreaSquare& s) { return kMarginTop + position + s.top; };
  // Ann, Bob | Oslo's break | Cid | Rome's break.
  ExpectTops(RedRuns(page, kDetailSquare), {at(40, kDetailSquare), at(60, kDetailSquare), at(110, kDetailSquare)},
             "detail");
  ExpectTops(RedRuns(page, kBreakSquare), {at(80, kBreakSquare), at(130, kBreakSquare)}, "break");
  EXPECT_NE(Text(1).find("Sub 50 level 1"), std::string::npos) << Text(1);
}

}  // namespace
