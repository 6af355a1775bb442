// The progress dialog of a print job on the headless screen: it is up while the pages print, its
// page miniature fills as the areas go down the page, and its Cancel button, clicked as a user
// clicks, stops the job: the OK variable is 0 and the partial document is removed.
#include <gtest/gtest.h>

#include <filesystem>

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
