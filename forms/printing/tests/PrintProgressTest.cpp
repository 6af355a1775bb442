// The progress dialog of a print job on the headless screen: it is up while the pages print, its
// page miniature fills as the areas go down the page, and its Cancel button, clicked as a user
// clicks, stops the job: the OK variable is 0 and the partial document is removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "forms/printing/PrintProgress.h"
#include "forms/printing/tests/PrintFixture.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "tests/PassesWhile.h"

namespace {

class PrintProgressTest : public PrintFixture {};

ObjectRect ObjectOf(DialogContext* dialog, const char* variable) {
  VFormObject* o = dialog->form->FindFormObjectByVariable(variable);
  return o ? o->GetRecord()->rect : ObjectRect{};
}

TEST_F(PrintProgressTest, TheCancelButtonStopsTheJobAndItsDocumentIsRemoved) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 2000; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(2000, "Oslo")), {}).error, 0);
  Outcome outcome;
  Method("print", {"%PRINT SELECTION%([1];>)", "printed:=OK"}, 2);
  const int16_t printer = Spawn([&outcome](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
    outcome.values["printed"] = Read("printed");
  });
  ASSERT_GT(printer, 0);
  ASSERT_TRUE(Pass([] { return PrintProgressDialog() != nullptr; })) << "the progress dialog opens";
  DialogContext* dialog = PrintProgressDialog();
  ASSERT_NE(dialog->form, nullptr);
  const ObjectRect cancel = ObjectOf(dialog, "b2");
  ASSERT_GT(cancel.bottom, cancel.top) << "the dialog has its Cancel button";
  // The page's miniature fills from its top as the areas of the page print.
  const ObjectRect area = ObjectOf(dialog, "variable1");
  const TbPoint top = DialogPointToGlobal(dialog, int16_t(area.top + 2), int16_t(area.left + 2));
  EXPECT_TRUE(Pass([top] { return (DisplayGetScreenPixel(top.h, top.v) & 0xFFFFFF) == 0x3366CC; }))
      << "the miniature fills; its top shows " << std::hex << (DisplayGetScreenPixel(top.h, top.v) & 0xFFFFFF);
  const TbPoint at = DialogPointToGlobal(dialog, int16_t((cancel.top + cancel.bottom) / 2),
                                        int16_t((cancel.left + cancel.right) / 2));
  DisplayInjectMouseDown(DisplayPoint{.v = at.v, .h = at.h});
  DisplayInjectMouseUp(DisplayPoint{.v = at.v, .h = at.h});
  bool ended = false;
  RunPassesWhile([&] { return !(ended = !ProcessIsAlive(printer)); });
  ASSERT_TRUE(ended) << "the job ends";
  EXPECT_EQ(outcome.values["printed"], "0") << "a stopped job answers OK 0";
  EXPECT_EQ(PrintProgressDialog(), nullptr) << "the dialog is closed";
  EXPECT_FALSE(std::filesystem::exists(Pdf())) << "the stopped job leaves no document";
  for (const auto& f : std::filesystem::directory_iterator(fOutput.Path()))
    EXPECT_EQ(f.path().filename().string().find(".partial-"), std::string::npos) << f.path();
}

// The miniature is drawn a few rows at a time as the job goes on; whenever it is looked at it shows
// what a whole drawing shows: a black frame, the filled rows on top, white rows below.
TEST_F(PrintProgressTest, TheMiniatureAlwaysShowsAFrameAFilledTopAndAWhiteRest) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 1500; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(1500, "Oslo")), {}).error, 0);
  Method("print", {"%PRINT SELECTION%([1];>)"}, 2);
  const int16_t printer = Spawn([](LanguageTask*) {
    bool started = false;
    RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
  });
  ASSERT_GT(printer, 0);
  ASSERT_TRUE(Pass([] { return PrintProgressDialog() != nullptr; })) << "the progress dialog opens";
  DialogContext* dialog = PrintProgressDialog();
  const ObjectRect area = ObjectOf(dialog, "variable1");
  const TbPoint corner = DialogPointToGlobal(dialog, area.top, area.left);
  const int width = area.right - area.left, height = area.bottom - area.top;
  ASSERT_GT(width, 4);
  auto at = [corner](int v, int h) { return DisplayGetScreenPixel(int16_t(corner.h + h), int16_t(corner.v + v)) & 0xFFFFFF; };
  std::set<int> filledRows;
  int looks = 0;
  RunPassesWhile([&] {
    if (PrintProgressDialog() != dialog) return false;
    if (at(0, 0) != 0u) return ProcessIsAlive(printer);  // not drawn yet
    ++looks;
    for (int h = 0; h < width; ++h) {
      EXPECT_EQ(at(0, h), 0u) << "top edge at " << h;
      EXPECT_EQ(at(height - 1, h), 0u) << "bottom edge at " << h;
    }
    int filled = 0;
    bool white = false;
    for (int v = 1; v < height - 1; ++v) {
      EXPECT_EQ(at(v, 0), 0u) << "left edge at row " << v;
      EXPECT_EQ(at(v, width - 1), 0u) << "right edge at row " << v;
      const uint32_t row = at(v, 1);
      for (int h = 2; h < width - 1; ++h) EXPECT_EQ(at(v, h), row) << "row " << v << " is one colour";
      if (row == 0x3366CC) {
        EXPECT_FALSE(white) << "a filled row " << v << " below a white one";
        ++filled;
      } else {
        EXPECT_EQ(row, 0xFFFFFFu) << "row " << v;
        white = true;
      }
    }
    filledRows.insert(filled);
    return !::testing::Test::HasFailure() && ProcessIsAlive(printer);
  });
  EXPECT_FALSE(ProcessIsAlive(printer)) << "the job ends";
  EXPECT_GT(looks, 3);
  EXPECT_GT(filledRows.size(), 2u) << "the fill was seen at several heights";
}

// Two processes print at once: the second waits for the printer while the first's job runs (its
// progress dialog lets the other processes run), and prints once the first has given it back.
TEST_F(PrintProgressTest, ASecondProcessWaitsForThePrinterUntilTheFirstJobEnds) {
  std::vector<std::pair<std::string, int>> people;
  for (int i = 0; i < 600; ++i) people.push_back({"P" + std::to_string(i), i});
  ASSERT_EQ(RunLines(People(people, std::vector<std::string>(600, "Oslo")), {}).error, 0);
  Method("print", {"%SELECT WHOLE TABLE%([1])", "%ORDER BY%([1];[1:5];>;[1:1];>)", "%PRINT SELECTION%([1];>)"}, 2);
  std::vector<std::string> trail;
  auto job = [&trail](const char* who) {
    return [&trail, who](LanguageTask*) {
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x05print"), &started);
      trail.push_back(std::string(who) + (Read("OK") == "1" ? " printed" : " failed"));
    };
  };
  const int16_t first = Spawn(job("first"));
  ASSERT_TRUE(Pass([first] { return PrinterOwner() == first; })) << "the first job holds the printer";
  const int16_t second = Spawn(job("second"));
  ASSERT_TRUE(Pass([first, second] { return !ProcessIsAlive(first) && !ProcessIsAlive(second); }, 1000000))
      << "both jobs end";
  EXPECT_EQ(trail, (std::vector<std::string>{"first printed", "second printed"}));
  EXPECT_EQ(PrinterOwner(), 0);
  EXPECT_TRUE(std::filesystem::exists(Pdf()));
}

}  // namespace
