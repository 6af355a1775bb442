#include "toolbox/values/VArrayDate.h"

#include <cstring>

#include "toolbox/values/VDate.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VString.h"

namespace {
int32_t CompareDates(const DateRec& a, const DateRec& b) {
  if (a.year != b.year) return a.year > b.year ? 1 : -1;
  if (a.month != b.month) return a.month > b.month ? 1 : -1;
  if (a.day != b.day) return a.day > b.day ? 1 : -1;
  return 0;
}

bool Satisfies(int32_t order, int32_t comparison) {
  switch (comparison) {
    case kFindEqual: return order == 0;
    case kFindLess: return order < 0;
    case kFindLessOrEqual: return order <= 0;
    case kFindGreaterOrEqual: return order >= 0;
    case kFindGreater: return order > 0;
    default: return false;
  }
}
}  // namespace

VArrayDate::VArrayDate(int32_t count) : VArrayValue(int32_t(sizeof(DateRec))) { SetCount(count, false); }

VArrayDate::VArrayDate(const VArrayDate& other) : VArrayValue(int32_t(sizeof(DateRec))) { InitFrom(other); }

VValue* VArrayDate::Clone() const { return new VArrayDate(*this); }

bool VArrayDate::IsConvertible() const { return true; }

int32_t VArrayDate::GetValueKind() const { return kValueArrayFirst + 6; }

int32_t VArrayDate::GetElementKind() const { return kValueDate; }

DateRec VArrayDate::Element(int32_t n) const {
  DateRec date{0, 0, 0};
  if (!CheckIndex(n)) return date;
  BlockLock lock(*this);
  std::memcpy(&date, lock.Element(n), sizeof date);
  return date;
}

void VArrayDate::SetElement(int32_t n, const DateRec& date) {
  if (!CheckIndex(n)) return;
  BlockLock lock(*this);
  std::memcpy(lock.Element(n), &date, sizeof date);
}

void VArrayDate::GetDate(DateRec* date, int32_t n) const { *date = Element(n); }

void VArrayDate::CopyToValue(VValue& destination, int32_t n) const {
  VDate element(Element(n));
  destination.FromValue(element);
}

void VArrayDate::GetValue(VValue& destination, int32_t n) const {
  DateRec date = Element(n);
  destination.FromDate(&date);
}

void VArrayDate::GetString(VString& destination, const VString* format, int32_t n) const {
  DateRec date = Element(n);
  destination.FromDate(&date);
  if (format) destination.FromDateStyled(date, format->GetLong());
}

void VArrayDate::FromDate(const DateRec* date, int32_t n) { SetElement(n, *date); }

void VArrayDate::FromString(const VString& source, int32_t n) {
  DateRec date{};
  source.GetDate(&date);
  SetElement(n, date);
}

void VArrayDate::FromValue(const VValue& source, int32_t n) {
  DateRec date{};
  source.GetDate(&date);
  SetElement(n, date);
}

int32_t VArrayDate::CompareTo(const VValue& other, int32_t, int32_t n) const {
  DateRec date{};
  other.GetDate(&date);
  return CompareDates(Element(n), date);
}

int32_t VArrayDate::CompareElements(const void* a, const void* b) const {
  DateRec x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return CompareDates(x, y);
}

int32_t VArrayDate::FindDate(const DateRec& value, int32_t start, bool forward, int32_t comparison) const {
  return FindElement(
      start, forward, comparison, [&](int32_t n) { return CompareDates(value, Element(n)); },
      [&](int32_t n) { return Satisfies(CompareDates(Element(n), value), comparison); });
}

int32_t VArrayDate::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  DateRec date{};
  value.GetDate(&date);
  return FindDate(date, start, forward, comparison);
}

int32_t VArrayDate::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(GetValueKind());
  stream.PutLong(fCount);
  if (fCount == 0) return stream.GetError();
  BlockLock lock(*this);
  stream.PutWords(reinterpret_cast<const int16_t*>(lock.Element(1)), 3 * fCount);
  return stream.GetError();
}

int32_t VArrayDate::ReadFromStream(VStream& stream, int32_t) {
  int32_t count = stream.GetLong();
  int32_t answer = 0;
  if (!BeginStreamRead(stream, count, int64_t(count) * int64_t(sizeof(DateRec)), &answer)) return answer;
  {
    BlockLock lock(*this);
    int32_t words = 3 * fCount;
    stream.GetWords(reinterpret_cast<int16_t*>(lock.Element(1)), &words);
  }
  return EndStreamRead(stream);
}
