// VBigLongInMem, VBigLong, VLong12 and VLong16: the big integer (kind 4), a two's-complement
// integer of a width chosen per object (at most 16 bytes), least significant byte first, with its
// own arithmetic. Everything works modulo 2^(8 x width): results that do not fit wrap. Operands of
// different widths are taken by their signed values and the result is cut to this value's width.
#pragma once

#include <cstdint>

#include "toolbox/values/VValue.h"

class VBigLong;

class VBigLongInMem : public VValueSingle {
 public:
  static constexpr int32_t kMaxWidth = 16;

  VBigLongInMem(uint8_t* bytes, int32_t width);

  VValue* Clone() const override;  // a VBigLong of the same width and null flag
  bool IsConvertible() const override;
  bool IsNumeric() const override;
  int32_t GetValueKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int64_t GetLong8(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  // The decimal text, then the number display format when a format is given.
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  // A big integer destination takes the bytes; any other takes the low 64 bits.
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  // The setters leave the null flag as it is.
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromLong8(int64_t value, int32_t element = -1) override;
  // Truncated toward zero, exactly; a value that is not finite gives 0.
  void FromReal(double value, int32_t element = -1) override;
  // Every digit counts, a '-' anywhere makes the number negative, the rest is skipped.
  void FromString(const VString& source, int32_t element = -1) override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  const void* ReadRaw(const void* raw, int32_t element = -1) override;
  void* WriteRaw(void* buffer, int32_t element = -1) const override;
  int32_t GetRawSize() const override;

  int32_t GetWidth() const { return fWidth; }
  const uint8_t* GetBytes() const { return fBytes; }
  // A wider destination is zero-extended; a narrower one takes the lowest bytes.
  void CopyBytesFrom(const VBigLongInMem& source);

  VBigLong Add(const VBigLongInMem& other) const;
  VBigLong Subtract(const VBigLongInMem& other) const;
  VBigLong Multiply(const VBigLongInMem& other) const;
  VBigLong Divide(const VBigLongInMem& divisor) const;  // toward zero; by 0 gives -1, or 1 for a negative
  VBigLong Negated() const;
  VBigLong ShiftLeft(int32_t bits) const;
  void AddInPlace(const VBigLongInMem& other);
  void SubtractInPlace(const VBigLongInMem& other);
  void MultiplyInPlace(const VBigLongInMem& other);
  void DivideInPlace(const VBigLongInMem& divisor);
  void Negate();
  void ShiftLeftOne();
  bool IsEqual(const VBigLongInMem& other) const;  // over this value's width
  bool IsGreaterThan(const VBigLongInMem& other) const;
  bool IsLessThan(const VBigLongInMem& other) const;
  bool IsGreaterOrEqual(const VBigLongInMem& other) const;
  bool IsNegative() const;
  void FromUnsignedLong(uint32_t value);
  void FromUnsignedLong8(uint64_t value);

  // The value sign-extended over the widest width, as the arithmetic takes it.
  struct Wide {
    uint8_t b[kMaxWidth];
  };
  Wide Widened() const;
  void StoreWide(const Wide& value);

 protected:
  VBigLongInMem(const VBigLongInMem&) = delete;
  VBigLongInMem& operator=(const VBigLongInMem&) = delete;

  int32_t fWidth;
  uint8_t* fBytes;
};

// Owns 16 bytes; the width (1 to 16, normally 8 to 16) is chosen at construction.
class VBigLong : public VBigLongInMem {
 public:
  VBigLong(int32_t width, int32_t value);
  VBigLong(const VBigLongInMem& other);  // width, bytes and null flag
  VBigLong(const VBigLong& other);
  VBigLong& operator=(const VBigLong& other);

 private:
  uint8_t fStorage[kMaxWidth] = {};
};

class VLong12 : public VBigLongInMem {
 public:
  VLong12();
  explicit VLong12(int32_t value);
  explicit VLong12(const int64_t* value);
  VLong12(const VBigLongInMem& other);
  VLong12(const VLong12& other);
  VLong12& operator=(const VLong12& other);

 private:
  uint8_t fStorage[12] = {};
};

class VLong16 : public VBigLongInMem {
 public:
  VLong16();
  VLong16(const VBigLongInMem& other);
  VLong16(const VLong16& other);
  VLong16& operator=(const VLong16& other);

 private:
  uint8_t fStorage[16] = {};
};
