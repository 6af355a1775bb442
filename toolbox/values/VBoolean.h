// VBoolInMem and VBoolean: the Boolean value (kind 1), one byte holding 0 or 1, over the caller's
// byte or inside the object. Read as a number it is 0 or 1; it is not numeric and ignores dates.
#pragma once

#include "toolbox/values/VScalarInMem.h"

// Implements the conversions over a byte reached through VScalarInMem, so the same code serves a
// caller's byte and VBoolean's own. The element arguments are ignored, since there is a single
// value.
class VBoolInMem : public VScalarInMem<uint8_t> {
 public:
  // The caller keeps ownership of storage, which must outlive this object.
  VBoolInMem(uint8_t* storage, bool clear) : VScalarInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int64_t GetLong8(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromLong8(int64_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  // Takes the source's GetLong, while FromValue and FromString take its GetBoolean, so a source
  // whose two readings differ gives different results.
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

 protected:
  // Treats any nonzero byte as true, so a caller's byte holding 5 still reads as 1 through the
  // getters.
  bool Value() const { return Get() != 0; }
};

// Passes the address of its own byte to the base, so copying must not take over the other object's
// pointer.
class VBoolean : public VBoolInMem {
 public:
  // Explicit, so a bool does not silently turn into a value object.
  explicit VBoolean(bool value = false);
  VBoolean(const VBoolean& other);

 private:
  uint8_t fStorage = 0;
};
