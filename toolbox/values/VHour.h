// VHourInMem and VHour: the Hour value (kind 6), a signed 32-bit count of seconds over the caller's
// variable or inside the object, with its parts (hours, minutes, seconds), the clock's time of day
// and the XML form. It converts as a Long, but it is not numeric, false as a Boolean and deaf to
// Booleans, and it takes other values and compares as a time. Read from text, the caller-storage
// form takes the text's number of seconds, the owning form the language's reading of a time.
#pragma once

#include "toolbox/values/VNumberInMem.h"

class VHourInMem : public VNumberInMem<int32_t> {
 public:
  VHourInMem(int32_t* storage, bool clear) : VNumberInMem(storage, clear) {}

  VValue* Clone() const override;
  bool IsNumeric() const override;
  int32_t GetValueKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  // FormatTime in the style that the format answers as a number (style 0 without one).
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;

  // Parts, truncated toward zero (a negative time has negative parts). The setters replace one
  // part and keep the two others; none of them changes the null flag.
  int32_t GetHours() const;
  int32_t GetMinutes() const;
  int32_t GetSeconds() const;
  void SetHours(int16_t hours);
  void SetMinutes(int16_t minutes);
  void SetSeconds(int16_t seconds);
  void SetToCurrentTime();  // the local time of day, not null
  // "00-00-0000Thh:mm:ss"; reading takes the hours, minutes and seconds at their places.
  void ToXmlText(VString& destination) const;
  void FromXmlText(const VString& source);

 private:
  void Rebuild(int32_t hours, int32_t minutes, int32_t seconds);
};

class VHour : public VHourInMem {
 public:
  explicit VHour(int32_t seconds = 0);
  VHour(const VHour& other);

  // Through the language's text-to-time conversion; not null afterwards.
  void FromString(const VString& source, int32_t element = -1) override;

 private:
  int32_t fStorage = 0;
};
