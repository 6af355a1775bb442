// VArrayDate: the value array of dates (kind 106), one DateRec (day, month, year words) per element.
// Dates are read and set only as dates; elements compare by year, month and day.
#pragma once

#include "toolbox/values/VArrayValue.h"

class VArrayDate : public VArrayValue {
 public:
  explicit VArrayDate(int32_t count = 0);
  VArrayDate(const VArrayDate& other);

  VValue* Clone() const override;
  bool IsConvertible() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  void GetDate(DateRec* date, int32_t element = -1) const override;
  // The destination takes element n through its FromValue, as from a date value.
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  // The date's text; with a format, in the style that the format answers as a number.
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void FromDate(const DateRec* date, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;
  int32_t CompareElements(const void* a, const void* b) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  int32_t FindDate(const DateRec& value, int32_t start, bool forward, int32_t comparison) const;

 private:
  DateRec Element(int32_t n) const;  // the empty date when n is invalid
  void SetElement(int32_t n, const DateRec& date);
};
