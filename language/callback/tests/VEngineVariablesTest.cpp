// The engine bridge's variables: names resolved to their kind, toolbox values stored into the
// language's variables and read back through the entry, in a language process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/callback/EngineCallBack.h"
#include "tests/LanguageProcess.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VEngineCallback.h"
#include "toolbox/values/CallBackCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VReal.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/ValueCodes.h"

namespace {

// Reads a Pascal string: the first byte is the length and the characters follow it.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Builds a Pascal string from a C++ one. The length must fit one byte, so names can have at most
// 255 characters. The result is used as a temporary, which lives until the end of the call it is
// passed to.
std::basic_string<unsigned char> P(const std::string& s) {
  std::basic_string<unsigned char> p(1, uint8_t(s.size()));
  p.append(s.begin(), s.end());
  return p;
}

// With kind 10 the start of the name decides: "<>" or the byte D7 gives 2, "$" gives 0, and
// anything else gives 1. The prefix is removed from the resolved name. A lone "<" is not a prefix
// and stays, and an empty name is an ordinary one.
TEST(VEngineVariables, NamesDecideTheirKind) {
  const struct {
    std::string name;
    int16_t kind;
    int16_t resolvedKind;
    std::string resolved;
  } cases[] = {
      {"<>shared", 10, 2, "shared"}, {"\xD7shared", 10, 2, "shared"}, {"$local", 10, 0, "local"},
      {"plain", 10, 1, "plain"},     {"", 10, 1, ""},                 {"<", 10, 1, "<"},
      {"<>kept", 1, 1, "<>kept"},  // a kind other than 10 keeps the name whole
  };
  for (const auto& c : cases) {
    unsigned char resolved[256];
    EXPECT_EQ(VEngine::ResolveVariableName(resolved, P(c.name).c_str(), c.kind), c.resolvedKind) << c.name;
    EXPECT_EQ(Text(resolved), c.resolved) << c.name;
  }
}

int gCalls = 0;
// Counts each call that reaches the entry and passes it on, so a test can prove that the bridge
// answered without asking the engine.
void CountingEntry(int16_t selector, EngineBlock* block) {
  ++gCalls;
  DispatchEngineCallBack(selector, block);
}

TEST(VEngineVariables, ALocalIsOutOfReachWithoutACall) {
  const EngineCallBackProc saved = VEngine::GetCallBack();
  VEngine::SetCallBack(CountingEntry);
  gCalls = 0;
  LangValue value;
  // A local is recognised both ways: here by the "$" of its name, and in the next call by the kind
  // 0 given for a plain name. The zero count shows that both are refused before any call.
  EXPECT_FALSE(VEngine::GetVariable(value, P("$x").c_str(), VEngine::kDecideByName));
  EXPECT_FALSE(VEngine::SetVariable(VLong(1), P("x").c_str(), 0, false));
  EXPECT_EQ(gCalls, 0);
  VEngine::SetCallBack(saved);
}

std::vector<int16_t> gReferenceCalls;
intptr_t gReferenceScope = -1;
// Notes the selector and the block's first field before passing the block on, so the values are
// those the bridge filled in.
void ReferenceEntry(int16_t selector, EngineBlock* block) {
  gReferenceCalls.push_back(selector);
  gReferenceScope = block->first;
  DispatchEngineCallBack(selector, block);
}

TEST(VEngineVariables, AVariableReferenceGoesToTheEngineButForALocal) {
  const EngineCallBackProc saved = VEngine::GetCallBack();
  VEngine::SetCallBack(ReferenceEntry);
  // The scope sent to the engine is not the resolved kind: a process variable is kind 1 but is
  // sent as 0, and an interprocess one is kind 2 but is sent as 1. For the local, -1 means that no
  // call was made.
  const struct {
    const char* name;
    size_t calls;
    intptr_t scope;
  } cases[] = {{"$local", 0, -1}, {"plain", 1, 0}, {"<>shared", 1, 1}};
  for (const auto& c : cases) {
    // Both records are global and are reset for each case; otherwise a local's case could show the
    // values of an earlier call.
    gReferenceCalls.clear();
    gReferenceScope = -1;
    EXPECT_FALSE(VEngine::RegisterVariableReference(P(c.name).c_str(), VEngine::kDecideByName))
        << c.name << ": no form runs to keep it";
    EXPECT_EQ(gReferenceCalls.size(), c.calls) << c.name;
    EXPECT_EQ(gReferenceScope, c.scope) << c.name;
  }
  VEngine::SetCallBack(saved);
}

// Process variables exist only within a language process, so these tests run their bodies inside
// one.
class VEngineVariablesInAProcess : public LanguageProcessFixture {};

TEST_F(VEngineVariablesInAProcess, ValuesGoIntoVariablesAndComeBackOfTheirKind) {
  RunInProcess([](LanguageTask*) {
    VStr<255> text;
    // The last two bytes are one accented letter in UTF-8, so the trip through the variable also
    // has to keep a character outside ASCII.
    text.FromCString("caf\xC3\xA9", kCharSetUtf8);
    const struct {
      const char* name;
      std::shared_ptr<VValue> value;
      int32_t kind;  // of the value read back
    } cases[] = {
        {"aLong", std::make_shared<VLong>(70000), kValueLong},
        {"aReal", std::make_shared<VReal>(2.5), kValueReal},
        {"aFlag", std::make_shared<VBoolean>(true), kValueBoolean},
        {"aTime", std::make_shared<VHour>(3723), kValueHour},
        {"aDate", std::make_shared<VDate>(DateRec{19, 12, 2026}), kValueDate},
        {"<>aText", std::make_shared<VStr<255>>(text), kValueString},
    };
    for (const auto& c : cases) {
      // A failed ASSERT returns only from this lambda, which ends the body run in the process and
      // still marks the test as failed.
      ASSERT_TRUE(VEngine::SetVariable(*c.value, P(c.name).c_str(), VEngine::kDecideByName, true)) << c.name;
      // The value read back is a new object that the caller owns. Its kind is compared first,
      // since a value could be equal after conversion and still have come back as another kind.
      std::unique_ptr<VValue> back(VEngine::GetVariableValue(P(c.name).c_str(), VEngine::kDecideByName));
      ASSERT_NE(back, nullptr) << c.name;
      EXPECT_EQ(back->GetValueKind(), c.kind) << c.name;
      EXPECT_EQ(back->CompareTo(*c.value), 0) << c.name;
    }
  });
}

// A value array written into a language array by the bridge, stored in a process variable through
// the entry and read back as a value array of its kind.
TEST_F(VEngineVariablesInAProcess, ArraysGoIntoVariablesAndComeBackAsValueArrays) {
  RunInProcess([](LanguageTask*) {
    auto longs = std::make_shared<VArrayLong>(3);
    auto texts = std::make_shared<VArrayString>(2);
    auto flags = std::make_shared<VArrayBoolean>(17);
    // The value comes first and the position second, and positions count from 1: the elements
    // become 1000, 2000 and 3000.
    for (int32_t i = 1; i <= 3; ++i) longs->FromLong(i * 1000, i);
    VStr<255> word;
    word.FromCString("second", kCharSetMac);
    // Only the last text and the last flag are set. The elements before them keep their initial
    // values and must come back unchanged too.
    texts->FromString(word, 2);
    flags->FromBoolean(true, 17);
    const struct {
      const char* name;
      std::shared_ptr<VArrayValue> value;
      uint8_t tag;
    } cases[] = {{"someLongs", longs, kLangLongArray},
                 {"<>someTexts", texts, kLangTextArray},
                 {"someFlags", flags, kLangBooleanArray}};
    for (const auto& c : cases) {
      LangValue language;
      // Turns the toolbox array into the language's own form. The tag it gets decides how the
      // variable is typed, so it is checked before anything is stored.
      VEngine::StoreValueInLangValue(*c.value, language);
      ASSERT_EQ(language.tag, c.tag) << c.name;
      EngineBlock block;
      // The bare name is written directly into the block's text field, and the kind returned
      // chooses the selector below: 2 for an interprocess variable, anything else here for a
      // process variable.
      const int16_t kind = VEngine::ResolveVariableName(block.text, P(c.name).c_str(), VEngine::kDecideByName);
      // The block carries only the address of the language value, so that value must stay alive
      // until the entry returns.
      block.handle = reinterpret_cast<intptr_t>(&language);
      block.lastFlag = 1;
      DispatchEngineCallBack(kind == 2 ? -kSelSetInterprocessVariable : -kSelSetVariable, &block);
      EXPECT_EQ(block.error, 0) << c.name;  // the variable holds the array's handles now
      std::unique_ptr<VValue> back(VEngine::GetVariableValue(P(c.name).c_str(), VEngine::kDecideByName));
      ASSERT_NE(back, nullptr) << c.name;
      EXPECT_EQ(back->GetValueKind(), c.value->GetValueKind()) << c.name;
      auto& array = static_cast<VArrayValue&>(*back);
      ASSERT_EQ(array.GetCount(), c.value->GetCount()) << c.name;
      for (int32_t i = 1; i <= array.GetCount(); ++i) {
        VStr<255> got, wanted;
        // Elements are compared as texts, which lets one loop serve the number, text and boolean
        // arrays.
        back->GetString(got, nullptr, i);
        c.value->GetString(wanted, nullptr, i);
        EXPECT_EQ(got.CompareTo(wanted), 0) << c.name << " " << i;
      }
    }
  });
}

// Each pair is checked in both directions. The cases after the loop hold in one direction only,
// because two tags or two kinds share one counterpart there.
TEST(VEngineVariables, KindsAndTagsCorrespond) {
  const struct {
    uint8_t tag;
    int32_t kind;
  } pairs[] = {{kLangBoolean, kValueBoolean}, {kLangInteger, kValueWord}, {kLangLong, kValueLong},
               {kLangReal, kValueReal},       {kLangTime, kValueHour},     {kLangDate, kValueDate},
               {kLangText, kValueString},     {kLangBlob, kValueBlob},     {kLangRealArray, 104},
               {kLangIntegerArray, 101},      {kLangLongArray, 102},      {kLangDateArray, 106},
               {kLangTextArray, 107},         {kLangPictureArray, 109},   {kLangBooleanArray, 100}};
  for (const auto& p : pairs) {
    EXPECT_EQ(VEngine::LangTypeToValueKind(p.tag), p.kind) << int(p.tag);
    EXPECT_EQ(VEngine::ValueKindToLangType(p.kind), p.tag) << p.kind;
  }
  // A fixed string reads as a string value, but a string value goes back as kLangText, as the
  // pairs show, so this tag is not restored by a round trip.
  EXPECT_EQ(VEngine::LangTypeToValueKind(kLangFixedString), kValueString);
  EXPECT_EQ(VEngine::ValueKindToLangType(105), kLangLongArray) << "times are kept as long integers";
  // A kind with no counterpart gives the undefined tag.
  EXPECT_EQ(VEngine::ValueKindToLangType(77), kLangUndefined);
}

}  // namespace

namespace {

std::vector<int16_t> gSelectors;
// Keeps the order of the selectors as well as their number, so a test can tell a lookup from a run
// of the method.
void RecordingEntry(int16_t selector, EngineBlock* block) {
  gSelectors.push_back(selector);
  DispatchEngineCallBack(selector, block);
}

TEST(VEngineCallback, AMethodThatIsNotThereIsNotCalled) {
  const EngineCallBackProc saved = VEngine::GetCallBack();
  VEngine::SetCallBack(RecordingEntry);
  gSelectors.clear();
  VStr<255> name;
  name.FromCString("NoSuchMethod", kCharSetMac);
  VEngineCallback callback(name);
  // The argument values are made with new and handed over with the call; the test does not delete
  // them. A null is accepted as one of the arguments.
  EXPECT_EQ(callback.CallValues({new VLong(1), new VReal(2), nullptr}), nullptr);
  EXPECT_FALSE(callback.CallValuesWithoutResult({}));
  // Two calls give two lookups, so a failed search is not remembered and a method added later can
  // still be found. No other selector appears, which shows that nothing was run.
  EXPECT_EQ(gSelectors, (std::vector<int16_t>{-kSelGetMethodNumber, -kSelGetMethodNumber}))
      << "asked by name each time it is not found, never run";
  VEngine::SetCallBack(saved);
}

TEST(VEngineCallback, AValueTheBridgeFilledIsReleasedWithWhatItHolds) {
  LangValue text;
  text.tag = kLangText;
  // The payload pairs the text's length with a handle to its bytes, which is the memory that
  // releasing the value has to free.
  text.text = LangTextPayload{3, TbNewHandle(3)};
  EngineBlock block;
  block.first = reinterpret_cast<intptr_t>(&text);
  DispatchEngineCallBack(-kSelReleaseValue, &block);
  EXPECT_EQ(block.error, 0);
  // The value is left undefined with a null handle, so a second release would find nothing to
  // free.
  EXPECT_EQ(text.tag, kLangUndefined);
  // The plus passes the handle's value and not a reference to the field itself.
  EXPECT_EQ(+text.text.handle, nullptr);
}

}  // namespace

namespace {

int16_t gTaskRanIn = 0;
// The body takes no arguments and returns nothing, so it reports the process it runs in through
// the global. Process numbers are positive, so 0 can mean that it has not run yet.
void TaskBody() { gTaskRanIn = VEngine::CurrentProcess(); }

class TaskProcesses : public LanguageProcessFixture {};

TEST_F(TaskProcesses, ATaskProcessRunsItsBodyOnAFiberOfItsOwn) {
  gTaskRanIn = 0;
  VStr<255> name;
  name.FromCString("Palette", kCharSetMac);
  const int16_t n = VEngine::StartTaskProcess(TaskBody, name, 64 * 1024, true);
  ASSERT_GT(n, 0);
  EngineBlock info;
  info.first = n;
  DispatchEngineCallBack(kSelGetProcessInfo, &info);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(info.secondText + 1), info.secondText[0]), "$Palette")
      << "a local process's name";
  // The body is given time through Pass until it has stored its number. Checking the global
  // directly after the start would depend on when the new process gets its first turn.
  EXPECT_TRUE(Pass([] { return gTaskRanIn != 0; }));
  // The number the start returned and the one the body saw must agree; a body run in the caller's
  // process would store another.
  EXPECT_EQ(gTaskRanIn, n) << "the body ran in the new process";
  EXPECT_TRUE(Pass([n] { return !ProcessIsAlive(n); })) << "it ends when the body returns";
  EXPECT_EQ(VEngine::StartTaskProcess(nullptr, name, 0, false), 0) << "no body, no process";
}

}  // namespace
