// UniTextCompare: units up to U+00C0 weigh by a fixed table (a-z as A-Z, U+00C0 as 256, the others
// as their codes) or, strictly, by their codes; every other unequal pair is the collation's to order.
#include "toolbox/values/UniTextCompare.h"

#include <string>

#include "toolbox/values/VString.h"

namespace {

constexpr char16_t kWeightLimit = 0xC0;

int32_t Weight(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return unit - (u'a' - u'A');
  if (unit == kWeightLimit) return 256;
  return unit;
}

int16_t Order(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int16_t CompareLowUnits(char16_t a, char16_t b, bool strict) {
  return strict ? Order(a, b) : Order(Weight(a), Weight(b));
}

// A string's characters as zero-terminated UTF-16: in place on the stack up to 254 characters,
// else in a growable text.
class UniTextOf {
 public:
  explicit UniTextOf(const VString& s) {
    int32_t length = s.GetLength();
    char16_t* out = fShort;
    if (length > kShortLength) {
      fLong.resize(size_t(length) + 1);
      out = fLong.data();
    }
    int32_t written = s.ToUniChars(out, length);
    out[written] = 0;
    fText = out;
  }
  const char16_t* Text() const { return fText; }

 private:
  static constexpr int32_t kShortLength = 254;
  char16_t fShort[kShortLength + 1];
  std::u16string fLong;
  const char16_t* fText;
};

int32_t Length(const char16_t* text) {
  int32_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

int16_t CompareUniCharsBy(UniCharCollation collation, char16_t a, char16_t b, bool strict) {
  if (a <= kWeightLimit && b <= kWeightLimit) return CompareLowUnits(a, b, strict);
  if (a == b) return 0;
  return collation(a, b, strict);
}

int16_t CompareUniTextBy(UniCharCollation collation, const char16_t* a, const char16_t* b, bool strict,
                         char16_t wildcard) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  int32_t bLength = Length(b);
  if (wildcard != 0 && bLength > 0 && b[bLength - 1] == wildcard && Length(a) >= bLength - 1) {
    for (int32_t i = 0; i < bLength - 1; ++i) {
      if (int16_t order = CompareUniCharsBy(collation, a[i], b[i], strict)) return order;
    }
    return 0;
  }
  for (int32_t i = 0;; ++i) {
    char16_t ua = a[i];
    char16_t ub = b[i];
    if (ua <= kWeightLimit && ub <= kWeightLimit) {
      if (int16_t order = CompareLowUnits(ua, ub, strict)) return order;
      if (ua == 0) return 0;
      continue;
    }
    if (ua == 0) return ub == 0 ? 0 : -1;
    if (ub == 0) return 1;
    if (int16_t order = CompareUniCharsBy(collation, ua, ub, strict)) return order;
  }
}

int16_t CompareStringsBy(UniCharCollation collation, const VString& a, const VString& b, bool strict,
                         char16_t wildcard) {
  bool aNull = a.IsNull();
  bool bNull = b.IsNull();
  if (aNull || bNull) return aNull && bNull ? 0 : (aNull ? -1 : 1);
  UniTextOf aText(a);
  UniTextOf bText(b);
  return CompareUniTextBy(collation, aText.Text(), bText.Text(), strict, wildcard);
}
