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
  // A form holding the list box "lines", whose method takes clicks, opened in the context.
  static VFormGrid* OpenListBox(VFormContext& context) {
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
    context.SetForm(std::move(form), 0);
    context.OpenForm();
    return dynamic_cast<VFormGrid*>(context.GetForm()->pages[1][0]->runtime);
  }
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
    VFormContext context;
    auto* box = OpenListBox(context);
    if (!box) return;
    for (const Case& c : cases) {
      ClearTrail();
      VFrameScriptContext event;
      event.event = c.event;
      event.column = 2;
      event.target = c.target;
      event.methodId = c.methodId;
      box->SetScriptContext(event);
      box->RaiseContextEvent();
      trails.push_back(Trail());
    }
    context.CloseForm();
  });
  ASSERT_EQ(trails.size(), std::size(cases)) << "the list box got its own object";
  for (size_t i = 0; i < trails.size(); ++i) EXPECT_EQ(trails[i], cases[i].trail) << cases[i].what;
}

// The frame raises the event its script context names; without a context the event asked for, and
// the code that names none posts nothing. The context lasts as long as the event it was set for, and
// a column's answer as long as its event.
TEST_F(ListBoxMethodsTest, AFrameRaisesTheEventOfItsScriptContextForThatEventOnly) {
  struct Case {
    const char* what;
    bool withContext;
    int32_t contextEvent;
    int32_t asked;
    const char* trail;
  };
  const Case cases[] = {
      {"no context, the code that names none", false, 0, VFormFrame::kNoContextEvent, ""},
      {"no context, a click", false, 0, kEventClicked, "box;"},
      {"a context of a click", true, kEventClicked, VFormFrame::kNoContextEvent, "box;"},
      {"a context that names no event: the one asked", true, VFormFrame::kNoContextEvent, kEventClicked, "box;"},
      {"a context of an event the set leaves out", true, kEventDoubleClicked + 1, kEventClicked, ""},
  };
  std::vector<std::string> trails;
  bool contextLeft = false, answerFound = false, unknownFound = true;
  int32_t answer = -1;
  RunInProcess([&](LanguageTask*) {
    VFormContext context;
    auto* box = OpenListBox(context);
    if (!box) return;
    for (const Case& c : cases) {
      ClearTrail();
      if (c.withContext) {
        VFrameScriptContext given;
        given.event = c.contextEvent;
        box->SetScriptContext(given);
      }
      box->RaiseFrameEvent(c.asked);
      contextLeft = contextLeft || box->GetScriptContext() != nullptr;
      trails.push_back(Trail());
    }
    VFrameScriptContext column;
    column.event = kEventClicked;
    column.column = 2;
    column.target = VFrameScriptContext::kTargetColumnMethod;
    column.methodId = kColumnMethod;
    box->SetScriptContext(column);
    box->RaiseContextEvent();
    answerFound = box->GetSubObjectAnswer(kColumnMethod, &answer);
    unknownFound = box->GetSubObjectAnswer(kMissingMethod, nullptr);
    context.CloseForm();
  });
  ASSERT_EQ(trails.size(), std::size(cases)) << "the list box got its own object";
  for (size_t i = 0; i < trails.size(); ++i) EXPECT_EQ(trails[i], cases[i].trail) << cases[i].what;
  EXPECT_FALSE(contextLeft) << "a context goes with the event it was set for";
  EXPECT_TRUE(answerFound) << "the column that ran keeps its record";
  EXPECT_EQ(answer, 0) << "its answer is reset when its event ends";
  EXPECT_FALSE(unknownFound) << "no record for a sub-object that never ran";
}

}  // namespace
