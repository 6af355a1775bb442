// Selector 248 through the real call-back entry: a formula of a table checked and replaced by its
// normalised text, or refused with its text kept; and the toolbox's formula check over it.
#include <gtest/gtest.h>

#include "design/methods/MethodsHooks.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbFileNames.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

// Formulas go through the engine's call-back as Macintosh bytes in a handle, and the answer comes
// back the same way: the block's first field holds the verdict and the handle holds the text.
// Normalise wraps that round trip for the tests that compare texts. The later tests go one step
// further, through VEngine for the tokens of a checked formula, and through the execute and
// evaluate selectors for a statement and a formula that share a process variable.
class FormulaNormalize : public TokeniserFixture {
 protected:
  struct Answer {
    bool passed = false;
    std::string text;
  };

  // One handle carries the formula in and the result out, so the text and its size are read from
  // it after the call, when they may have changed. A refused formula is expected to come back with
  // its bytes as they went in.
  static Answer Normalise(int16_t table, const std::string& utf8) {
    const std::string mac = TbUtf8ToMacRomanApproximately(utf8);
    TbHandle h = NewMemHandle(int32_t(mac.size()));
    if (!mac.empty()) std::memcpy(*h, mac.data(), mac.size());
    EngineBlock block;
    block.table = table;
    block.handle = reinterpret_cast<intptr_t>(h);
    VEngine::GetCallBack()(kSelFormulaNormalize, &block);
    Answer a;
    a.passed = block.first == 1;
    std::string text = TbMacRomanToUtf8(std::string(*h, size_t(TbGetHandleSize(h))));
    // A non-breaking space is the two bytes C2 A0 in UTF-8. It becomes an underscore so that an
    // expected text shows where one stands: the spaces typed around & come back as 1000_&_ and not
    // as ordinary spaces.
    for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0")) text.replace(at, 2, "_");
    a.text = text;
    TbDisposeHandle(h);
    return a;
  }
};

TEST_F(FormulaNormalize, AFormulaThatPassesTakesItsNormalisedText) {
  const struct {
    int16_t table;
    const char* text;
    bool passes;
    const char* after;
  } cases[] = {
      // The fields of the formula's table are written with it, so that the text reads back to them in a
      // process of another default table.
      {kPeople, "age*2", true, "[People]Age*2"},
      {kPeople, "[cities]population +  1", true, "[Cities]Population+1"},
      {kPeople, "length(name)>3", true, "LENGTH([People]Name)>3"},
      {kCities, "population>1000 & cityname#\"x\"", true, "[Cities]Population>1000_&_[Cities]CityName#\"x\""},
      {kPeople, "(age", false, "(age"},
      {kPeople, "age)", false, "age)"},
      {kPeople, "[Nowhere]x+1", false, "[Nowhere]x+1"},
      {kPeople, "age+{", false, "age+{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Answer a = Normalise(c.table, c.text);
    EXPECT_EQ(a.passed, c.passes);
    EXPECT_EQ(a.text, c.after);
  }
}

TEST_F(FormulaNormalize, WithoutATokeniserNoFormulaPasses) {
  // Services with no functions stand in for the tokeniser during one call only. The hooks go back
  // before the expectations, so a failure here cannot leave later tests without them.
  InstallHook<TokeniserServices>(TokeniserServices{});
  Answer a = Normalise(kPeople, "age*2");
  InstallMethodsHooks();
  EXPECT_FALSE(a.passed);
  EXPECT_EQ(a.text, "age*2");
}

TEST_F(FormulaNormalize, TheToolboxChecksAndTokenisesAFormula) {
  VText text;
  // The first byte is the Pascal length, 11 for "age + 2 * 3". The literal is split after it
  // because the letter a is a hexadecimal digit and would otherwise be read as part of the escape.
  text.FromMacPString(reinterpret_cast<const unsigned char*>("\x0b" "age + 2 * 3"));
  TbHandle code = VEngine::CheckAndParseFormula(text, kPeople);
  ASSERT_NE(code, nullptr);
  unsigned char shown[256];
  text.ToPString(shown, 255, kCharSetMac);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(shown + 1), shown[0]), "[People]Age+2*3");
  std::vector<TokenRecord> records = Records(code);
  // The five records are the field, +, 2, * and 3. The spaces leave no record of their own.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].Kind(), 3);
  EXPECT_EQ(records[0].Word(2), kAge);
  TbDisposeHandle(code);
  VText bad;
  bad.FromMacPString(reinterpret_cast<const unsigned char*>("\x04" "(age"));
  EXPECT_EQ(VEngine::CheckAndParseFormula(bad, kPeople), nullptr);
}

TEST_F(FormulaNormalize, TheCallBackRunsAndEvaluatesTextsThroughTheTokeniser) {
  std::string evaluated;
  // Both calls run inside one process because the second reads the variable set by the first:
  // LENGTH("abc")*2 leaves 6 in vSet, and vSet+1 gives 7.
  RunInProcess([&](LanguageTask*) {
    const auto handle = [](const char* text) {
      TbHandle h = NewMemHandle(int32_t(std::strlen(text)));
      std::memcpy(*h, text, std::strlen(text));
      return h;
    };
    EngineBlock run;
    TbHandle statement = handle("vSet:=LENGTH(\"abc\")*2");
    run.handle = reinterpret_cast<intptr_t>(statement);
    VEngine::GetCallBack()(kSelExecuteText, &run);
    EXPECT_EQ(run.error, 0);
    TbDisposeHandle(statement);
    LangValue result;
    EngineBlock evaluate;
    TbHandle formula = handle("vSet+1");
    evaluate.handle = reinterpret_cast<intptr_t>(formula);
    // The block's first field carries the address of the value to fill, where Normalise reads a
    // verdict from it. The value is described before it is disposed of, since only the string
    // outlives the process.
    evaluate.first = reinterpret_cast<intptr_t>(&result);
    VEngine::GetCallBack()(kSelEvaluateText, &evaluate);
    EXPECT_EQ(evaluate.error, 0);
    evaluated = Describe(result);
    DisposeValue(result);
    TbDisposeHandle(formula);
  });
  EXPECT_EQ(evaluated, "7");
}
