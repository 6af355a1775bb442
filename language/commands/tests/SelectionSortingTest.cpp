// A table's selection sorted by criteria over a real data file: by a formula (the client's sort,
// each formula evaluated at most once per record), by a formula and fields together, by fields
// alone (the engine's sort, no formula evaluated), with every record equal, with caches that memory
// refuses, and with the first criterion's values kept. The formulas are evaluated by the language
// service the engine calls, here one that reads a field of the current record and folds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "language/commands/SelectionSorting.h"
#include "language/commands/SortContext.h"
#include "platform/display/DisplayScreen.h"
#include "server/engine/EngineLanguageServices.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "tests/MemoryBudget.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/views/ACadran.h"

namespace {

// A formula of the tests: the field of the handle's first word, taken modulo its second word (0:
// the field itself), of the current record of table 1.
struct TestFormula {
  int16_t field;
  int16_t modulo;
};
int32_t gEvaluations = 0;

bool EvaluateTestFormula(TbHandle code, int16_t table, LangValue* value) {
  ++gEvaluations;
  TestFormula f;
  std::memcpy(&f, *code, sizeof f);
  LangValue v;
  if (!RecordFieldValue(table, TableState(table)->currentRecord, f.field, &v)) return false;
  if (f.modulo != 0 && v.tag == kLangLong) v.longValue %= f.modulo;
  *value = v;
  return true;
}

class SelectionSorting : public TypedTableFixture {
 protected:
  void SetUp() override {
    SetProgramIsServer(true);  // the engine's road, as the server sorts
    TypedTableFixture::SetUp();
    // The command library's services come back afterwards: the other tests run triggers through them.
    installed = Installed<EngineLanguageServices>();
    InstallHook<EngineLanguageServices>(EngineLanguageServices{.evaluateFormula = EvaluateTestFormula});
    gEvaluations = 0;
  }
  void TearDown() override {
    for (TbHandle h : formulas) TbDisposeHandle(h);
    InstallHook<EngineLanguageServices>(installed);
    TypedTableFixture::TearDown();
    SetProgramIsServer(false);
  }
  SortCriterion Formula(int16_t field, int16_t modulo, bool ascending) {
    TbHandle h = TbNewHandle(int32_t(sizeof(TestFormula)));
    const TestFormula f{field, modulo};
    std::memcpy(*h, &f, sizeof f);
    formulas.push_back(h);
    return SortCriterion{uint8_t(ascending), 0, 0, 0, h};
  }
  static SortCriterion Field(int16_t field, bool ascending) { return SortCriterion{uint8_t(ascending), 1, field, 1, nullptr}; }
  std::vector<int32_t> Selection() const {
    std::vector<int32_t> out;
    for (int32_t p = 0; p < TableState(1)->selectionCount; ++p) out.push_back(SelectionGetRecord(p, 1));
    return out;
  }
  void ExpectSameRecords(std::vector<int32_t> before, std::vector<int32_t> after) const {
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after) << "the sort keeps the same records";
  }

  std::vector<TbHandle> formulas;
  EngineLanguageServices installed{};
};

TEST_F(SelectionSorting, AFormulaSortsTheSelectionEvaluatingItOncePerRecord) {
  AddRows(1000, 5);
  SelectAllRecords(1);
  const std::vector<int32_t> before = Selection();
  ASSERT_TRUE(SortSelection(1, {Formula(kPlain, 17, true)}, false, false, false));
  EXPECT_LE(gEvaluations, 1000);
  const std::vector<int32_t> after = Selection();
  ExpectSameRecords(before, after);
  for (size_t n = 1; n < after.size(); ++n)
    ASSERT_LE(rows[after[n - 1]].plain % 17, rows[after[n]].plain % 17) << "position " << n;
}

// The sort follows its progress in the process's gauge, deferred so that a short sort shows no
// window; a press of the gauge's stop button (the interrupt flag) stops it with the selection whole.
TEST_F(SelectionSorting, TheSortShowsItsProgressAndTheStopButtonStopsIt) {
  AddRows(80, 4);  // outside a process each update runs a scheduler pass: a few of them
  SelectAllRecords(1);
  const std::vector<int32_t> before = Selection();
  taskuser process;
  taskuser* const saved = std::exchange(gCurrentTaskUser, &process);
  for (const bool stopped : {false, true}) {
    InterruptRequested = stopped ? 1 : 0;
    {
      SortContext context(1, {Formula(kPlain, 7, true)});
      context.ShowProgress();
      auto* gauge = dynamic_cast<ACadran*>(process.fProgress.gauge.get());
      ASSERT_NE(gauge, nullptr) << "the sort's gauge";
      EXPECT_TRUE(gauge->Flags() & kCadranDeferred) << "a short sort opens no window";
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(gauge->Title() + 1), gauge->Title()[0]),
                "Sorting the selection...");
      ASSERT_TRUE(context.AllocateCaches());
      context.QuickSortSelection(0, context.Count() - 1);
      EXPECT_EQ(context.Cancelled(), stopped);
      if (!stopped) EXPECT_GT(gauge->Total(), 0) << "the gauge followed the comparisons";
      EXPECT_EQ(InterruptRequested, 0) << "the stop is spent";
    }
    EXPECT_EQ(process.fProgress.gauge, nullptr) << "the gauge ends with the sort";
    EXPECT_EQ(process.fProgress.nesting, 0);
    EXPECT_EQ(RunningProgressCount(), 0);
    ExpectSameRecords(before, Selection());
  }
  gCurrentTaskUser = saved;
}

TEST_F(SelectionSorting, AFormulaAndFieldsTogetherOrderAsTheirKeysDo) {
  AddRows(400, 9);
  SelectAllRecords(1);
  struct Case {
    const char* what;
    std::vector<SortCriterion> criteria;
    bool (*before)(const TypedRow&, const TypedRow&);
  } cases[] = {
      {"number by formula, then amount descending",
       {Formula(kNumber, 0, true), Field(kAmount, false)},
       [](const TypedRow& a, const TypedRow& b) {
         return a.number != b.number ? a.number < b.number : a.amount > b.amount;
       }},
      {"small field descending, then plain modulo 5 by formula",
       {Field(kSmall, false), Formula(kPlain, 5, true)},
       [](const TypedRow& a, const TypedRow& b) {
         return a.small != b.small ? a.small > b.small : a.plain % 5 < b.plain % 5;
       }},
      {"big 64-bit field, then formula",
       {Field(kBig, true), Formula(kNumber, 0, false)},
       [](const TypedRow& a, const TypedRow& b) { return a.big != b.big ? a.big < b.big : a.number > b.number; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int32_t> before = Selection();
    ASSERT_TRUE(SortSelection(1, c.criteria, false, false, false));
    const std::vector<int32_t> after = Selection();
    ExpectSameRecords(before, after);
    std::vector<TypedRow> expected;
    for (int32_t r : before) expected.push_back(rows[r]);
    std::stable_sort(expected.begin(), expected.end(), c.before);
    for (size_t n = 0; n < after.size(); ++n) {
      const TypedRow& got = rows[after[n]];
      ASSERT_FALSE(c.before(got, expected[n]) || c.before(expected[n], got)) << "position " << n;
    }
  }
}

TEST_F(SelectionSorting, FieldsAloneAreSortedByTheEngineWithoutTheClientSort) {
  AddRows(300, 4);
  SelectAllRecords(1);
  ASSERT_TRUE(SortSelection(1, {Field(kNumber, true), Field(kName, false)}, false, false, false));
  EXPECT_EQ(gEvaluations, 0);
  const std::vector<int32_t> after = Selection();
  ASSERT_EQ(after.size(), 300u);
  for (size_t n = 1; n < after.size(); ++n) ASSERT_LE(rows[after[n - 1]].number, rows[after[n]].number) << n;
}

TEST_F(SelectionSorting, RecordsAllEqualStayAPermutationOfTheSelection) {
  AddRows(257, 2);
  SelectAllRecords(1);
  const std::vector<int32_t> before = Selection();
  ASSERT_TRUE(SortSelection(1, {Formula(kPlain, 1, true), Formula(kNumber, 1, false)}, false, false, false));
  ExpectSameRecords(before, Selection());
}

TEST_F(SelectionSorting, CachesThatMemoryRefusesAreComputedAtEveryComparison) {
  AddRows(200, 6);
  SelectAllRecords(1);
  {
    SortContext context(1, {Formula(kPlain, 13, true), Field(kNumber, true)});
    MemoryBudget budget(64);
    EXPECT_FALSE(context.AllocateCaches());
    EXPECT_EQ(context.CachedCriteria(), 0);
  }
  {
    MemoryBudget budget(1024);
    ASSERT_TRUE(SortSelection(1, {Formula(kPlain, 13, true), Field(kNumber, true)}, false, false, false));
  }
  EXPECT_GT(gEvaluations, 400) << "no cache: the formula is evaluated at every comparison";
  const std::vector<int32_t> after = Selection();
  ASSERT_EQ(after.size(), 200u);
  for (size_t n = 1; n < after.size(); ++n) {
    const TypedRow& a = rows[after[n - 1]];
    const TypedRow& b = rows[after[n]];
    ASSERT_TRUE(a.plain % 13 < b.plain % 13 || (a.plain % 13 == b.plain % 13 && a.number <= b.number)) << n;
  }
}

TEST_F(SelectionSorting, TheKeepFlagHandsTheFirstValuesOverInSelectionOrder) {
  AddRows(120, 8);
  SelectAllRecords(1);
  KeptSortValues kept;
  ASSERT_TRUE(SortSelection(1, {Formula(kPlain, 0, false), Field(kNumber, true)}, true, false, false, &kept));
  ASSERT_NE(kept.values, nullptr);
  ASSERT_EQ(kept.width, int16_t(sizeof(LangValue)));
  const std::vector<int32_t> after = Selection();
  for (size_t n = 0; n < after.size(); ++n) {
    LangValue v;
    std::memcpy(&v, *kept.values + n * sizeof v, sizeof v);
    ASSERT_EQ(v.tag, kLangLong);
    EXPECT_EQ(+v.longValue, rows[after[n]].plain) << "position " << n;
  }
  TbDisposeHandle(kept.values);
}

// Asked, or without criteria, the order-by editor opens: cancelled (Esc), nothing is sorted.
TEST_F(SelectionSorting, RefusedAskedOrWithoutCriteriaNothingIsSortedAndOKIsFalse) {
  AddRows(50, 1);
  SelectAllRecords(1);
  const std::vector<int32_t> before = Selection();
  struct Case {
    const char* what;
    std::vector<SortCriterion> criteria;
    bool refuse, ask;
  } cases[] = {
      {"refused", {Formula(kPlain, 0, true)}, true, false},
      {"asked", {Field(kNumber, true)}, false, true},
      {"no criteria", {}, false, false},
  };
  for (const Case& c : cases) {
    DisplayClearInput();
    if (!c.refuse) DisplayInjectKeyDown(27, 0x35);
    EXPECT_FALSE(SortSelection(1, c.criteria, false, c.refuse, c.ask)) << c.what;
    EXPECT_EQ(Selection(), before) << c.what;
  }
  EXPECT_EQ(gEvaluations, 0);
}

}  // namespace
