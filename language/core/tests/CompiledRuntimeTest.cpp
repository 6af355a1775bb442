// CompiledRuntimeTest: the runtime table's routines that carry the language's rules of their own.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/CompiledRuntime.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

LangValue Text(const std::string& s) {
  LangValue v;
  v.tag = kLangText;
  v.text = LangTextPayload{int16_t(s.size()), s.empty() ? nullptr : NewMemHandle(int32_t(s.size()))};
  if (!s.empty()) std::memcpy(*v.text.handle, s.data(), s.size());
  return v;
}

std::string Characters(const LangValue& v) {
  return v.text.handle ? std::string(*v.text.handle, size_t(v.text.length)) : std::string();
}

TEST(CompiledRuntime, TwoLongTextsJoinToTheLongestText) {
  LangValue left = Text(std::string(20000, 'l')), right = Text(std::string(20000, 'r')), result;
  RtConcatTexts(&right, &left, &result);
  ASSERT_EQ(result.text.length, kMostTextLength);
  const std::string joined = Characters(result);
  EXPECT_EQ(joined.substr(0, 20000), std::string(20000, 'l'));
  EXPECT_EQ(joined.substr(20000), std::string(12767, 'r'));
  DisposeValue(left);
  DisposeValue(right);
  DisposeValue(result);
}

TEST(CompiledRuntime, AJoinIntoEitherOperandKeepsBothTexts) {
  LangValue t = Text("ab"), c = Text("c");
  RtConcatTexts(&c, &t, &t);
  EXPECT_EQ(Characters(t), "abc");
  RtConcatTexts(&t, &c, &t);
  EXPECT_EQ(Characters(t), "cabc");
  RtConcatTexts(&t, &t, &t);
  EXPECT_EQ(Characters(t), "cabccabc");
  DisposeValue(t);
  DisposeValue(c);
}

TEST(CompiledRuntime, RealsCompareWithinTheLevel) {
  struct Case {
    double a, b;
    int32_t compared, reversed;
  };
  const Case kCases[] = {{1.0, 1.0000005, 0, 0}, {1.00001, 1.0, 1, -1}, {1.0, 2.0, -1, 1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(RtCompareReals(c.a, c.b, 1e-06), c.compared) << c.a << " and " << c.b;
    EXPECT_EQ(RtCompareRealsReversed(c.a, c.b, 1e-06), c.reversed) << c.a << " and " << c.b;
  }
}

TEST(CompiledRuntime, NumbersDivideAndRoundAsTheLanguageDoes) {
  EXPECT_EQ(RtDivide(2, -7), -3);
  EXPECT_EQ(RtModulo(2, -7), -1);
  EXPECT_EQ(RtDivide(0, 5), 0);
  double left = 7.5, right = 2, result = 0;
  RtRealOperation(22, &left, &right, &result);
  EXPECT_EQ(result, 3);
  const struct {
    double x;
    int32_t rounded;
  } kRounds[] = {{2.5, 3}, {-2.5, -2}, {1.49, 1}};
  for (const auto& r : kRounds) {
    int32_t out = 0;
    RtConvertNumber(2, &r.x, &out);
    EXPECT_EQ(out, r.rounded) << r.x;
  }
}

}  // namespace
