/*
 * Moves numbers between a block of packed elements and the general value interface. The
 * single-element getters go through Element and the setters through SetElement, which check the
 * 1-based index and hold a BlockLock while they copy; bulk copies, searches and streaming lock the
 * block once for the whole run. ScalarConversions supplies the rules for changing a number's type
 * on the way. The template bodies are instantiated here for three element types, and the four
 * array classes add their kinds and, for hours, their own routes to other values.
 */
#include "toolbox/values/VNumberArrays.h"

#include <cstring>

#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/VString.h"

namespace {
void PutArray(VStream& s, const int16_t* v, int32_t n) { s.PutWords(v, n); }
void PutArray(VStream& s, const int32_t* v, int32_t n) { s.PutLongs(v, n); }
void PutArray(VStream& s, const double* v, int32_t n) { s.PutReals(v, n); }
// The stream takes the count by address. Because n is this function's own copy, whatever the
// stream stores there leaves the array's fCount alone.
void GetArray(VStream& s, int16_t* v, int32_t n) { s.GetWords(v, &n); }
void GetArray(VStream& s, int32_t* v, int32_t n) { s.GetLongs(v, &n); }
void GetArray(VStream& s, double* v, int32_t n) { s.GetReals(v, &n); }

// The element stands on the left: kFindLess with value 10 accepts an element of 7, not one of 12.
// An unknown comparison code accepts nothing, so a search with it finds no element.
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
  // The block is relocatable, so its address is used only while the lock is in scope and the value
  // leaves as a copy.
  BlockLock lock(*this);
  T value;
  std::memcpy(&value, lock.Element(n), sizeof value);
  return value;
}

// The inner braces end the lock before Sort runs. After a re-sort the value may no longer be at n:
// in an ascending 10, 20, 30, storing 25 in element 1 gives 20, 25, 30.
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
  // An empty array, a start outside 1 to fCount and a missing block all count as nothing found,
  // and are settled before anything is locked.
  if (fCount == 0 || start < 1 || start > fCount || !fBlock) return -1;
  BlockLock lock(*this);
  auto at = [&](int32_t n) {
    T element;
    std::memcpy(&element, lock.Element(n), sizeof element);
    return element;
  };
  // The first function orders the value against element n, negative when the value is smaller,
  // which is what a binary search needs. The second tests one element against the requested
  // comparison. Both read through the lock above, so it has to last until FindElement returns.
  return FindElement(
      start, forward, comparison,
      [&](int32_t n) {
        T element = at(n);
        return value == element ? 0 : (value < element ? -1 : 1);
      },
      [&](int32_t n) { return Satisfies(at(n), value, comparison); });
}

template <typename T>
bool VNumberArray<T>::SetAll(const T* values, int32_t count) {
  // A count of 0 empties the array and returns true here, before element 1, which no longer
  // exists, is addressed.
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
  // The old count is kept because SetCount changes fCount. Appending 2 values to 3 fills elements
  // 4 and 5, and a later sort may move them.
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

// The kind goes out only under kValueTag. ReadFromStream starts at the count and ignores its tag,
// so whoever reads a tagged array must take the kind off the stream first. An empty array ends
// after its count.
template <typename T>
int32_t VNumberArray<T>::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(GetValueKind());
  stream.PutLong(fCount);
  if (fCount == 0) return stream.GetError();
  BlockLock lock(*this);
  PutArray(stream, reinterpret_cast<const T*>(lock.Element(1)), fCount);
  return stream.GetError();
}

template <typename T>
int32_t VNumberArray<T>::ReadFromStream(VStream& stream, int32_t) {
  int32_t count = stream.GetLong();
  int32_t answer = 0;
  // The byte size is computed in 64 bits, since a count from a stream can be large: 600000000
  // longs make 2400000000 bytes, past the 32-bit limit. When BeginStreamRead declines, its answer
  // is returned and no element is read.
  if (!BeginStreamRead(stream, count, int64_t(count) * int64_t(sizeof(T)), &answer)) return answer;
  {
    BlockLock lock(*this);
    GetArray(stream, reinterpret_cast<T*>(lock.Element(1)), fCount);
  }
  return EndStreamRead(stream);
}

// What follows from the element type, and the element's own kind.

template <typename T>
bool VNumberArray<T>::IsConvertible() const {
  return true;
}

template <typename T>
bool VNumberArray<T>::IsNumeric() const {
  return true;
}

template <typename T>
bool VNumberArray<T>::GetBoolean(int32_t n) const {
  return Element(n) != 0;
}

template <typename T>
int16_t VNumberArray<T>::GetWord(int32_t n) const {
  return WordOfNumber(Element(n));
}

template <typename T>
int32_t VNumberArray<T>::GetLong(int32_t n) const {
  return LongOfNumber(Element(n));
}

template <typename T>
int32_t VNumberArray<T>::GetHour(int32_t n) const {
  return LongOfNumber(Element(n));
}

template <typename T>
double VNumberArray<T>::GetReal(int32_t n) const {
  return Element(n);
}

template <typename T>
void VNumberArray<T>::CopyToValue(VValue& destination, int32_t n) const {
  if constexpr (std::is_floating_point_v<T>) {
    destination.FromReal(Element(n));
  } else {
    // A 16-bit element is widened to a Long here, whereas GetValue passes it on as its own kind.
    destination.FromLong(Element(n));
  }
}

template <typename T>
void VNumberArray<T>::GetValue(VValue& destination, int32_t n) const {
  PutOwnKind(destination, Element(n));
}

template <typename T>
void VNumberArray<T>::GetString(VString& destination, const VString* format, int32_t n) const {
  // The plain text is written first because ApplyNumberFormat reworks the text already in
  // destination. With a null or empty format the plain text stands.
  PutOwnKind<T>(destination, Element(n));
  if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
}

template <typename T>
void VNumberArray<T>::FromBoolean(bool value, int32_t n) {
  SetElement(n, value ? 1 : 0, false);
}

template <typename T>
void VNumberArray<T>::FromWord(int16_t value, int32_t n) {
  SetElement(n, value, true);
}

template <typename T>
void VNumberArray<T>::FromLong(int32_t value, int32_t n) {
  SetElement(n, NumberOfInteger<T>(value), true);
}

template <typename T>
void VNumberArray<T>::FromHour(int32_t seconds, int32_t n) {
  SetElement(n, NumberOfInteger<T>(seconds), true);
}

template <typename T>
void VNumberArray<T>::FromReal(double value, int32_t n) {
  SetElement(n, NumberOfReal<T>(value), true);
}

// With no re-sort the element stays at n, so indexes a caller holds still name the same elements.
// FromString and FromValue below do likewise.
template <typename T>
void VNumberArray<T>::AssignValue(const VValue& source, int32_t n) {
  SetElement(n, GetOwnKind<T>(source), false);
}

template <typename T>
void VNumberArray<T>::FromString(const VString& source, int32_t n) {
  SetElement(n, GetOwnKind<T>(source), false);
}

template <typename T>
void VNumberArray<T>::FromValue(const VValue& source, int32_t n) {
  SetElement(n, GetOwnKind<T>(source), false);
}

// The other value is brought to the element type first, so the comparison is made in T. An invalid
// n compares as 0.
template <typename T>
int32_t VNumberArray<T>::CompareTo(const VValue& other, int32_t, int32_t n) const {
  T a = Element(n), b = GetOwnKind<T>(other);
  return a == b ? 0 : (a > b ? 1 : -1);
}

template <typename T>
int32_t VNumberArray<T>::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(GetOwnKind<T>(value), start, forward, comparison);
}

// Other source files see only the declarations, so they link against these instantiations. A new
// element type needs a line here and its own PutArray and GetArray overloads.
template class VNumberArray<int16_t>;
template class VNumberArray<int32_t>;
template class VNumberArray<double>;

// Words.

VValue* VArrayWord::Clone() const { return new VArrayWord(*this); }
// WriteToStream puts this number before a tagged array, so changing it changes the stream form.
int32_t VArrayWord::GetValueKind() const { return kValueArrayFirst + 1; }
int32_t VArrayWord::GetElementKind() const { return kValueWord; }
// Only assignment takes this route; FromString and FromValue keep the shared GetOwnKind
// conversion.
void VArrayWord::AssignValue(const VValue& source, int32_t n) { SetElement(n, LowWord(source.GetLong()), false); }
int32_t VArrayWord::FindWord(int16_t value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
void VArrayWord::SetWords(const int16_t* values, int32_t count) { SetAll(values, count); }
int16_t VArrayWord::GetMaxWord() const {
  // Starting from the smallest 16-bit value keeps all-negative arrays right: -5 and -9 give -5,
  // where a start of 0 would give 0.
  int16_t best = -32768;
  for (int32_t n = 1; n <= fCount; ++n) best = Element(n) > best ? Element(n) : best;
  return best;
}

// Longs.

VValue* VArrayLong::Clone() const { return new VArrayLong(*this); }
int32_t VArrayLong::GetValueKind() const { return kValueArrayFirst + 2; }
int32_t VArrayLong::GetElementKind() const { return kValueLong; }
int32_t VArrayLong::FindLong(int32_t value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
void VArrayLong::SetLongs(const int32_t* values, int32_t count) { SetAll(values, count); }

// Reals.

VValue* VArrayReal::Clone() const { return new VArrayReal(*this); }
int32_t VArrayReal::GetValueKind() const { return kValueArrayFirst + 4; }
int32_t VArrayReal::GetElementKind() const { return kValueReal; }
int32_t VArrayReal::FindReal(double value, int32_t start, bool forward, int32_t comparison) const {
  return FindNumber(value, start, forward, comparison);
}
void VArrayReal::SetReals(const double* values, int32_t count) { SetAll(values, count); }
void VArrayReal::AppendReals(const double* values, int32_t count) { AppendAll(values, count); }

double VArrayReal::GetSum() const {
  double sum = 0.0;
  for (int32_t n = 1; n <= fCount; ++n) sum += Element(n);
  return sum;
}

double VArrayReal::GetMean() const { return fCount == 0 ? 0.0 : GetSum() / fCount; }

// The mean takes a full pass of its own before the deviations are summed. For 2, 4, 6 the mean is
// 4, the sum is 4 + 0 + 4 = 8, and GetVariance divides by 3 to give about 2.67.
double VArrayReal::GetSumOfSquaredDeviations() const {
  double mean = GetMean();
  double sum = 0.0;
  for (int32_t n = 1; n <= fCount; ++n) sum += (Element(n) - mean) * (Element(n) - mean);
  return sum;
}

double VArrayReal::GetVariance() const { return fCount == 0 ? 0.0 : GetSumOfSquaredDeviations() / fCount; }

// Hours.

VValue* VArrayHour::Clone() const { return new VArrayHour(*this); }
int32_t VArrayHour::GetValueKind() const { return kValueArrayFirst + 5; }
int32_t VArrayHour::GetElementKind() const { return kValueHour; }
// Hours share their storage type with longs, so these overrides are what makes other values see a
// time. CopyToValue is not among them and still hands over the seconds as a Long.
void VArrayHour::GetValue(VValue& destination, int32_t n) const { destination.FromHour(Element(n)); }
void VArrayHour::GetString(VString& destination, const VString* format, int32_t n) const {
  destination.FromHour(Element(n));
  // Any format that is present replaces the default text, even an empty one, unlike the shared
  // GetString, which tests the length.
  if (format) destination.FromTimeStyled(Element(n), format->GetLong());
}
void VArrayHour::AssignValue(const VValue& source, int32_t n) { SetElement(n, source.GetHour(), false); }
void VArrayHour::FromString(const VString& source, int32_t n) { SetElement(n, source.GetHour(), false); }
void VArrayHour::FromValue(const VValue& source, int32_t n) { SetElement(n, source.GetHour(), false); }
// The three-way test avoids subtracting, which could overflow for distant values.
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
