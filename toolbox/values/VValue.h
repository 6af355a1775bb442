// VValue: the one interface through which typed data is handled without knowing its kind: kind,
// null flag, typed getters and setters that convert, text form, comparison, clone, raw memory form
// and stream form. Every typed accessor takes an element number last: -1 is the value itself,
// value arrays number their elements from 1, single values ignore it. Conversions never fail:
// what cannot be converted answers the getter's default, a setter that cannot be honoured is
// ignored.
#pragma once

#include <cstdint>

#include "toolbox/values/DateRec.h"
#include "toolbox/values/VObject.h"

class VString;

class VValue : public VObject {
 public:
  VValue() = default;
  VValue(const VValue& other) : VObject(other), fNull(other.fNull) {}

  virtual VValue* Clone() const = 0;
  virtual bool IsConvertible() const = 0;
  virtual bool IsArray() const;
  virtual bool IsNumeric() const;
  virtual void Touch(int32_t flag);
  virtual bool QueryState() const;
  virtual void SetNull(bool null, int32_t element = -1);
  virtual bool IsNull(int32_t element = -1) const;
  virtual void Clear();
  virtual int32_t GetValueKind() const = 0;

  virtual bool GetBoolean(int32_t element = -1) const;
  virtual int16_t GetWord(int32_t element = -1) const;
  virtual int32_t GetLong(int32_t element = -1) const;
  virtual int64_t GetLong8(int32_t element = -1) const;
  virtual int32_t GetHour(int32_t element = -1) const;
  virtual double GetReal(int32_t element = -1) const;
  virtual void CopyToValue(VValue& destination, int32_t element = -1) const;
  virtual void GetDate(DateRec* date, int32_t element = -1) const;
  virtual void GetString(VString& destination, const VString* format = nullptr,
                         int32_t element = -1) const;
  virtual void GetValue(VValue& destination, int32_t element = -1) const;

  virtual void FromBoolean(bool value, int32_t element = -1);
  virtual void FromWord(int16_t value, int32_t element = -1);
  virtual void FromLong(int32_t value, int32_t element = -1);
  virtual void FromLong8(int64_t value, int32_t element = -1);
  virtual void FromHour(int32_t seconds, int32_t element = -1);
  virtual void FromReal(double value, int32_t element = -1);
  virtual void AssignValue(const VValue& source, int32_t element = -1);
  virtual void FromDate(const DateRec* date, int32_t element = -1);
  virtual void FromString(const VString& source, int32_t element = -1);
  virtual void FromValue(const VValue& source, int32_t element = -1);

  // -1, 0 or 1; -1000 when the two cannot be compared. Only strings read the options.
  virtual int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const = 0;

  // The bytes as held in memory, host order, no kind, no null flag; each answers the pointer past.
  virtual const void* ReadRaw(const void* raw, int32_t element = -1);
  virtual void* WriteRaw(void* buffer, int32_t element = -1) const;
  virtual int32_t GetRawSize() const;

 protected:
  bool fNull = false;
};

// The base of every value that holds one element.
class VValueSingle : public VValue {
 public:
  VValueSingle() = default;
  VValueSingle(const VValueSingle& other) : VValue(other) {}
};

// 1..10 onto 100..109 and back; any other code gives 0.
int32_t ArrayKindOfKind(int32_t kind);
int32_t ElementKindOfArrayKind(int32_t arrayKind);
