/*
 * Does big integer arithmetic by sign-extending the operands to a 16-byte Wide, computing there
 * modulo 2^128 and storing back the lowest fWidth bytes. Doubles and decimal text are turned into
 * a Wide first and stored the same way. The null flag lives apart from the bytes: arithmetic and
 * ordering read the bytes without looking at it, so a caller that cares about null has to test
 * IsNull first. The owning classes hand their inline storage to the base, so their copy operations
 * copy contents and leave fBytes pointing into their own object.
 */
#include "toolbox/values/VBigLong.h"

#include <cmath>
#include <cstring>

#include "toolbox/values/VStrInMem.h"

namespace {
using Wide = VBigLongInMem::Wide;
constexpr int32_t kWideBits = 8 * VBigLongInMem::kMaxWidth;

bool WideNegative(const Wide& w) { return (w.b[VBigLongInMem::kMaxWidth - 1] & 0x80) != 0; }

// Sign-extends: -2 becomes FE followed by fifteen FF bytes.
Wide WideOf(int64_t value) {
  Wide w;
  uint64_t v = uint64_t(value);
  for (int i = 0; i < VBigLongInMem::kMaxWidth; ++i) {
    // Testing i before shifting matters, because a shift of a 64-bit value by 64 or more is
    // undefined.
    w.b[i] = i < 8 ? uint8_t(v >> (8 * i)) : (value < 0 ? 0xFF : 0);
  }
  return w;
}

// Leaves the upper eight bytes 0, so 2^63 stays positive here where WideOf would take the same
// bits as negative.
Wide WideUnsigned(uint64_t value) {
  Wide w{};
  for (int i = 0; i < 8; ++i) w.b[i] = uint8_t(value >> (8 * i));
  return w;
}

// The carry out of the top byte is dropped, which gives the wrap modulo 2^128 and lets one
// addition serve signed and unsigned operands.
Wide WideAdd(const Wide& a, const Wide& b) {
  Wide r;
  unsigned carry = 0;
  for (int i = 0; i < VBigLongInMem::kMaxWidth; ++i) {
    unsigned sum = unsigned(a.b[i]) + b.b[i] + carry;
    r.b[i] = uint8_t(sum);
    carry = sum >> 8;
  }
  return r;
}

// Inverts the bits and adds 1. The most negative value, -2^127, comes back unchanged, but read as
// unsigned its bytes are the correct magnitude 2^127; division, comparison and GetString depend on
// that reading.
Wide WideNegate(const Wide& a) {
  Wide inverted;
  for (int i = 0; i < VBigLongInMem::kMaxWidth; ++i) inverted.b[i] = uint8_t(~a.b[i]);
  return WideAdd(inverted, WideOf(1));
}

Wide WideSubtract(const Wide& a, const Wide& b) { return WideAdd(a, WideNegate(b)); }

Wide WideMultiply(const Wide& a, const Wide& b) {
  uint32_t acc[VBigLongInMem::kMaxWidth] = {};
  for (int i = 0; i < VBigLongInMem::kMaxWidth; ++i) {
    uint32_t carry = 0;
    // Partial products above byte 15 are left out. Modulo 2^128 they do not count, so negative
    // operands need no separate sign handling.
    for (int j = 0; i + j < VBigLongInMem::kMaxWidth; ++j) {
      // At most 255 + 255 * 255 + 255 = 65535, so t cannot overflow and the carry stays within a
      // byte.
      uint32_t t = acc[i + j] + uint32_t(a.b[i]) * b.b[j] + carry;
      acc[i + j] = t & 0xFF;
      carry = t >> 8;
    }
  }
  Wide r;
  for (int i = 0; i < VBigLongInMem::kMaxWidth; ++i) r.b[i] = uint8_t(acc[i]);
  return r;
}

bool Bit(const Wide& w, int n) { return (w.b[n / 8] >> (n % 8)) & 1; }

Wide WideShiftLeft(const Wide& a, int32_t bits) {
  Wide r{};
  // A negative count gives 0 just as one of 128 or more does; there is no shift to the right.
  if (bits < 0 || bits >= kWideBits) return r;
  for (int n = kWideBits - 1; n >= bits; --n) {
    if (Bit(a, n - bits)) r.b[n / 8] |= uint8_t(1 << (n % 8));
  }
  return r;
}

// Unsigned comparison from the most significant byte.
int CompareUnsigned(const Wide& a, const Wide& b) {
  for (int i = VBigLongInMem::kMaxWidth - 1; i >= 0; --i) {
    if (a.b[i] != b.b[i]) return a.b[i] > b.b[i] ? 1 : -1;
  }
  return 0;
}

int CompareSigned(const Wide& a, const Wide& b) {
  bool na = WideNegative(a);
  bool nb = WideNegative(b);
  if (na != nb) return na ? -1 : 1;
  // Both are negative, so the larger magnitude is the smaller number and the operands are swapped:
  // for -5 and -3 this compares 3 with 5 and answers -1.
  if (na) return CompareUnsigned(WideNegate(b), WideNegate(a));
  return CompareUnsigned(a, b);
}

// Restoring binary long division of the magnitudes; the quotient is negated when exactly one
// operand was negative. A divisor of 0 yields all quotient bits 1.
Wide WideDivide(const Wide& dividend, const Wide& divisor) {
  bool nd = WideNegative(dividend);
  bool nv = WideNegative(divisor);
  // Working on magnitudes makes the quotient round toward zero: 7 / -2 divides 7 by 2 to get 3,
  // then negates it to -3.
  Wide a = nd ? WideNegate(dividend) : dividend;
  Wide d = nv ? WideNegate(divisor) : divisor;
  Wide remainder{};
  Wide quotient{};
  // Brings down one dividend bit per step, highest first. With a divisor other than 0 the
  // remainder stays below it, at most 2^127, before each shift, so doubling it cannot lose a bit.
  for (int n = kWideBits - 1; n >= 0; --n) {
    remainder = WideShiftLeft(remainder, 1);
    if (Bit(a, n)) remainder.b[0] |= 1;
    if (CompareUnsigned(remainder, d) >= 0) {
      remainder = WideSubtract(remainder, d);
      quotient.b[n / 8] |= uint8_t(1 << (n % 8));
    }
  }
  return nd != nv ? WideNegate(quotient) : quotient;
}

// Divides the magnitude by 10 in place; answers the remainder.
int DivideByTen(uint8_t* bytes, int32_t width) {
  unsigned remainder = 0;
  for (int i = width - 1; i >= 0; --i) {
    // The remainder is at most 9, so current is at most 9 * 256 + 255 = 2559 and its tenth, 255,
    // still fits the byte.
    unsigned current = (remainder << 8) | bytes[i];
    bytes[i] = uint8_t(current / 10);
    remainder = current % 10;
  }
  return int(remainder);
}

bool IsZero(const uint8_t* bytes, int32_t width) {
  for (int i = 0; i < width; ++i) {
    if (bytes[i]) return false;
  }
  return true;
}

// Keeps the width in 1 to 16, so fBytes[fWidth - 1] is a valid sign byte and no copy exceeds a
// Wide: 0 becomes 1 and 20 becomes 16.
int32_t ClampWidth(int32_t width) {
  return width < 1 ? 1 : (width > VBigLongInMem::kMaxWidth ? VBigLongInMem::kMaxWidth : width);
}
}  // namespace

VBigLongInMem::VBigLongInMem(uint8_t* bytes, int32_t width) : fWidth(ClampWidth(width)), fBytes(bytes) {}

Wide VBigLongInMem::Widened() const {
  Wide w;
  uint8_t sign = IsNegative() ? 0xFF : 0;
  for (int i = 0; i < kMaxWidth; ++i) w.b[i] = i < fWidth ? fBytes[i] : sign;
  return w;
}

// Cuts without a range check: 200 stored at width 1 leaves the byte C8, which reads back as -56.
void VBigLongInMem::StoreWide(const Wide& value) { std::memcpy(fBytes, value.b, size_t(fWidth)); }

bool VBigLongInMem::IsNegative() const { return (fBytes[fWidth - 1] & 0x80) != 0; }

VValue* VBigLongInMem::Clone() const { return new VBigLong(*this); }

bool VBigLongInMem::IsConvertible() const { return true; }

bool VBigLongInMem::IsNumeric() const { return true; }

int32_t VBigLongInMem::GetValueKind() const { return kValueBigInteger; }

bool VBigLongInMem::GetBoolean(int32_t) const { return GetLong() != 0; }

int16_t VBigLongInMem::GetWord(int32_t) const { return int16_t(uint16_t(uint64_t(GetLong8()))); }

int32_t VBigLongInMem::GetLong(int32_t) const { return int32_t(uint32_t(uint64_t(GetLong8()))); }

// Builds the number from byte 7 downward. Widened has already filled the bytes above a narrow
// width with the sign, so the upper bytes are valid for widths under 8.
int64_t VBigLongInMem::GetLong8(int32_t) const {
  Wide w = Widened();
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | w.b[i];
  return int64_t(v);
}

int32_t VBigLongInMem::GetHour(int32_t element) const { return GetLong(element); }

double VBigLongInMem::GetReal(int32_t) const {
  // 63 characters are enough: the longest text is a minus sign and the 39 digits of 2^127.
  VStr<63> text;
  GetString(text);
  return text.GetReal();
}

void VBigLongInMem::GetString(VString& destination, const VString* format, int32_t) const {
  char digits[kMaxWidth * 3 + 2];
  int n = 0;
  Wide magnitude = IsNegative() ? WideNegate(Widened()) : Widened();
  uint8_t bytes[kMaxWidth];
  std::memcpy(bytes, magnitude.b, sizeof bytes);
  // The digits come out lowest first and are reversed below. Testing after the first division
  // makes a value of 0 print as "0" instead of an empty text.
  do {
    digits[n++] = char('0' + DivideByTen(bytes, kMaxWidth));
  } while (!IsZero(bytes, kMaxWidth));
  char text[sizeof digits + 1];
  int length = 0;
  if (IsNegative()) text[length++] = '-';
  while (n > 0) text[length++] = digits[--n];
  text[length] = 0;
  destination.FromCString(text, kCharSetAnsi);
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

void VBigLongInMem::CopyToValue(VValue& destination, int32_t) const {
  // The cast relies on the kind alone, so a class that reports kValueBigInteger must derive from
  // VBigLongInMem.
  if (destination.GetValueKind() == kValueBigInteger) {
    static_cast<VBigLongInMem&>(destination).CopyBytesFrom(*this);
  } else {
    destination.FromLong8(GetLong8());
  }
}

void VBigLongInMem::FromBoolean(bool value, int32_t) { StoreWide(WideOf(value ? 1 : 0)); }

void VBigLongInMem::FromWord(int16_t value, int32_t) { StoreWide(WideOf(value)); }

void VBigLongInMem::FromLong(int32_t value, int32_t) { StoreWide(WideOf(value)); }

void VBigLongInMem::FromLong8(int64_t value, int32_t) { StoreWide(WideOf(value)); }

// The integral part of the double is its 53-bit mantissa shifted by the exponent; a text form
// would lose the point and make 12.5 read as 125.
void VBigLongInMem::FromReal(double value, int32_t) {
  double whole = std::trunc(value);
  // Catches NaN and both infinities, for which the mantissa conversion below would be undefined.
  if (!std::isfinite(whole)) {
    StoreWide(WideOf(0));
    return;
  }
  int exponent = 0;
  double fraction = std::frexp(std::fabs(whole), &exponent);
  // Scaling the fraction by 2^53 makes it a whole number without rounding. For 12.5, whole is 12,
  // the fraction 0.75 and the exponent 4; the shift is -49, and 0.75 * 2^53 shifted right by 49
  // gives 12.
  uint64_t mantissa = uint64_t(std::ldexp(fraction, 53));
  int shift = exponent - 53;
  Wide w = shift >= 0 ? WideShiftLeft(WideUnsigned(mantissa), shift) : WideUnsigned(mantissa >> -shift);
  StoreWide(whole < 0 ? WideNegate(w) : w);
}

// A null source sets the flag and leaves the bytes as they were. Otherwise "12-3" is read as -123
// and "1.5" as 15; a text without digits gives 0.
void VBigLongInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  Wide value{};
  bool negative = false;
  const Wide ten = WideOf(10);
  for (int32_t i = 1; i <= source.GetLength(); ++i) {
    char16_t c = source.GetUniChar(i);
    if (c == u'-') {
      negative = true;
    } else if (c >= u'0' && c <= u'9') {
      // Digits beyond 128 bits wrap here, and StoreWide then cuts the result to the width.
      value = WideAdd(WideMultiply(value, ten), WideOf(c - u'0'));
    }
  }
  StoreWide(negative ? WideNegate(value) : value);
}

void VBigLongInMem::AssignValue(const VValue& source, int32_t) {
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  bool null = fNull;
  source.CopyToValue(*this);
  // Puts back the flag set above, whatever the source's CopyToValue did to it on the way.
  fNull = null;
}

int32_t VBigLongInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  VLong16 converted;
  other.CopyToValue(converted);
  VBigLong cut(fWidth, 0);
  cut.CopyBytesFrom(converted);
  if (IsEqual(cut)) return 0;
  return IsGreaterThan(cut) ? 1 : -1;
}

// Raw form is exactly fWidth bytes without a width or null flag, so reader and writer must agree
// on the width beforehand. The returned pointer is just past those bytes.
const void* VBigLongInMem::ReadRaw(const void* raw, int32_t) {
  std::memcpy(fBytes, raw, size_t(fWidth));
  return static_cast<const char*>(raw) + fWidth;
}

void* VBigLongInMem::WriteRaw(void* buffer, int32_t) const {
  std::memcpy(buffer, fBytes, size_t(fWidth));
  return static_cast<char*>(buffer) + fWidth;
}

int32_t VBigLongInMem::GetRawSize() const { return fWidth; }

// Copies bits, not the signed value: -1 from 8 bytes becomes 2^64 - 1 in 12 bytes. Use Widened
// with StoreWide where the sign has to survive. The null flag is not copied.
void VBigLongInMem::CopyBytesFrom(const VBigLongInMem& source) {
  if (fWidth > source.fWidth) {
    std::memset(fBytes, 0, size_t(fWidth));
    std::memcpy(fBytes, source.fBytes, size_t(source.fWidth));
  } else {
    std::memcpy(fBytes, source.fBytes, size_t(fWidth));
  }
}

namespace {
// Gives the result the left operand's width, so a.Add(b) and b.Add(a) can differ when the widths
// do.
VBigLong ResultOf(int32_t width, const Wide& value) {
  VBigLong result(width, 0);
  result.StoreWide(value);
  return result;
}
}  // namespace

VBigLong VBigLongInMem::Add(const VBigLongInMem& other) const {
  return ResultOf(fWidth, WideAdd(Widened(), other.Widened()));
}

VBigLong VBigLongInMem::Subtract(const VBigLongInMem& other) const {
  return ResultOf(fWidth, WideSubtract(Widened(), other.Widened()));
}

VBigLong VBigLongInMem::Multiply(const VBigLongInMem& other) const {
  return ResultOf(fWidth, WideMultiply(Widened(), other.Widened()));
}

VBigLong VBigLongInMem::Divide(const VBigLongInMem& divisor) const {
  return ResultOf(fWidth, WideDivide(Widened(), divisor.Widened()));
}

VBigLong VBigLongInMem::Negated() const { return ResultOf(fWidth, WideNegate(Widened())); }

VBigLong VBigLongInMem::ShiftLeft(int32_t bits) const { return ResultOf(fWidth, WideShiftLeft(Widened(), bits)); }

// The sum is complete in a temporary before any byte is stored, so other may be this same object;
// the other in-place operations work alike.
void VBigLongInMem::AddInPlace(const VBigLongInMem& other) { StoreWide(WideAdd(Widened(), other.Widened())); }

void VBigLongInMem::SubtractInPlace(const VBigLongInMem& other) {
  StoreWide(WideSubtract(Widened(), other.Widened()));
}

void VBigLongInMem::MultiplyInPlace(const VBigLongInMem& other) {
  StoreWide(WideMultiply(Widened(), other.Widened()));
}

void VBigLongInMem::DivideInPlace(const VBigLongInMem& divisor) {
  StoreWide(WideDivide(Widened(), divisor.Widened()));
}

void VBigLongInMem::Negate() { StoreWide(WideNegate(Widened())); }

void VBigLongInMem::ShiftLeftOne() { StoreWide(WideShiftLeft(Widened(), 1)); }

bool VBigLongInMem::IsEqual(const VBigLongInMem& other) const {
  // Widening gives other 16 readable bytes, so comparing fWidth of them is valid even when other
  // is narrower.
  Wide o = other.Widened();
  return std::memcmp(fBytes, o.b, size_t(fWidth)) == 0;
}

bool VBigLongInMem::IsGreaterThan(const VBigLongInMem& other) const {
  return CompareSigned(Widened(), other.Widened()) > 0;
}

bool VBigLongInMem::IsLessThan(const VBigLongInMem& other) const {
  return CompareSigned(Widened(), other.Widened()) < 0;
}

bool VBigLongInMem::IsGreaterOrEqual(const VBigLongInMem& other) const { return !IsLessThan(other); }

// Values from 2^31 (2^63) on are written as the unsigned numbers they are.
void VBigLongInMem::FromUnsignedLong(uint32_t value) { StoreWide(WideUnsigned(value)); }

void VBigLongInMem::FromUnsignedLong8(uint64_t value) { StoreWide(WideUnsigned(value)); }

// The base constructor only keeps the address of fStorage, which is zeroed after it returns; the
// value must therefore be written in the body.
VBigLong::VBigLong(int32_t width, int32_t value) : VBigLongInMem(fStorage, width) { FromLong(value); }

// A null source's bytes are not taken over: the copy keeps its width and flag over zeroed storage.
VBigLong::VBigLong(const VBigLongInMem& other) : VBigLongInMem(fStorage, other.GetWidth()) {
  fNull = other.IsNull();
  if (!fNull) std::memcpy(fStorage, other.GetBytes(), size_t(fWidth));
}

// Without the cast, overload resolution would pick this constructor again and it would delegate to
// itself.
VBigLong::VBigLong(const VBigLong& other) : VBigLong(static_cast<const VBigLongInMem&>(other)) {}

// Takes on the other's width too, which the fixed-width classes never change. fBytes is not
// assigned, since it must go on pointing to this object's fStorage.
VBigLong& VBigLong::operator=(const VBigLong& other) {
  fWidth = other.fWidth;
  fNull = other.fNull;
  std::memcpy(fStorage, other.fStorage, sizeof fStorage);
  return *this;
}

VLong12::VLong12() : VBigLongInMem(fStorage, 12) {}

VLong12::VLong12(int32_t value) : VBigLongInMem(fStorage, 12) { FromLong(value); }

// Reads through the pointer at once, so it must not be null and need not outlive the call.
VLong12::VLong12(const int64_t* value) : VBigLongInMem(fStorage, 12) { FromLong8(*value); }

// A wider source loses its bytes above the twelfth.
VLong12::VLong12(const VBigLongInMem& other) : VBigLongInMem(fStorage, 12) {
  fNull = other.IsNull();
  if (!fNull) CopyBytesFrom(other);
}

VLong12::VLong12(const VLong12& other) : VLong12(static_cast<const VBigLongInMem&>(other)) {}

VLong12& VLong12::operator=(const VLong12& other) {
  fNull = other.fNull;
  std::memcpy(fStorage, other.fStorage, sizeof fStorage);
  return *this;
}

VLong16::VLong16() : VBigLongInMem(fStorage, 16) {}

VLong16::VLong16(const VBigLongInMem& other) : VBigLongInMem(fStorage, 16) {
  fNull = other.IsNull();
  if (!fNull) CopyBytesFrom(other);
}

VLong16::VLong16(const VLong16& other) : VLong16(static_cast<const VBigLongInMem&>(other)) {}

VLong16& VLong16::operator=(const VLong16& other) {
  fNull = other.fNull;
  std::memcpy(fStorage, other.fStorage, sizeof fStorage);
  return *this;
}
