// The window of the process's current form as methods see it on the headless screen: its id, and its
// size changed by a method, each change held within the limits of a process window (380 by 350 at
// the least), the form laid out again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/RecordEntryContext.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/core/RecordNumberCodes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/WindowKinds.h"

namespace {

// Opens a one-area form in a window inside a language process, has method lines read the window's
// id and change its size, and checks the results after the process has run. The fixture adds the
// form resource before the test, OpenEntry turns it into a running entry, and the test body ties
// that entry to a window through VFormWindow. Results are copied into the test's locals because
// the entry and the window are gone when they are compared.
constexpr int16_t kTable = 1, kForm = 61;
constexpr uint8_t kEnterable = 0;

class CurrentFormWindowTest : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    FormBytes f;
    f.Head(1).Active(kEnterable, 10, 10, 30, 150, "vA", "").End();
    AddResource(kFormResourceType, kForm, f.bytes);
  }
  static std::unique_ptr<RecordEntryContext> OpenEntry() {
    std::unique_ptr<FormRecord> form;
    if (LoadForm(kForm, kTable, &form) != 0 || !form) return nullptr;
    auto entry = std::make_unique<RecordEntryContext>(kTable, kNewRecord, true);
    entry->SetForm(std::move(form), kTable);
    entry->OpenForm();
    return entry;
  }
};

TEST_F(CurrentFormWindowTest, AMethodFindsTheFormsWindowAndResizesItWithinItsLimits) {
  struct Case {
    const char* why;
    const char* change;
    int32_t width, height;
  };
  // The cases run in order on one window, each starting from the size the last one left: 500 by
  // 400 changed by 40;-20 gives 540 by 380, then -200;-100 would give 340 by 280 and is held at
  // 380 by 350.
  const Case cases[] = {
      {"both changes taken", "40;-20", 540, 380},
      {"each change held at the least size", "-200;-100", 380, 350},
      {"nothing left to take", "-10;-10", 380, 350},
      {"one direction only", "0;25", 380, 375},
  };
  std::string before = "(not run)", id = "(not run)";
  int32_t expectedId = -1;
  std::vector<std::pair<int32_t, int32_t>> sizes;
  RunInProcess([&](LanguageTask*) {
    RunLinesInProcess({"vW:=#10(#827)"});
    before = ProcessText("vW");
    std::unique_ptr<RecordEntryContext> entry = OpenEntry();
    const TbRect bounds{100, 50, 500, 550};
    TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    // Returning here leaves sizes empty, so the count check after the process fails instead of
    // passing with nothing compared.
    if (!entry || !mac) return;
    RegisterWindowKind(mac, kProcessWindowKind);
    expectedId = int32_t(TbWindowToMessage(mac));
    {
      // The inner scope ends the VFormWindow before TbDisposeWindow takes away the window it was
      // built on.
      VFormWindow window(mac, entry.get());
      RunLinesInProcess({"vW:=#10(#827)"});
      id = ProcessText("vW");
      for (const Case& c : cases) {
        RunLinesInProcess({std::string("#890(") + c.change + ")"});
        sizes.emplace_back(window.GetWidth(), window.GetHeight());
      }
      entry->CloseForm();
    }
    TbDisposeWindow(mac);
  });
  EXPECT_EQ(before, "0") << "no form runs yet";
  EXPECT_EQ(id, std::to_string(expectedId));
  ASSERT_EQ(sizes.size(), std::size(cases));
  for (size_t n = 0; n < sizes.size(); ++n) {
    EXPECT_EQ(sizes[n].first, cases[n].width) << cases[n].why;
    EXPECT_EQ(sizes[n].second, cases[n].height) << cases[n].why;
  }
}

}  // namespace
