// VStream: the typed operations all go through the two raw ones. An item is converted in a copy
// on its way out, so a write never changes the caller's data; arrays are converted in place on
// their way in, including the whole items of a short read.
#include "toolbox/values/VStream.h"

#include <cstring>

#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStreamLimiter.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kLengthSize = 4;

// Reverses the bytes of each item where it lies. A size of 1 reaches the default branch, so single
// bytes can take the same path as the larger items and stay as they are.
void SwapItems(void* items, int32_t size, int32_t count) {
  auto* p = static_cast<uint8_t*>(items);
  for (int32_t i = 0; i < count; ++i, p += size) {
    switch (size) {
      case 2: SwapBytes16(p); break;
      case 4: SwapBytes32(p); break;
      case 8: SwapBytes64(p); break;
      default: break;
    }
  }
}

int16_t StoredOrder(int16_t requested, int16_t current) {
  switch (requested) {
    case kSetLittleEndian: return kByteOrderLittleEndian;
    case kSetBigEndian: return kByteOrderBigEndian;
    case kKeepByteOrder: return current;
    default: return requested;
  }
}

// A byte count that cannot be told in 32 bits is asked for as the largest one that can.
int32_t ClampedCount(int64_t bytes) { return bytes > INT32_MAX ? INT32_MAX : int32_t(bytes); }

}  // namespace

// Each order falls back on its own current value, so one can be changed while kKeepByteOrder
// preserves the other.
void VStream::SetByteOrder(int16_t streamOrder, int16_t hostOrder) {
  fStreamOrder = StoredOrder(streamOrder, fStreamOrder);
  fHostOrder = StoredOrder(hostOrder, fHostOrder);
}

void VStream::GetByteOrder(int16_t* streamOrder, int16_t* hostOrder) const {
  *streamOrder = fStreamOrder;
  *hostOrder = fHostOrder;
}

// Any value other than kByteOrderLittleEndian counts as the opposite order. Stream 1 with host 2
// swaps; stream 1 with host 0 does not, because neither is little-endian.
bool VStream::NeedsSwap() const {
  return (fStreamOrder == kByteOrderLittleEndian) != (fHostOrder == kByteOrderLittleEndian);
}

// Asked after the caller has found fError to be 0, so a refusal never replaces an earlier error.
// The refusal is itself sticky: it stops the later typed operations as well.
bool VStream::Refused(int32_t byteCount) {
  if (!fLimiter || !fLimiter->Refuses(byteCount)) return false;
  fError = kStreamRefused;
  return true;
}

// The bytes of a short read are no value: the item stays 0.
int16_t VStream::ReadItem(void* item, int32_t size) {
  // Returns without touching the item, so the callers set their variable to 0 first.
  if (fError != 0 || Refused(size)) return fError;
  int32_t count = size;
  fError = GetRawData(item, &count);
  if (count != size) {
    std::memset(item, 0, size_t(size));
    // A raw read may deliver too little without reporting an error; the shortfall then becomes one
    // here. An error that the raw read did report is kept.
    if (fError == 0) fError = kStreamEndOfData;
  } else if (NeedsSwap()) {
    SwapItems(item, size, 1);
  }
  return fError;
}

int16_t VStream::WriteItem(const void* item, int32_t size) {
  if (fError != 0 || Refused(size)) return fError;
  // Eight bytes hold the largest typed item, a long8 or a real; a bigger size passed to this
  // method would overrun the copy.
  uint8_t copy[8];
  std::memcpy(copy, item, size_t(size));
  if (NeedsSwap()) SwapItems(copy, size, 1);
  fError = PutRawData(copy, size);
  return fError;
}

template <typename T>
int16_t VStream::ReadArray(T* values, int32_t* count) {
  if (fError != 0 || *count <= 0) {
    *count = 0;
    return fError;
  }
  // The product is formed in 64 bits and then clamped: 600,000,000 longs make 2,400,000,000 bytes,
  // which the limiter sees as 2,147,483,647 and not as a negative number.
  if (Refused(ClampedCount(int64_t(*count) * int64_t(sizeof(T))))) {
    *count = 0;
    return fError;
  }
  int32_t bytes = ClampedCount(int64_t(*count) * int64_t(sizeof(T)));
  // bytes comes back as the amount delivered, and the division keeps the whole items: 10 bytes of
  // longs give a count of 2, and the last 2 bytes are left unconverted.
  fError = GetRawData(values, &bytes);
  *count = bytes / int32_t(sizeof(T));
  if (NeedsSwap()) SwapItems(values, sizeof(T), *count);
  return fError;
}

template <typename T>
int16_t VStream::WriteArray(const T* values, int32_t count) {
  if (fError != 0 || count <= 0) return fError;
  int64_t wide = int64_t(count) * int64_t(sizeof(T));
  if (Refused(ClampedCount(wide))) return fError;
  // An array too large for a 32-bit byte count is turned down as a whole, before anything is
  // written; reads are clamped instead.
  if (wide > INT32_MAX) return fError = kStreamNoMemory;
  auto bytes = int32_t(wide);
  // With equal orders the caller's array goes straight to the raw write and no memory is needed.
  if (!NeedsSwap()) return fError = PutRawData(values, bytes);
  // The copy covers the whole array, so that the data still leaves in a single raw write. It is
  // released below whether or not that write succeeds.
  char* copy = gDefaultMemoryMgr->NewPtr(bytes);
  if (!copy) return fError = kStreamNoMemory;
  std::memcpy(copy, values, size_t(bytes));
  SwapItems(copy, sizeof(T), count);
  fError = PutRawData(copy, bytes);
  gDefaultMemoryMgr->DisposePtr(copy);
  return fError;
}

uint8_t VStream::GetByte() {
  uint8_t value = 0;
  ReadItem(&value, 1);
  return value;
}

int16_t VStream::GetByteInto(uint8_t* value) {
  // The early return is what keeps the caller's variable intact under a pending error. A failure
  // during this read does store 0, because the local value is copied out either way. The word and
  // long forms work alike.
  if (fError != 0) return fError;
  uint8_t read = 0;
  ReadItem(&read, 1);
  *value = read;
  return fError;
}

VStream& VStream::PutByte(uint8_t value) {
  WriteItem(&value, 1);
  return *this;
}

int16_t VStream::PutByteChecked(uint8_t value) { return WriteItem(&value, 1); }

int16_t VStream::GetWord() {
  int16_t value = 0;
  ReadItem(&value, 2);
  return value;
}

int16_t VStream::GetWordInto(int16_t* value) {
  if (fError != 0) return fError;
  int16_t read = 0;
  ReadItem(&read, 2);
  *value = read;
  return fError;
}

VStream& VStream::PutWord(int16_t value) {
  WriteItem(&value, 2);
  return *this;
}

int16_t VStream::PutWordChecked(int16_t value) { return WriteItem(&value, 2); }

int32_t VStream::GetLong() {
  int32_t value = 0;
  ReadItem(&value, 4);
  return value;
}

int16_t VStream::GetLongInto(int32_t* value) {
  if (fError != 0) return fError;
  int32_t read = 0;
  ReadItem(&read, 4);
  *value = read;
  return fError;
}

VStream& VStream::PutLong(int32_t value) {
  WriteItem(&value, 4);
  return *this;
}

int16_t VStream::PutLongChecked(int32_t value) { return WriteItem(&value, 4); }

int64_t VStream::GetLong8() {
  int64_t value = 0;
  ReadItem(&value, 8);
  return value;
}

VStream& VStream::PutLong8(int64_t value) {
  WriteItem(&value, 8);
  return *this;
}

int16_t VStream::PutLong8Checked(int64_t value) { return WriteItem(&value, 8); }

double VStream::GetReal() {
  double value = 0.0;
  ReadItem(&value, 8);
  return value;
}

VStream& VStream::PutReal(double value) {
  WriteItem(&value, 8);
  return *this;
}

int16_t VStream::PutRealChecked(double value) { return WriteItem(&value, 8); }

int16_t VStream::GetWords(int16_t* values, int32_t* count) { return ReadArray(values, count); }

int16_t VStream::GetLongs(int32_t* values, int32_t* count) { return ReadArray(values, count); }

int16_t VStream::GetReals(double* values, int32_t* count) { return ReadArray(values, count); }

int16_t VStream::PutWords(const int16_t* values, int32_t count) { return WriteArray(values, count); }

int16_t VStream::PutWordsChecked(const int16_t* values, int32_t count) { return PutWords(values, count); }

int16_t VStream::PutLongs(const int32_t* values, int32_t count) { return WriteArray(values, count); }

int16_t VStream::PutReals(const double* values, int32_t count) { return WriteArray(values, count); }

// The bytes go to the buffer as they are stored; NeedsSwap plays no part, so a caller reading
// numbers this way has to convert them.
int16_t VStream::GetData(void* buffer, int32_t* count) {
  if (fError != 0) {
    *count = 0;
    return fError;
  }
  if (Refused(*count)) return fError;
  return fError = GetRawData(buffer, count);
}

int16_t VStream::ReadData(void* buffer, int32_t* count) {
  // Decided before GetData is called, because the count has to be cleared here on a refusal.
  if (fError == 0 && fLimiter && fLimiter->Refuses(*count)) {
    fError = kStreamRefused;
    *count = 0;
    return fError;
  }
  return GetData(buffer, count);
}

int16_t VStream::PutData(const void* data, int32_t count) {
  if (fError != 0 || Refused(count)) return fError;
  return fError = PutRawData(data, count);
}

int16_t VStream::WriteData(const void* data, int32_t count) { return PutData(data, count); }

// A negative size or position means that the stream cannot tell. Otherwise size 100 at position 40
// leaves 60, and position 120 leaves 0 rather than a negative number. The subtraction is done in
// 64 bits.
int64_t VStream::GetRemaining() {
  int32_t size = GetSize();
  int32_t position = GetPos();
  if (size < 0 || position < 0) return kRemainingUnknown;
  return position >= size ? 0 : int64_t(size) - position;
}

bool VStream::CanHold(int64_t count, int64_t itemBytes) {
  // An earlier error is kept and answers false before the stream is asked for its size.
  if (fError != 0) return false;
  if (CountFits(count, itemBytes, GetRemaining())) return true;
  fError = kStreamEndOfData;
  return false;
}

// The length is tested for a read error, the limiter and the remaining data, in that order, before
// it sizes the block. The limiter is asked about the bytes plus the 4 of the length, added in 64
// bits so that a length near the 32-bit maximum cannot wrap.
TbHandle VStream::GetHandle() {
  int32_t length = GetLong();
  if (fError != 0 || Refused(ClampedCount(int64_t(length) + kLengthSize)) || !CanHold(length, 1)) return nullptr;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  TbHandle handle = manager->NewBlock(length, 0);
  if (!handle) {
    fError = kStreamNoMemory;
    return nullptr;
  }
  int32_t count = length;
  fError = GetRawData(manager->LockBlock(handle), &count);
  manager->UnlockBlock(handle);
  // The handle passes to the caller when the read was complete; in every other case the block is
  // disposed of here, so nobody receives a partly filled one.
  if (fError == 0 && count == length) return handle;
  manager->DisposeBlock(handle);
  return nullptr;
}

VStream& VStream::PutHandle(TbHandle handle) {
  if (fError != 0) return *this;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  int32_t length = manager->GetBlockSize(handle);
  // Asked for length and bytes together before the length is written, so that a refusal of the
  // whole does not leave a length in the stream with no data behind it.
  if (Refused(ClampedCount(int64_t(length) + kLengthSize))) return *this;
  PutLong(length);
  // An empty block is complete once its length of 0 is written, so it is never locked.
  if (fError != 0 || length == 0) return *this;
  fError = PutRawData(manager->LockBlock(handle), length);
  manager->UnlockBlock(handle);
  return *this;
}

// Digits go out one raw write at a time, and the loop ends at the first error. The byte 0x3C gives
// index 3 and then index 12, written as "3C". The limiter is asked once, for two bytes per input
// byte.
int16_t VStream::PutHex(const void* data, int32_t count) {
  if (fError != 0 || Refused(ClampedCount(2 * int64_t(count)))) return fError;
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const uint8_t*>(data);
  for (int32_t i = 0; i < count && fError == 0; ++i) {
    fError = PutRawData(&kDigits[bytes[i] >> 4], 1);
    if (fError == 0) fError = PutRawData(&kDigits[bytes[i] & 15], 1);
  }
  return fError;
}

int16_t VStream::ReadObject(VObject& object) {
  if (fError != 0) return fError;
  object.ReadFromStream(*this, 0);
  return fError;
}

int16_t VStream::WriteObject(const VObject& object, bool withKind) {
  if (fError != 0) return fError;
  object.WriteToStream(*this, withKind ? kValueTag : 0);
  return fError;
}
