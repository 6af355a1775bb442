#include "toolbox/values/VArrayBoolean.h"

#include <cstdint>
#include <vector>

#include "toolbox/values/VStream.h"
#include "toolbox/values/VString.h"

namespace {
int32_t BytesFor(int32_t bits) { return int32_t((int64_t(bits) + 7) / 8); }
}  // namespace

VArrayBoolean::VArrayBoolean(int32_t count) : VArrayValue(0) { SetCount(count, false); }

VArrayBoolean::VArrayBoolean(const VArrayBoolean& other) : VArrayValue(0) { InitFrom(other); }

VValue* VArrayBoolean::Clone() const { return new VArrayBoolean(*this); }

bool VArrayBoolean::IsConvertible() const { return true; }

int32_t VArrayBoolean::GetValueKind() const { return kValueArrayFirst; }

int32_t VArrayBoolean::GetElementKind() const { return kValueBoolean; }

bool VArrayBoolean::Bit(int32_t n) const {
  BlockLock lock(*this);
  const char* data = lock.Element(1);
  return (static_cast<uint8_t>(data[(n - 1) / 8]) >> ((n - 1) % 8)) & 1;
}

void VArrayBoolean::SetBit(int32_t n, bool value) {
  BlockLock lock(*this);
  char* byte = lock.Element(1) + (n - 1) / 8;
  uint8_t mask = uint8_t(1 << ((n - 1) % 8));
  *byte = char(value ? (uint8_t(*byte) | mask) : (uint8_t(*byte) & ~mask));
}

bool VArrayBoolean::GetBoolean(int32_t n) const { return CheckIndex(n) && Bit(n); }

int16_t VArrayBoolean::GetWord(int32_t n) const { return GetBoolean(n) ? 1 : 0; }

int32_t VArrayBoolean::GetLong(int32_t n) const { return GetBoolean(n) ? 1 : 0; }

int32_t VArrayBoolean::GetHour(int32_t n) const { return GetBoolean(n) ? 1 : 0; }

double VArrayBoolean::GetReal(int32_t n) const { return GetBoolean(n) ? 1.0 : 0.0; }

void VArrayBoolean::CopyToValue(VValue& destination, int32_t n) const { destination.FromLong(GetLong(n)); }

void VArrayBoolean::GetValue(VValue& destination, int32_t n) const { destination.FromBoolean(GetBoolean(n)); }

void VArrayBoolean::FromBoolean(bool value, int32_t n) {
  if (CheckIndex(n)) SetBit(n, value);
}

void VArrayBoolean::FromWord(int16_t value, int32_t n) { FromBoolean(value != 0, n); }

void VArrayBoolean::FromLong(int32_t value, int32_t n) { FromBoolean(value != 0, n); }

void VArrayBoolean::FromHour(int32_t seconds, int32_t n) { FromBoolean(seconds != 0, n); }

void VArrayBoolean::FromReal(double value, int32_t n) { FromBoolean(value != 0.0, n); }

void VArrayBoolean::AssignValue(const VValue& source, int32_t n) { FromBoolean(source.GetLong() != 0, n); }

void VArrayBoolean::FromString(const VString& source, int32_t n) { FromBoolean(source.GetBoolean(), n); }

void VArrayBoolean::FromValue(const VValue& source, int32_t n) { FromBoolean(source.GetBoolean(), n); }

int32_t VArrayBoolean::CompareTo(const VValue& other, int32_t, int32_t n) const {
  bool a = GetBoolean(n);
  bool b = other.GetBoolean();
  return a == b ? 0 : (a ? 1 : -1);
}

bool VArrayBoolean::SetCount(int32_t n, bool reallocate) {
  if (n == fCount) return true;
  if (n < 0) n = 0;
  if (n > fCapacity || reallocate) {
    int64_t capacity = (int64_t(n) + 7) / 8 * 8;
    if (!fBlock || !gDefaultMemoryMgr->SetBlockSizeCleared(fBlock, int32_t(capacity / 8))) return false;
    fCapacity = capacity > INT32_MAX ? INT32_MAX : int32_t(capacity);
  }
  fCount = n;
  if (fCurrent > n) fCurrent = n;
  return true;
}

int32_t VArrayBoolean::FindBoolean(bool value, int32_t start, bool forward, int32_t) const {
  if (fCount == 0 || start < 1 || start > fCount) return -1;
  for (int32_t n = start; n >= 1 && n <= fCount; n += forward ? 1 : -1) {
    if (Bit(n) == value) return n;
  }
  return -1;
}

int32_t VArrayBoolean::FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const {
  return FindBoolean(value.GetBoolean(), start, forward, comparison);
}

void VArrayBoolean::Sort(bool) {}

void VArrayBoolean::Reverse() {}

void VArrayBoolean::ApplyPermutation(const int32_t* permutation) {
  std::vector<bool> old(static_cast<size_t>(fCount));
  for (int32_t i = 0; i < fCount; ++i) old[size_t(i)] = Bit(i + 1);
  for (int32_t i = 0; i < fCount; ++i) SetBit(i + 1, old[size_t(permutation[i])]);
}

// Overlap-safe: the run is copied in the direction that reads each bit before it is overwritten.
// The bits the run uncovers keep what they held.
void VArrayBoolean::MoveElements(int32_t from, int32_t to, int32_t count) {
  if (from < 1 || from > fCount || to < 1 || to > fCount || from == to || count < 1) return;
  if (int64_t(to) + count - 1 > fCapacity) return;
  if (to > from) {
    for (int32_t i = count - 1; i >= 0; --i) SetBit(to + i, from + i <= fCapacity && Bit(from + i));
  } else {
    for (int32_t i = 0; i < count; ++i) SetBit(to + i, from + i <= fCapacity && Bit(from + i));
  }
}

int32_t VArrayBoolean::CompareElements(const void*, const void*) const { return 0; }

int32_t VArrayBoolean::WriteToStream(VStream& stream, int32_t tag) const {
  if (tag == kValueTag) stream.PutLong(GetValueKind());
  stream.PutLong(fCount);
  if (fCount == 0) return stream.GetError();
  BlockLock lock(*this);
  stream.PutData(lock.Element(1), BytesFor(fCount));
  return stream.GetError();
}

int32_t VArrayBoolean::ReadFromStream(VStream& stream, int32_t) {
  int32_t count = stream.GetLong();
  int32_t answer = 0;
  if (!BeginStreamRead(stream, count, BytesFor(count), &answer)) return answer;
  {
    BlockLock lock(*this);
    int32_t bytes = BytesFor(fCount);
    stream.GetData(lock.Element(1), &bytes);
  }
  return EndStreamRead(stream);
}
