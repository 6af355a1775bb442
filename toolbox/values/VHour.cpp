#include "toolbox/values/VHour.h"

#include "toolbox/values/EngineCallBacks.h"
#include "toolbox/values/ScalarConversions.h"
#include "platform/porting/TbDateTime.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VStrInMem.h"

namespace {
constexpr int32_t kXmlHourPlace = 12;  // 1-based places of the two-digit parts
constexpr int32_t kXmlMinutePlace = 15;
constexpr int32_t kXmlSecondPlace = 18;
constexpr int16_t kXmlTimeStyle = 1;

// The two characters at the 1-based place as a decimal number; other characters count as 0.
int32_t TwoDigitsAt(const VString& s, int32_t place) {
  int32_t value = 0;
  for (int32_t i = place; i < place + 2; ++i) {
    char16_t c = i <= s.GetLength() ? s.GetUniChar(i) : u'0';
    value = value * 10 + (c >= u'0' && c <= u'9' ? c - u'0' : 0);
  }
  return value;
}
}  // namespace

VValue* VHourInMem::Clone() const { return new VHour(Get()); }

bool VHourInMem::IsNumeric() const { return false; }

int32_t VHourInMem::GetValueKind() const { return kValueHour; }

bool VHourInMem::GetBoolean(int32_t) const { return false; }

void VHourInMem::GetString(VString& destination, const VString* format, int32_t) const {
  destination.FromTimeStyled(Get(), format ? format->GetLong() : 0);
}

void VHourInMem::GetValue(VValue& destination, int32_t) const { destination.FromHour(Get()); }

void VHourInMem::FromBoolean(bool, int32_t) {}

void VHourInMem::FromString(const VString& source, int32_t) {
  SetNull(source.IsNull());
  if (!source.IsNull()) Put(TruncateRealToLong(source.GetReal()));
}

void VHourInMem::FromValue(const VValue& source, int32_t) {
  Put(source.GetHour());
  SetNull(source.IsNull());
}

int32_t VHourInMem::CompareTo(const VValue& other, int32_t, int32_t) const {
  return CompareScalars<int32_t>(Get(), other.GetHour());
}

int32_t VHourInMem::GetHours() const { return Get() / 3600; }

int32_t VHourInMem::GetMinutes() const { return Get() / 60 % 60; }

int32_t VHourInMem::GetSeconds() const { return Get() % 60; }

void VHourInMem::Rebuild(int32_t hours, int32_t minutes, int32_t seconds) {
  Put(int32_t(uint32_t(int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds)));
}

void VHourInMem::SetHours(int16_t hours) { Rebuild(hours, int16_t(GetMinutes()), int16_t(GetSeconds())); }

void VHourInMem::SetMinutes(int16_t minutes) { Rebuild(int16_t(GetHours()), minutes, int16_t(GetSeconds())); }

void VHourInMem::SetSeconds(int16_t seconds) { Rebuild(int16_t(GetHours()), int16_t(GetMinutes()), seconds); }

void VHourInMem::SetToCurrentTime() {
  uint32_t now = 0;
  TbGetDateTime(&now);
  TbDateTimeRec rec{};
  TbSecondsToDate(now, &rec);
  Store(rec.hour * 3600 + rec.minute * 60 + rec.second);
}

void VHourInMem::ToXmlText(VString& destination) const {
  destination.FromCString("00-00-0000T", kCharSetAnsi);
  destination.AppendTime(Get(), kXmlTimeStyle);
}

void VHourInMem::FromXmlText(const VString& source) {
  SetNull(source.IsNull());
  if (source.IsNull()) return;
  Rebuild(TwoDigitsAt(source, kXmlHourPlace), TwoDigitsAt(source, kXmlMinutePlace),
          TwoDigitsAt(source, kXmlSecondPlace));
}

VHour::VHour(int32_t seconds) : VHourInMem(&fStorage, false) { fStorage = seconds; }

VHour::VHour(const VHour& other) : VHour(other.Get()) {}

void VHour::FromString(const VString& source, int32_t) { FromLong(ConvertTextToTime(source)); }
