// CompiledRuntimeTest: the runtime table's routines that carry the language's rules of their own.
#include <gtest/gtest.h>

#include <cstring>

#include "language/core/CompiledRuntime.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbDebug.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Builds a text value that owns a new memory handle, or holds a null handle when `s` is empty. The
// length is stored as `int16_t`, so `s` must stay within 32767 characters. The caller must pass
// the value to `DisposeValue`.
LangValue Text(const std::string& s) {
  LangValue v;
  v.tag = kLangText;
  v.text = LangTextPayload{int16_t(s.size()), s.empty() ? nullptr : NewMemHandle(int32_t(s.size()))};
  if (!s.empty()) std::memcpy(*v.text.handle, s.data(), s.size());
  return v;
}

// An empty text has a null handle, so the handle is tested before it is dereferenced. The length
// comes from the value, since the characters carry no terminator.
std::string Characters(const LangValue& v) {
  return v.text.handle ? std::string(*v.text.handle, size_t(v.text.length)) : std::string();
}

TEST(CompiledRuntime, TwoLongTextsJoinToTheLongestText) {
  LangValue left = Text(std::string(20000, 'l')), right = Text(std::string(20000, 'r')), result;
  // Operands are passed right first, then left, then the result; the expected text below still
  // begins with the left one.
  RtConcatTexts(&right, &left, &result);
  ASSERT_EQ(result.text.length, kMostTextLength);
  const std::string joined = Characters(result);
  EXPECT_EQ(joined.substr(0, 20000), std::string(20000, 'l'));
  // The left text survives whole and the right one is cut: 32767 - 20000 leaves room for 12767 of
  // its characters.
  EXPECT_EQ(joined.substr(20000), std::string(12767, 'r'));
  DisposeValue(left);
  DisposeValue(right);
  DisposeValue(result);
}

TEST(CompiledRuntime, AJoinIntoEitherOperandKeepsBothTexts) {
  LangValue t = Text("ab"), c = Text("c");
  // The result may be the same variable as an operand, so the join must have read both texts
  // before the old handle is released. Here the left operand is overwritten ("ab" + "c"), next the
  // right one ("c" + "abc"), and last one variable plays all three parts.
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
  // With a level of 1e-06, 1.0 and 1.0000005 differ by 5e-07 and count as equal, while 1.00001 is
  // 1e-05 away and compares greater. The reversed routine gives the same answer with its sign
  // flipped.
  const Case kCases[] = {{1.0, 1.0000005, 0, 0}, {1.00001, 1.0, 1, -1}, {1.0, 2.0, -1, 1}};
  for (const Case& c : kCases) {
    EXPECT_EQ(RtCompareReals(c.a, c.b, 1e-06), c.compared) << c.a << " and " << c.b;
    EXPECT_EQ(RtCompareRealsReversed(c.a, c.b, 1e-06), c.reversed) << c.a << " and " << c.b;
  }
}

TEST(CompiledRuntime, NumbersDivideAndRoundAsTheLanguageDoes) {
  // The divisor comes first, so this is -7 divided by 2. The quotient is cut toward zero to -3,
  // and the remainder keeps the dividend's sign: -7 - (-3 * 2) = -1.
  EXPECT_EQ(RtDivide(2, -7), -3);
  EXPECT_EQ(RtModulo(2, -7), -1);
  // Dividing by zero yields 0 rather than trapping.
  EXPECT_EQ(RtDivide(0, 5), 0);
  double left = 7.5, right = 2, result = 0;
  RtRealOperation(22, &left, &right, &result);
  EXPECT_EQ(result, 3);
  const struct {
    double x;
    // Halves round upward, not away from zero: 2.5 gives 3 but -2.5 gives -2, as floor(x + 0.5)
    // would.
    int32_t rounded;
  } kRounds[] = {{2.5, 3}, {-2.5, -2}, {1.49, 1}};
  for (const auto& r : kRounds) {
    int32_t out = 0;
    RtConvertNumber(2, &r.x, &out);
    EXPECT_EQ(out, r.rounded) << r.x;
  }
}


// Builds a string stored inside the value, with its length in byte 0 and its characters from byte
// 1. It owns no handle, so the tests don't dispose it. `s` is not checked against `capacity`;
// callers must pass text that fits.
LangValue Fixed(const std::string& s, int16_t capacity) {
  LangValue v;
  v.tag = kLangFixedString;
  v.fixed.capacity = capacity;
  v.fixed.string[0] = uint8_t(s.size());
  std::memcpy(v.fixed.string + 1, s.data(), s.size());
  return v;
}
std::string FixedText(const LangValue& v) { return std::string(reinterpret_cast<const char*>(v.fixed.string + 1), v.fixed.string[0]); }

// The routines as the running compiled call sees them: its range-checking setting, its stop flag.
class CompiledTable : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    PendingRuntimeError() = 0;
    CurrentCompiledContext() = &fEnv;
  }
  void TearDown() override {
    // The context pointer must be dropped here, because `fEnv` is destroyed together with the
    // fixture.
    CurrentCompiledContext() = nullptr;
    PendingRuntimeError() = 0;
  }
  void Checking(bool on) { fEnv.rangeChecking = on ? 1 : 0; }
  CompiledContext fEnv{CompiledServiceTable(), 1e-06, kCompiledLoopBudget, 0, 0, 0, 0};
};

TEST_F(CompiledTable, EveryRoutineSitsAtItsSlot) {
  void* const* table = CompiledServiceTable();
  // Pins routines to their index in the table; inserting or reordering an entry before one of
  // these slots makes the test fail.
  const struct {
    int32_t slot;
    void* routine;
  } kSlots[] = {{0, reinterpret_cast<void*>(&RtCallCommand)},    {2, reinterpret_cast<void*>(&RtPointersDiffer)},
                {4, reinterpret_cast<void*>(&RtCopyText)},       {7, reinterpret_cast<void*>(&RtConcatTexts)},
                {14, reinterpret_cast<void*>(&RtConcatFixedsToFixed)}, {16, reinterpret_cast<void*>(&RtCharOfText)},
                {27, reinterpret_cast<void*>(&RtCompareDates)},  {31, reinterpret_cast<void*>(&RtAbort)},
                {36, reinterpret_cast<void*>(&RtClearVariable)}, {37, reinterpret_cast<void*>(&RtCheckIndex)},
                {43, reinterpret_cast<void*>(&RtDisposeHandle)}, {46, reinterpret_cast<void*>(&RtCallCommandAbortAny)}};
  for (const auto& s : kSlots) EXPECT_EQ(table[s.slot], s.routine) << "slot " << s.slot;
}

TEST_F(CompiledTable, AJoinIntoAFixedStringIsCutAndWarnedOnlyWithRangeChecking) {
  for (bool checking : {true, false}) {
    Checking(checking);
    // Five and eight characters make 13, so a capacity of 10 keeps "abcde" and the first five of
    // "fghijklm". The outcome is the same with checking on or off.
    LangValue right = Text("fghijklm"), left = Text("abcde"), result = Fixed("", 10);
    RtConcatTextsToFixed(&right, &left, &result);
    EXPECT_EQ(FixedText(result), "abcdefghij");
    EXPECT_EQ(PendingRuntimeError(), 0) << "a warning leaves no pending error";
    EXPECT_EQ(fEnv.stop, 0);
    DisposeValue(right);
    DisposeValue(left);
  }
  LangValue a = Fixed("ab", 5), b = Fixed("cd", 5), text;
  RtConcatFixeds(&b, &a, &text);
  EXPECT_EQ(Characters(text), "abcd");
  // The result is also the right operand here, so "ab" must be put before the old "abcd" without
  // losing it.
  RtConcatFixedText(&text, &a, &text);
  EXPECT_EQ(Characters(text), "ababcd");
  DisposeValue(text);
}

TEST_F(CompiledTable, CharactersOfStringsByPosition) {
  Checking(true);
  const LangValue three = Fixed("xyz", 10);
  LangValue one = Fixed("", 1);
  RtCharOfFixed(0, &three, &one);
  ASSERT_EQ(one.fixed.string[0], 1);
  EXPECT_EQ(one.fixed.string[1], 3) << "character 0 of a fixed string is its length";
  RtCharOfFixed(2, &three, &one);
  EXPECT_EQ(FixedText(one), "y");
  LangValue text = Text("abc");
  RtCharOfText(0, &text, &one);
  EXPECT_EQ(FixedText(one), "") << "character 0 of a text is out of range";
  RtCharOfText(3, &text, &one);
  EXPECT_EQ(FixedText(one), "c");
  LangValue target = Fixed("hello", 10), source = Fixed("J", 1);
  RtSetChar(1, &source, &target);
  EXPECT_EQ(FixedText(target), "Jello");
  LangValue two = Fixed("\x02", 1);
  // Byte 0 is the length, so writing the character with code 2 shortens "Jello" to its first two
  // characters.
  RtSetChar(0, &two, &target);
  EXPECT_EQ(FixedText(target), "Je") << "setting character 0 overwrites the length";
  RtSetChar(2, &source, &text);
  EXPECT_EQ(Characters(text), "aJc");
  // Position 9 lies past the three characters: the text stays unchanged and, even with range
  // checking on, the method is not stopped.
  RtSetChar(9, &source, &text);
  EXPECT_EQ(Characters(text), "aJc");
  EXPECT_EQ(fEnv.stop, 0);
  DisposeValue(text);
}

TEST_F(CompiledTable, IndexAndCountChecksStopTheMethodWithTheirErrors) {
  EXPECT_EQ(RtCheckIndex(3, 5, kLangLongArray), 3);
  // A count of 0 stands for the whole bound, so 0 of 7 returns 7, whereas 4 is returned as it is.
  EXPECT_EQ(RtCheckCount(0, 7), 7u);
  EXPECT_EQ(RtCheckCount(4, 7), 4u);
  EXPECT_EQ(fEnv.stop, 0);
  const struct {
    int32_t index, bound;
    uint8_t kind;
  } kOutside[] = {{-1, 5, kLangLongArray}, {6, 5, kLangLongArray}, {0, 5, kLangUndefined}};
  for (const auto& c : kOutside) {
    // Stop flag and pending error are reset before every case, so a failure can't be hidden by
    // what the previous case left behind.
    fEnv.stop = 0;
    PendingRuntimeError() = 0;
    RtCheckIndex(c.index, c.bound, c.kind);
    EXPECT_EQ(fEnv.stop, 1) << c.index;
    EXPECT_EQ(PendingRuntimeError(), -(20000 + kCompiledErrorIndex));
  }
  fEnv.stop = 0;
  PendingRuntimeError() = 0;
  RtCheckCount(8, 7);
  EXPECT_EQ(PendingRuntimeError(), -(20000 + kCompiledErrorCount));
  EXPECT_EQ(fEnv.stop, 1);
}

TEST_F(CompiledTable, DatesCompareByYearMonthAndDay) {
  auto date = [](int16_t d, int16_t m, int16_t y) {
    LangValue v;
    v.tag = kLangDate;
    // The payload is ordered day, month, year, the reverse of the order of significance. 31
    // December 2019 must therefore sort before 1 January 2020 although its day and month are
    // larger.
    v.date = LangDatePayload{d, m, y};
    return v;
  };
  const struct {
    LangValue a, b;
    int16_t order;
  } kCases[] = {{date(1, 2, 2020), date(1, 2, 2020), 0},
                {date(31, 12, 2019), date(1, 1, 2020), -1},
                {date(2, 3, 2020), date(1, 3, 2020), 1},
                {date(1, 4, 2020), date(30, 3, 2020), 1}};
  for (const auto& c : kCases) {
    // Starts at a value that is no valid order, so a routine that writes nothing fails the test.
    int16_t result = 9;
    RtCompareDates(&result, &c.a, &c.b);
    EXPECT_EQ(result, c.order);
  }
}

TEST_F(CompiledTable, ClearingGivesEachKindItsEmptyValue) {
  LangValue text = Text("abc");
  // Clearing leaves a null handle, which is why this text needs no `DisposeValue` afterwards.
  RtClearVariable(&text);
  EXPECT_EQ(text.tag, kLangText);
  EXPECT_EQ(text.text.length, 0);
  EXPECT_EQ(TbHandle(text.text.handle), nullptr);
  LangValue real;
  real.tag = kLangReal;
  real.real = 4.5;
  RtClearVariable(&real);
  EXPECT_EQ(double(real.real), 0);
  LangValue undefined;
  RtClearVariable(&undefined);
  EXPECT_EQ(undefined.tag, kLangUndefined) << "an undefined variable is left alone";
  LangValue fixed = Fixed("abc", 8);
  RtClearVariable(&fixed);
  EXPECT_EQ(FixedText(fixed), "");
  // Clearing empties the characters but keeps the declared capacity.
  EXPECT_EQ(fixed.fixed.capacity, 8);
}

TEST_F(CompiledTable, BlockValuesAreCopiedAndMoved) {
  LangValue source;
  source.tag = kLangBlob;
  source.sized = LangSizedPayload{4, NewMemHandle(4)};
  std::memcpy(*source.sized.handle, "wxyz", 4);
  LangValue target;
  target.tag = kLangBlob;
  target.sized = LangSizedPayload{0, nullptr};
  RtCopyBlockValue(&source, &target);
  ASSERT_EQ(int32_t(target.sized.size), 4);
  EXPECT_EQ(std::string(*target.sized.handle, 4), "wxyz");
  // A copy has to own a handle of its own, or disposing one value would leave the other dangling.
  EXPECT_NE(TbHandle(target.sized.handle), TbHandle(source.sized.handle));
  LangValue holder;
  holder.tag = kLangCompound;
  holder.compound = nullptr;
  // A move hands the block over and leaves null in `target`, so from here `holder` is its owner
  // and `target` is not disposed.
  RtMoveBlockHandle(&target, &holder);
  EXPECT_EQ(TbHandle(target.sized.handle), nullptr);
  ASSERT_NE(TbHandle(holder.compound), nullptr);
  LangValue back;
  back.tag = kLangPicture;
  back.sized = LangSizedPayload{0, nullptr};
  RtHandleToBlockValue(&holder, &back);
  EXPECT_EQ(int32_t(back.sized.size), 4);
  // `holder` and `back` are released separately, which requires the two to hold different handles.
  // A null handle is accepted and ignored.
  RtDisposeHandle(holder.compound);
  RtDisposeHandle(nullptr);
  DisposeValue(source);
  DisposeValue(back);
}

TEST_F(CompiledTable, AnAbortRequestStopsAtTheNextCommandCall) {
  RequestCompiledAbort(-1);  // no such process: nothing
  fEnv.abortRequest = 2;
  CompiledCallBlock block{{0, 0}, nullptr, {nullptr}};
  RtCallCommand(&block, -1, 0);
  EXPECT_EQ(fEnv.stop, 0) << "slot 0 stops only on a request of exactly 1";
  // Set again so that the second call doesn't depend on what the first one did to the request.
  // This routine honours the value 2, clears the request, raises the stop flag and records the
  // abort error.
  fEnv.abortRequest = 2;
  RtCallCommandAbortAny(&block, -1, 0);
  EXPECT_EQ(fEnv.stop, 1);
  EXPECT_EQ(fEnv.abortRequest, 0);
  EXPECT_EQ(PendingRuntimeError(), kErrorAbortedByCommand);
}

TEST_F(CompiledTable, ADebugBreakIsLoggedNotTrapped) {
  const int32_t before = TbDebugStrCount();
  RtDebugBreak(nullptr);
  EXPECT_EQ(TbLastDebugStr(), "debugger break");
  // The message is length-prefixed: the byte 4 is followed by "stop". With a null message, the
  // call above logs a default text instead.
  RtDebugBreak(reinterpret_cast<const unsigned char*>("\x04stop"));
  EXPECT_EQ(TbDebugStrCount(), before + 2);
  EXPECT_EQ(TbLastDebugStr(), "stop");
}

}  // namespace
