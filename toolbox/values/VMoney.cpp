/*
 * Converts between whole units and a single big-integer count of ten-thousandths, then leaves
 * text, copying and comparison to that integer. Input in units passes through StoreUnits to be
 * scaled, while FromLong8 and FromString take counts that are already scaled and store them
 * directly.
 */
#include "toolbox/values/VMoney.h"

namespace {
constexpr int32_t kTenThousandths = 10000;
constexpr int32_t kRawSize = 12;
}  // namespace

VMoney::VMoney() = default;

VMoney::VMoney(const VBigLongInMem& units) { StoreUnits(units); }

VMoney::VMoney(const VMoney& other) : VValueSingle(other), fAmount(other.fAmount) {}

void VMoney::StoreUnits(const VBigLongInMem& units) {
  VLong12 amount(units);
  // The product is formed in twelve bytes, after widening: 300000 units give 3000000000, which a
  // 32-bit multiply could not hold.
  amount.MultiplyInPlace(VLong12(kTenThousandths));
  fAmount = amount;
}

VValue* VMoney::Clone() const { return new VMoney(*this); }

bool VMoney::IsConvertible() const { return true; }

bool VMoney::IsNumeric() const { return true; }

int32_t VMoney::GetValueKind() const { return kValueMoney; }

void VMoney::GetString(VString& destination, const VString* format, int32_t element) const {
  fAmount.GetString(destination, format, element);
}

void VMoney::CopyToValue(VValue& destination, int32_t element) const { fAmount.CopyToValue(destination, element); }

void VMoney::FromLong(int32_t units, int32_t) {
  VLong12 value(units);
  StoreUnits(value);
}

void VMoney::FromReal(double units, int32_t) {
  VLong12 value;
  // The fraction goes before the scaling, so 2.75 is stored as 20000.
  value.FromReal(units);
  StoreUnits(value);
}

void VMoney::FromLong8(int64_t tenThousandths, int32_t element) { fAmount.FromLong8(tenThousandths, element); }

void VMoney::FromString(const VString& tenThousandths, int32_t element) {
  fAmount.FromString(tenThousandths, element);
}

int32_t VMoney::CompareTo(const VValue& other, int32_t options, int32_t element) const {
  return fAmount.CompareTo(other, options, element);
}

int32_t VMoney::GetRawSize() const { return kRawSize; }
