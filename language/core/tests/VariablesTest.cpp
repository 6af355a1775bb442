/*
 * Exercises the variable tables and the calls that pick one by scope. Values are stored under
 * length-prefixed names and read back, with change stamps, type flags and sort positions checked
 * on the way. Tables are reference-counted, so a test that makes one ends by releasing it. Tests
 * that set or get named variables open a LanguageTaskScope first, because process and local
 * variables belong to the running task.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/ValueTexts.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A length byte followed by the characters, with no terminator. 255 bytes remain after the length,
// so the text must not be longer than that.
struct Name {
  unsigned char p[256];
  explicit Name(const std::string& s) {
    p[0] = uint8_t(s.size());
    std::memcpy(p + 1, s.data(), s.size());
  }
  // A temporary Name lives to the end of the full expression, so the pointer is good during the
  // call it is passed to and not after.
  operator const unsigned char*() const { return p; }
};

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

LangValue Text(const std::string& s) {
  LangValue v;
  SetValueText(Name(s), v);
  return v;
}

uint32_t StampOf(VQ9Variables& t, const char* name) {
  LangValue v;
  uint32_t stamp = 0;
  t.GetVariable(Name(name), v, nullptr, nullptr, &stamp);
  return stamp;
}

TEST(Variables, StampsCountChanges) {
  VQ9Variables* t = new VQ9Variables;
  LangValue one = Long(1);
  ASSERT_TRUE(t->SetVariable(Name("x"), &one));
  EXPECT_EQ(StampOf(*t, "x"), 1u) << "a new variable is written with force";
  ASSERT_TRUE(t->SetVariableConverting(Name("x"), Long(1), false, false));
  EXPECT_EQ(StampOf(*t, "x"), 1u) << "an equal long is no change";
  ASSERT_TRUE(t->SetVariableConverting(Name("x"), Long(2), false, false));
  EXPECT_EQ(StampOf(*t, "x"), 2u);
  LangValue two = Long(2);
  ASSERT_TRUE(t->SetVariable(Name("x"), &two));
  EXPECT_EQ(StampOf(*t, "x"), 3u) << "SetVariable always forces";
  t->Release();
}

TEST(Variables, TheInterprocessTableReleasedStartsEmptyAgain) {
  LangValue seven = Long(7);
  ASSERT_TRUE(InterprocessVariables()->SetVariable(Name("<>shared"), &seven));
  VQ9Variables* kept = InterprocessVariables();
  kept->Retain();  // as a form holding it would
  // Gives up the program's own reference. The Retain has to come before it, or kept could point to
  // a freed table.
  ReleaseInterprocessVariables();
  LangValue read;
  EXPECT_TRUE(kept->GetVariable(Name("<>shared"), read)) << "the holder's reference stays good";
  EXPECT_FALSE(InterprocessVariables()->GetVariable(Name("<>shared"), read)) << "a new, empty table";
  kept->Release();
  // The lookup after the first release made a fresh table; this call drops it, so the next finds
  // none.
  ReleaseInterprocessVariables();
  ReleaseInterprocessVariables();  // nothing left to release
}

TEST(Variables, AFixedTypeKeepsItsKind) {
  VQ9Variables* t = new VQ9Variables;
  LangValue n = Long(5);
  t->SetVariable(Name("n"), &n);
  // GetEntry gives a handle, so one more dereference reaches the entry inside the table and the
  // flag is set in place.
  reinterpret_cast<VariableEntry*>(*t->GetEntry(Name("n")))->flags |= kVariableFixedTypeFlag;
  LangValue text = Text("abc");
  EXPECT_FALSE(t->SetVariableConverting(Name("n"), text, false, true));
  LangValue back;
  t->GetVariable(Name("n"), back);
  EXPECT_EQ(back.tag, kLangLong);
  EXPECT_EQ(+back.longValue, 5);
  DisposeValue(text);
  t->Release();
}

TEST(Variables, NamesAreCutAndKeptInTheLanguageOrder) {
  VQ9Variables* t = new VQ9Variables;
  const std::string longName(40, 'v');
  LangValue v = Long(7);
  t->SetVariable(Name(longName), &v);
  LangValue back;
  EXPECT_TRUE(t->GetVariable(Name(longName.substr(0, 31)), back)) << "stored under its first 31 characters";
  for (const char* n : {"delta", "alpha", "charlie", "bravo"}) {
    LangValue x = Long(int32_t(std::strlen(n)));
    t->SetVariable(Name(n), &x);
  }
  // Positions count from 1. The order is alpha, bravo, charlie, delta, then the name of v's, so
  // bravo is at 2; bob sorts between alpha and bravo and would also take 2. Five names less alpha
  // leave 4.
  int32_t position = 0;
  EXPECT_TRUE(t->FindVariable(Name("bravo"), &position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(t->FindVariable(Name("bob"), &position));
  EXPECT_EQ(position, 2) << "where it would go";
  t->RemoveVariable(Name("alpha"));
  EXPECT_FALSE(t->FindVariable(Name("alpha"), &position));
  EXPECT_EQ(t->Count(), 4);
  t->Release();
}

TEST(Variables, EveryKindKeepsItsPayload) {
  VQ9Variables* t = new VQ9Variables;
  LangValue small;
  small.tag = kLangInteger;
  small.integer = -1234;
  t->SetVariable(Name("i"), &small);
  LangValue array;
  array.tag = kLangLongArray;
  array.array = LangArrayPayload{3, NewMemHandle(16), 2};
  t->SetVariable(Name("a"), &array);
  LangValue back;
  t->GetVariable(Name("i"), back);
  EXPECT_EQ(+back.integer, -1234);
  t->GetVariable(Name("a"), back);
  EXPECT_EQ(+back.array.count, 3);
  // The same handle comes back, so storing and reading an array do not duplicate its elements.
  EXPECT_EQ(+back.array.handle, +array.array.handle);
  EXPECT_EQ(+back.array.current, 2);
  t->Release();
}

TEST(Variables, TheDelimitersAndOK) {
  LanguageTaskScope scope;
  uint8_t field = 0, record = 0;
  GetDelimiterVariables(&field, &record);
  EXPECT_EQ(field, 9);
  EXPECT_EQ(record, 13);
  SetDelimiterVariables(',', 10);
  LangValue v;
  GetNamedVariable(kScopeProcess, Name("FLDdelimit"), v, 0);
  EXPECT_EQ(v.tag, kLangLong) << "an undefined delimiter becomes a long integer";
  EXPECT_EQ(+v.longValue, ',');
  GetDelimiterVariables(&field, &record);
  EXPECT_EQ(field, ',');
  EXPECT_EQ(record, 10);
  // SetOKVariable takes no argument: the value comes from the task's flag, which must be set
  // first.
  scope.Task()->okFlag = 1;
  SetOKVariable();
  GetNamedVariable(kScopeProcess, Name("OK"), v, 0);
  EXPECT_EQ(v.tag, kLangReal);
  EXPECT_EQ(+v.real, 1);
  SetErrorVariable(-43);
  GetNamedVariable(kScopeProcess, Name("ERROR"), v, 0);
  EXPECT_EQ(+v.real, -43);
}

TEST(Variables, AnEntryIsFoundInTheProcessOrTheInterprocessTableByTheFlag) {
  EXPECT_EQ(GetVariableTableEntry(Name("vOutside"), false), nullptr) << "no process runs";
  {
    LanguageTaskScope scope;
    LangValue mine = Long(5), shared = Long(6);
    SetNamedVariable(kScopeProcess, Name("vSame"), mine, 0);
    SetNamedVariable(kScopeInterprocess, Name("vSame"), shared, 0);
    TbHandle process = GetVariableTableEntry(Name("vSame"), false);
    TbHandle interprocess = GetVariableTableEntry(Name("vSame"), true);
    ASSERT_NE(process, nullptr);
    ASSERT_NE(interprocess, nullptr);
    LangValue v;
    ReadEntryValue(process, v);
    EXPECT_EQ(+v.longValue, 5);
    ReadEntryValue(interprocess, v);
    EXPECT_EQ(+v.longValue, 6);
    EXPECT_EQ(GetVariableTableEntry(Name("vAbsent"), false), nullptr);
  }
  // The interprocess table outlives the task scope, so it is dropped here to keep vSame out of
  // later tests.
  ReleaseInterprocessVariables();
}

TEST(Variables, LocalsByCallLevel) {
  LanguageTaskScope scope;
  LanguageTask* task = scope.Task();
  VQ9Variables* outer = new VQ9Variables;
  VQ9Variables* inner = new VQ9Variables;
  // The last table is the running call's and level 1 is its caller's, so $x set at level 1 lands
  // in outer. Level 5 reaches past this chain of two.
  task->callChain = {outer, inner};
  task->localVariables = inner;
  // Both the chain and localVariables now point to inner, so it needs a second reference.
  inner->Retain();
  LangValue v = Long(1);
  SetNamedVariable(kScopeLocal, Name("$x"), v, 1);
  LangValue back;
  GetNamedVariable(kScopeLocal, Name("$x"), back, 0);
  EXPECT_EQ(back.tag, kLangUndefined) << "level 0 is the running call";
  GetNamedVariable(kScopeLocal, Name("$x"), back, 1);
  EXPECT_EQ(+back.longValue, 1);
  LangValue lost = Long(2);
  SetNamedVariable(kScopeLocal, Name("$y"), lost, 5);
  EXPECT_EQ(lost.tag, kLangUndefined) << "released: no table at that level";
  task->callChain.clear();
  outer->Release();
  inner->Release();
}

}  // namespace
