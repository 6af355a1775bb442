#include "VNumberArrays.h"

#include <cstring>

#include "ScalarConversions.h"
#include "VStream.h"
#include "VString.h"

namespace {
void PutArray(VStream& s, const int16_t* v, int32_t n) { s.PutWords(v, n); }
void PutArray(VStream& s, const int32_t* v, int32_t n) { s.PutLongs(v, n); }
void PutArray(VStream& s, const double* v, int32_t n) { s.PutReals(v, n); }
void GetArray(VStream& s, int16_t* v, int32_t n) { s.GetWords(v, &n); }
void GetArray(VStream& s, int32_t* v, int32_t n) { s.GetLongs(v, &n); }
void GetArray(VStream& s, double* v, int32_t n) { s.GetReals(v, &n); }

template <typename T>
bool Satisfies(T element, T value, int32_t comparison) {
  switch (comparison) {
    case kFindEqual: return element == value;
    case kFindLess: return element < value;
    case kFindLessOrEqual: return element <= value;
    case kFindGreaterOrEqual: return element >= value;
    case kFindGreater: return element > value;
    default: return false;
  }
}
}  // namespace

template <typename T>
int32_t VNumberArray<T>::CompareElements(const void* a, const void* b) const {
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y ? 0 : (x > y ? 1 : -1);
}

template <typename T>
T VNumberArray<T>::Element(int32_t n) const {
  if (!CheckIndex(n)) return T{};
  BlockLock lock(*this);
  T value;
  std::memcpy(&value, lock.Element(n), sizeof value);
  return value;
}

template <typename T>
void VNumberArray<T>::SetElement(int32_t n, T value, bool resort) {
  if (!CheckIndex(n)) return;
  {
    BlockLock lock(*this);
    std::memcpy(lock.Element(n), &value, sizeof value);
  }
  if (resort && IsSorted()) Sort(false);
}

template <typename T>
int32_t VNumberArray<T>::FindNumber(T value, int32_t start, bool forward, int32_t comparison) const {
  if (fCount == 0 || start < 1 || start > fCount || !fBlock) return -1;
  BlockLock lock(*this);
  auto at = [&](int32_t n) {
    T element;
    std::memcpy(&element, lock.Element(n), sizeof element);
    return element;
  };
  if (IsSorted() && start == 1 && forward && comparison == kFindEqual) {
    int32_t lo = 0, hi = fCount - 1;
    while (lo <= hi) {
      int32_t mid = (lo + hi) / 2;
      T element = at(mid + 1);
      if (element == value) return mid + 1;
      if (value < element) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
    }
    return -1;
  }
  for (int32_t n = start; n >= 1 && n <= fCount; n += forward ? 1 : -1) {
    if (Satisfies(at(n), value, comparison)) return n;
  }
  return -1;
}

template <typename T>
bool VNumberArray<T>::SetAll(const T* values, int32_t count) {
  if (!SetCount(count, true) || fCount == 0) return fCount == count;
  {
    BlockLock lock(*this);
    std::memcpy(lock.Element(1), values, size_t(count) * sizeof(T));
  }
  if (IsSorted()) Sort(false);
  return true;
}

template <typename T>
bool VNumberArray<T>::AppendAll(const T* values, int32_t count) {
  int32_t old = fCount;
  if (count <= 0) return true;
  if (!SetCount(old + count, false)) return false;
  {
    BlockLock lock(*this);
    std::memcpy(lock.Element(old + 1), values, size_t(count) * sizeof(T));
  }
  if (IsSorted()) Sort(false);
  return true;
}

template <typename T>
int32_t VNumberArray<T>::WriteElements(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(GetValueKind());
  stream.PutLong(fCount);
  if (fCount == 0) return stream.GetError();
  BlockLock lock(*this);
  PutArray(stream, reinterpret_cast<const T*>(lock.Element(1)), fCount);
  return stream.GetError();
}

template <typename T>
int32_t VNumberArray<T>::ReadElements(VStream& stream) {
  int32_t count = stream.GetLong();
  SetCount(count, false);
  if (count != 0 && fCount == 0) return gDefaultMemoryMgr->GetLastError();
  if (fCount == 0) return stream.GetError();
  BlockLock lock(*this);
  GetArray(stream, reinterpret_cast<T*>(lock.Element(1)), fCount);
  return stream.GetError();
}

template class VNumberArray<int16_t>;
template class VNumberArray<int32_t>;
template class VNumberArray<double>;

// Words.

VValue* VArrayWord::Clone() const { return new VArrayWord(*this); }
bool VArrayWord::IsConvertible() const { return true; }
bool VArrayWord::IsNumeric() const { return true; }
int32_t VArrayWord::GetValueKind() const { return kValueArrayFirst + 1; }
int32_t VArrayWord::GetElementKind() const { return kValueWord; }
bool VArrayWord::GetBoolean(int32_t n) const { return Element(n) != 0; }
int16_t VArrayWord::GetWord(int32_t n) const { return Element(n); }
int32_t VArrayWord::GetLong(int32_t n) const { return Element(n); }
int32_t VArrayWord::GetHour(int32_t n) const { return Element(n); }
double VArrayWord::GetReal(int32_t n) const { return Element(n); }
void VArrayWord::CopyToValue(VValue& destination, int32_t n) const { destination.FromLong(Element(n)); }
void VArrayWord::GetValue(VValue& destination, int32_t n) const { destination.FromWord(Element(n)); }
void VArrayWord::GetString(VString& destination, const VString* format, int32_t n) const {
  destination.FromWord(Element(n));
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}
void VArrayWord::FromBoolean(bool value, int32_t n) { SetElement(n, value ? 1 : 0, false); }
void VArrayWord::FromWord(int16_t value, int32_t n) { SetElement(n, value, true); }
void VArrayWord::FromLong(int32_t value, int32_t n) { SetElement(n, LowWord(value), true); }
void VArrayWord::FromHour(int32_t seconds, int32_t n) { SetElement(n, LowWord(seconds), true); }
void VArrayWord::FromReal(double value, int32_t n) { SetElement(n, TruncateRealToWord(value), true); }
void VArrayWord::AssignValue(const VValue& source, int32_t n) { SetElement(n, LowWord(source.GetLong()), false); }
void VArrayWord::FromString(const VString& source, int32_t n) { SetElement(n, source.GetWord(), false); }
void VArrayWord::FromValue(const VValue& source, int32_t n) { SetElement(n, source.GetWord(), false); }
int32_t VArrayWord::CompareTo(const VValue& other, int32_t, int32_t n) const {
  int16_t a = Element(n), b = other.GetWord();
  return a == b ? 0 : (a > b ? 1 : -1);
}
int32_t VArrayWord::FindWord(int16_t value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
int32_t VArrayWord::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindWord(value.GetWord(), start, forward, comparison);
}
int32_t VArrayWord::ReadFromStream(VStream& stream, int32_t) { return ReadElements(stream); }
int32_t VArrayWord::WriteToStream(VStream& stream, int32_t tag) const { return WriteElements(stream, tag); }
void VArrayWord::SetWords(const int16_t* values, int32_t count) { SetAll(values, count); }
int16_t VArrayWord::GetMaxWord() const {
  int16_t best = -32768;
  for (int32_t n = 1; n <= fCount; ++n) best = Element(n) > best ? Element(n) : best;
  return best;
}

// Longs.

VValue* VArrayLong::Clone() const { return new VArrayLong(*this); }
bool VArrayLong::IsConvertible() const { return true; }
bool VArrayLong::IsNumeric() const { return true; }
int32_t VArrayLong::GetValueKind() const { return kValueArrayFirst + 2; }
int32_t VArrayLong::GetElementKind() const { return kValueLong; }
bool VArrayLong::GetBoolean(int32_t n) const { return Element(n) != 0; }
int16_t VArrayLong::GetWord(int32_t n) const { return LowWord(Element(n)); }
int32_t VArrayLong::GetLong(int32_t n) const { return Element(n); }
int32_t VArrayLong::GetHour(int32_t n) const { return Element(n); }
double VArrayLong::GetReal(int32_t n) const { return Element(n); }
void VArrayLong::CopyToValue(VValue& destination, int32_t n) const { destination.FromLong(Element(n)); }
void VArrayLong::GetValue(VValue& destination, int32_t n) const { destination.FromLong(Element(n)); }
void VArrayLong::GetString(VString& destination, const VString* format, int32_t n) const {
  destination.FromLong(Element(n));
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}
void VArrayLong::FromBoolean(bool value, int32_t n) { SetElement(n, value ? 1 : 0, false); }
void VArrayLong::FromWord(int16_t value, int32_t n) { SetElement(n, value, true); }
void VArrayLong::FromLong(int32_t value, int32_t n) { SetElement(n, value, true); }
void VArrayLong::FromHour(int32_t seconds, int32_t n) { SetElement(n, seconds, true); }
void VArrayLong::FromReal(double value, int32_t n) { SetElement(n, TruncateRealToLong(value), true); }
void VArrayLong::AssignValue(const VValue& source, int32_t n) { SetElement(n, source.GetLong(), false); }
void VArrayLong::FromString(const VString& source, int32_t n) { SetElement(n, source.GetLong(), false); }
void VArrayLong::FromValue(const VValue& source, int32_t n) { SetElement(n, source.GetLong(), false); }
int32_t VArrayLong::CompareTo(const VValue& other, int32_t, int32_t n) const {
  int32_t a = Element(n), b = other.GetLong();
  return a == b ? 0 : (a > b ? 1 : -1);
}
int32_t VArrayLong::FindLong(int32_t value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
int32_t VArrayLong::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindLong(value.GetLong(), start, forward, comparison);
}
int32_t VArrayLong::ReadFromStream(VStream& stream, int32_t) { return ReadElements(stream); }
int32_t VArrayLong::WriteToStream(VStream& stream, int32_t tag) const { return WriteElements(stream, tag); }
void VArrayLong::SetLongs(const int32_t* values, int32_t count) { SetAll(values, count); }

// Reals.

VValue* VArrayReal::Clone() const { return new VArrayReal(*this); }
bool VArrayReal::IsConvertible() const { return true; }
bool VArrayReal::IsNumeric() const { return true; }
int32_t VArrayReal::GetValueKind() const { return kValueArrayFirst + 4; }
int32_t VArrayReal::GetElementKind() const { return kValueReal; }
bool VArrayReal::GetBoolean(int32_t n) const { return Element(n) != 0.0; }
int16_t VArrayReal::GetWord(int32_t n) const { return TruncateRealToWord(Element(n)); }
int32_t VArrayReal::GetLong(int32_t n) const { return TruncateRealToLong(Element(n)); }
int32_t VArrayReal::GetHour(int32_t n) const { return TruncateRealToLong(Element(n)); }
double VArrayReal::GetReal(int32_t n) const { return Element(n); }
void VArrayReal::CopyToValue(VValue& destination, int32_t n) const { destination.FromReal(Element(n)); }
void VArrayReal::GetValue(VValue& destination, int32_t n) const { destination.FromReal(Element(n)); }
void VArrayReal::GetString(VString& destination, const VString* format, int32_t n) const {
  destination.FromReal(Element(n));
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}
void VArrayReal::FromBoolean(bool value, int32_t n) { SetElement(n, value ? 1.0 : 0.0, false); }
void VArrayReal::FromWord(int16_t value, int32_t n) { SetElement(n, value, true); }
void VArrayReal::FromLong(int32_t value, int32_t n) { SetElement(n, value, true); }
void VArrayReal::FromHour(int32_t seconds, int32_t n) { SetElement(n, seconds, true); }
void VArrayReal::FromReal(double value, int32_t n) { SetElement(n, value, true); }
void VArrayReal::AssignValue(const VValue& source, int32_t n) { SetElement(n, source.GetReal(), false); }
void VArrayReal::FromString(const VString& source, int32_t n) { SetElement(n, source.GetReal(), false); }
void VArrayReal::FromValue(const VValue& source, int32_t n) { SetElement(n, source.GetReal(), false); }
int32_t VArrayReal::CompareTo(const VValue& other, int32_t, int32_t n) const {
  double a = Element(n), b = other.GetReal();
  return a == b ? 0 : (a > b ? 1 : -1);
}
int32_t VArrayReal::FindReal(double value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
int32_t VArrayReal::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindReal(value.GetReal(), start, forward, comparison);
}
int32_t VArrayReal::ReadFromStream(VStream& stream, int32_t) { return ReadElements(stream); }
int32_t VArrayReal::WriteToStream(VStream& stream, int32_t tag) const { return WriteElements(stream, tag); }
void VArrayReal::SetReals(const double* values, int32_t count) { SetAll(values, count); }
void VArrayReal::AppendReals(const double* values, int32_t count) { AppendAll(values, count); }

double VArrayReal::GetSum() const {
  double sum = 0.0;
  for (int32_t n = 1; n <= fCount; ++n) sum += Element(n);
  return sum;
}

double VArrayReal::GetMean() const { return fCount == 0 ? 0.0 : GetSum() / fCount; }

double VArrayReal::GetSumOfSquaredDeviations() const {
  double mean = GetMean();
  double sum = 0.0;
  for (int32_t n = 1; n <= fCount; ++n) sum += (Element(n) - mean) * (Element(n) - mean);
  return sum;
}

double VArrayReal::GetVariance() const { return fCount == 0 ? 0.0 : GetSumOfSquaredDeviations() / fCount; }

// Hours.

VValue* VArrayHour::Clone() const { return new VArrayHour(*this); }
bool VArrayHour::IsConvertible() const { return true; }
bool VArrayHour::IsNumeric() const { return true; }
int32_t VArrayHour::GetValueKind() const { return kValueArrayFirst + 5; }
int32_t VArrayHour::GetElementKind() const { return kValueHour; }
bool VArrayHour::GetBoolean(int32_t n) const { return Element(n) != 0; }
int16_t VArrayHour::GetWord(int32_t n) const { return LowWord(Element(n)); }
int32_t VArrayHour::GetLong(int32_t n) const { return Element(n); }
int32_t VArrayHour::GetHour(int32_t n) const { return Element(n); }
double VArrayHour::GetReal(int32_t n) const { return Element(n); }
void VArrayHour::CopyToValue(VValue& destination, int32_t n) const { destination.FromLong(Element(n)); }
void VArrayHour::GetValue(VValue& destination, int32_t n) const { destination.FromHour(Element(n)); }
void VArrayHour::GetString(VString& destination, const VString* format, int32_t n) const {
  destination.FromHour(Element(n));
  if (format) destination.FromTimeStyled(Element(n), format->GetLong());
}
void VArrayHour::FromBoolean(bool value, int32_t n) { SetElement(n, value ? 1 : 0, false); }
void VArrayHour::FromWord(int16_t value, int32_t n) { SetElement(n, value, true); }
void VArrayHour::FromLong(int32_t value, int32_t n) { SetElement(n, value, true); }
void VArrayHour::FromHour(int32_t seconds, int32_t n) { SetElement(n, seconds, true); }
void VArrayHour::FromReal(double value, int32_t n) { SetElement(n, TruncateRealToLong(value), true); }
void VArrayHour::AssignValue(const VValue& source, int32_t n) { SetElement(n, source.GetHour(), false); }
void VArrayHour::FromString(const VString& source, int32_t n) { SetElement(n, source.GetHour(), false); }
void VArrayHour::FromValue(const VValue& source, int32_t n) { SetElement(n, source.GetHour(), false); }
int32_t VArrayHour::CompareTo(const VValue& other, int32_t, int32_t n) const {
  int32_t a = Element(n), b = other.GetHour();
  return a == b ? 0 : (a > b ? 1 : -1);
}
int32_t VArrayHour::FindHour(int32_t seconds, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(seconds, start, forward, comparison);
}
int32_t VArrayHour::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindHour(value.GetHour(), start, forward, comparison);
}
int32_t VArrayHour::ReadFromStream(VStream& stream, int32_t) { return ReadElements(stream); }
int32_t VArrayHour::WriteToStream(VStream& stream, int32_t tag) const { return WriteElements(stream, tag); }
