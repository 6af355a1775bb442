// The methods a list box's events run, in a language process over a real structure file: an event of a
// column that has a method of its own runs that method first, then the list box's; an event of the
// list box itself, or of a column without a method, runs the list box's alone; the list box's event
// set governs both, and a column method that cannot be read is passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/tests/MethodAssembler.h"

namespace {

constexpr int16_t kColumnMethod = 301, kListBoxMethod = 302, kMissingMethod = 999;

class ListBoxMethodsTest : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    AddResource(TbFourCC("CCQ9"), kColumnMethod, AssembleMethod({"vTrail:=vTrail+\"column;\""}));
    AddResource(TbFourCC("CCQ9"), kListBoxMethod, AssembleMethod({"vTrail:=vTrail+\"box;\""}));
  }
  static std::string Trail() { return ProcessText("vTrail"); }
  static void ClearTrail() { RunLinesInProcess({"vTrail:=\"\""}); }
};

TEST_F(ListBoxMethodsTest, AColumnsOwnMethodRunsBeforeTheListBoxs) {
  struct Case {
    const char* what;
    int32_t event;
    int16_t target;
    int16_t methodId;
    const char* trail;
  };
  const Case cases[] = {
      {"a click in a column with a method", kEventClicked, VFrameScriptContext::kTargetColumnMethod, kColumnMethod,
       "column;box;"},
      {"a click in a column without one", kEventClicked, VFrameScriptContext::kTargetListBoxMethod, 0, "box;"},
      {"an event the list box's set leaves out", kEventDoubleClicked + 1, VFrameScriptContext::kTargetColumnMethod,
       kColumnMethod, ""},
      {"a column method that cannot be read", kEventClicked, VFrameScriptContext::kTargetColumnMethod,
       kMissingMethod, "box;"},
      {"the same column method again", kEventClicked, VFrameScriptContext::kTargetColumnMethod, kColumnMethod,
       "column;box;"},
  };
  std::vector<std::string> trails;
  RunInProcess([&](LanguageTask*) {
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 1;
    form->pages.resize(2);
    auto record = std::make_unique<RuntimeObjectRecord>();
    record->type = kRecordListBox;
    record->name = "lines";
    record->rect = {10, 10, 100, 200};
    record->methodNumber = kListBoxMethod;
    record->eventWords[0] = 1u << kEventClicked;
    record->eventWords[1] = 0;
    form->pages[1].push_back(std::move(record));
    form->LinkChains();
    VFormContext context;
    context.SetForm(std::move(form), 0);
    context.OpenForm();
    auto* box = dynamic_cast<VFormGrid*>(context.GetForm()->pages[1][0]->runtime);
    if (!box) return;
    for (const Case& c : cases) {
      ClearTrail();
      VFrameScriptContext event;
      event.event = c.event;
      event.column = 2;
      event.target = c.target;
      event.methodId = c.methodId;
      box->RunGridEvent(event);
      trails.push_back(Trail());
    }
    context.CloseForm();
  });
  ASSERT_EQ(trails.size(), std::size(cases)) << "the list box got its own object";
  for (size_t i = 0; i < trails.size(); ++i) EXPECT_EQ(trails[i], cases[i].trail) << cases[i].what;
}

}  // namespace
