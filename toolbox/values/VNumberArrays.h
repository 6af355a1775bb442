// VArrayWord, VArrayLong, VArrayReal and VArrayHour: the value arrays of 16-bit integers (kind
// 101), 32-bit integers (102), reals (104) and times in seconds (105), over the shared
// VNumberArray: the conversions that follow from the element type, element access, the finders (a
// binary search when the array keeps its order and the search is a plain forward equality from
// element 1), element comparison and the stream form (the count, then the elements through the
// stream's array writers).
#pragma once

#include "toolbox/values/VArrayValue.h"

template <typename T>
class VNumberArray : public VArrayValue {
 public:
  // What follows from the element type (under the rules of ScalarConversions) and by default the
  // element's own kind (the type's: Word, Long or Real); a kind overrides where it differs.
  bool IsConvertible() const override;
  bool IsNumeric() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;  // a Long or a Real
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  // Booleans keep the order; the other setters re-sort an array that keeps its order.
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  // Taking from another value keeps the order.
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;
  int32_t CompareElements(const void* a, const void* b) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

 protected:
  explicit VNumberArray(int32_t count) : VArrayValue(int32_t(sizeof(T))) { SetCount(count, false); }
  VNumberArray(const VNumberArray& other) : VArrayValue(int32_t(sizeof(T))) { InitFrom(other); }

  T Element(int32_t n) const;  // n checked; 0 when invalid
  // Stores into a valid element, then re-sorts when asked and the array keeps its order.
  void SetElement(int32_t n, T value, bool resort);
  // The 1-based number of the first element from start that satisfies the comparison, -1 when none.
  int32_t FindNumber(T value, int32_t start, bool forward, int32_t comparison) const;
  // Replaces the elements by count values; false when the block could not be sized.
  bool SetAll(const T* values, int32_t count);
  bool AppendAll(const T* values, int32_t count);
};

class VArrayWord : public VNumberArray<int16_t> {
 public:
  explicit VArrayWord(int32_t count = 0) : VNumberArray(count) {}
  VArrayWord(const VArrayWord& other) : VNumberArray(other) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  // Assigning goes through the other value's Long.
  void AssignValue(const VValue& source, int32_t element = -1) override;

  int32_t FindWord(int16_t value, int32_t start, bool forward, int32_t comparison) const;
  void SetWords(const int16_t* values, int32_t count);
  int16_t GetMaxWord() const;  // -32768 for an empty array
};

class VArrayLong : public VNumberArray<int32_t> {
 public:
  explicit VArrayLong(int32_t count = 0) : VNumberArray(count) {}
  VArrayLong(const VArrayLong& other) : VNumberArray(other) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;

  int32_t FindLong(int32_t value, int32_t start, bool forward, int32_t comparison) const;
  void SetLongs(const int32_t* values, int32_t count);
};

class VArrayReal : public VNumberArray<double> {
 public:
  explicit VArrayReal(int32_t count = 0) : VNumberArray(count) {}
  VArrayReal(const VArrayReal& other) : VNumberArray(other) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;

  int32_t FindReal(double value, int32_t start, bool forward, int32_t comparison) const;
  void SetReals(const double* values, int32_t count);
  void AppendReals(const double* values, int32_t count);
  // Each 0.0 for an empty array; the variance is the population variance.
  double GetSum() const;
  double GetMean() const;
  double GetSumOfSquaredDeviations() const;
  double GetVariance() const;
};

class VArrayHour : public VNumberArray<int32_t> {
 public:
  explicit VArrayHour(int32_t count = 0) : VNumberArray(count) {}
  VArrayHour(const VArrayHour& other) : VNumberArray(other) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  // The time's text; with a format, in the style that the format answers as a number.
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;

  int32_t FindHour(int32_t seconds, int32_t start, bool forward, int32_t comparison) const;
};
