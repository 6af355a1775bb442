/*
 * Fixes the behaviour a value type inherits when it overrides nothing but the pure virtual
 * methods, using a probe that counts the calls reaching it. Getters answer zero or empty, setters
 * are ignored, and the copying operations are forwarded to the other value. The mapping between
 * element and array kinds and the permanently null VEmpty are checked as well.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbDebug.h"
#include "toolbox/values/VEmpty.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"

namespace {

// The smallest concrete value: it keeps every default of the interface and counts its calls.
class Probe : public VValueSingle {
 public:
  int touches = 0;
  int32_t lastTouch = 0;
  int clears = 0;
  int fromValues = 0;
  // Starts at a number no test passes, so that the -1 arriving from CopyToValue is known to have
  // been delivered.
  int32_t fromValueElement = 99;

  // Makes a fresh probe, with zero counters and no null flag, without going through the copy
  // constructor and its debug message. The caller owns the result.
  VValue* Clone() const override { return new Probe; }
  bool IsConvertible() const override { return false; }
  int32_t GetValueKind() const override { return kValueEmpty; }
  int32_t CompareTo(const VValue&, int32_t, int32_t) const override { return kCompareImpossible; }
  void Touch(int32_t flag) override {
    ++touches;
    lastTouch = flag;
  }
  void Clear() override { ++clears; }
  void FromValue(const VValue&, int32_t element) override {
    ++fromValues;
    fromValueElement = element;
  }
};

// Kinds 1 to 10 map to 100 to 109 and back, for example 3 to 102; everything else gives 0. The
// loop runs past both ends of both ranges to catch a limit that is off by one.
TEST(ValueKinds, ArrayKindsMapBothWays) {
  for (int32_t kind = -2; kind <= 115; ++kind) {
    int32_t expectedArray = kind >= 1 && kind <= 10 ? kind + 99 : 0;
    int32_t expectedElement = kind >= 100 && kind <= 109 ? kind - 99 : 0;
    EXPECT_EQ(ArrayKindOfKind(kind), expectedArray) << kind;
    EXPECT_EQ(ElementKindOfArrayKind(kind), expectedElement) << kind;
  }
}

TEST(VValue, DefaultsAnswerZeroAndIgnoreSetters) {
  Probe p;
  EXPECT_FALSE(p.IsArray());
  EXPECT_FALSE(p.IsNumeric());
  EXPECT_FALSE(p.QueryState());
  EXPECT_FALSE(p.GetBoolean());
  EXPECT_EQ(p.GetWord(), 0);
  EXPECT_EQ(p.GetLong(), 0);
  EXPECT_EQ(p.GetLong8(), 0);
  EXPECT_EQ(p.GetHour(), 0);
  EXPECT_EQ(p.GetReal(), 0.0);
  DateRec d{5, 6, 2007};
  // The record is filled with a real date first, so an empty one afterwards proves that GetDate
  // wrote to it.
  p.GetDate(&d);
  EXPECT_TRUE(IsEmptyDate(d));
  EXPECT_EQ(p.GetRawSize(), 0);
  char buffer[4];
  // A raw size of 0 means that writing and reading leave the position where it was.
  EXPECT_EQ(p.WriteRaw(buffer), buffer);
  EXPECT_EQ(p.ReadRaw(buffer), buffer);

  p.FromLong(5);
  p.FromReal(2.5);
  p.FromDate(&d);
  EXPECT_FALSE(p.IsNull());
  EXPECT_EQ(p.touches, 0) << "ignored setters change nothing";
}

TEST(VValue, SetNullStoresTheFlagThenTouches) {
  Probe p;
  p.SetNull(true);
  EXPECT_TRUE(p.IsNull());
  EXPECT_TRUE(p.IsNull(3)) << "single values ignore the element";
  EXPECT_EQ(p.touches, 1);
  EXPECT_EQ(p.lastTouch, 1);
  // Touch is called for each SetNull, not for each change, so code in an override must tolerate
  // repeated calls.
  p.SetNull(true);
  EXPECT_EQ(p.touches, 2) << "touched even when the flag did not change";
}

TEST(VValue, CopyingOperationsReachTheOtherValue) {
  Probe a, b;
  a.CopyToValue(b, 4);
  EXPECT_EQ(b.fromValues, 1);
  // The element 4 given to CopyToValue is not passed on; the target receives -1.
  EXPECT_EQ(b.fromValueElement, -1);
  a.GetValue(b);
  // GetValue clears the target instead of calling its FromValue, whose count stays at one from the
  // copy above.
  EXPECT_EQ(b.clears, 1);

  VStr<15> text;
  text.FromUniCString(u"something");
  a.GetString(text);
  EXPECT_EQ(text.GetLength(), 0) << "the default text form is empty";
}

// Copying a base value is allowed but reported: the debug message count rises by exactly one, and
// the null flag still comes across.
TEST(VValue, CopyConstructionPassesTheWarningOnce) {
  Probe a;
  a.SetNull(true);
  int32_t before = TbDebugStrCount();
  Probe b(a);
  EXPECT_EQ(TbDebugStrCount(), before + 1);
  EXPECT_TRUE(b.IsNull()) << "the null flag is copied";
}

TEST(VEmpty, StaysNullAndComparesWithNothing) {
  VEmpty e;
  EXPECT_EQ(e.GetValueKind(), kValueEmpty);
  EXPECT_TRUE(e.IsNull());
  // Clearing the flag has no effect, so an empty value cannot become a non-null one.
  e.SetNull(false);
  EXPECT_TRUE(e.IsNull());
  EXPECT_FALSE(e.IsConvertible());
  VStr<8> s;
  s.FromUniCString(u"x");
  EXPECT_EQ(e.CompareTo(s), kCompareImpossible);
  // Even compared with itself it gives no order.
  EXPECT_EQ(e.CompareTo(e), kCompareImpossible);
  e.FromLong(7);
  EXPECT_EQ(e.GetLong(), 0);
  VValue* clone = e.Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetValueKind(), kValueEmpty);
  EXPECT_TRUE(clone->IsNull());
  delete clone;
}

}  // namespace
