// VStream: the abstract byte stream. It fixes what every stream shares: typed reads and writes
// converted between the stream's byte order and the caller's, and a sticky error that turns every
// later typed operation into a no-op once something failed. Each kind supplies the raw operations.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ReadBounds.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VFileError.h"
#include "toolbox/values/VObject.h"

class VStreamLimiter;

class VStream : public VObject {
 public:
  VStream() = default;
  VStream(const VStream&) = delete;
  VStream& operator=(const VStream&) = delete;

  // The raw operations, in the order every kind implements them.
  virtual int16_t OpenReading() = 0;
  virtual int16_t OpenWriting() = 0;
  virtual int16_t CloseReading() = 0;  // answers the error as it stood; leaves 201
  virtual int16_t CloseWriting(bool cut) = 0;
  virtual int16_t PutRawData(const void* data, int32_t count) = 0;
  virtual int16_t GetRawData(void* buffer, int32_t* count) = 0;  // count: asked in, delivered out
  virtual int32_t GetSize() = 0;
  virtual int32_t GetPos() = 0;  // -1 when closed or after a serious error
  virtual int16_t SetSize(int32_t size) = 0;
  virtual int16_t SetPos(int32_t position) = 0;  // clears an error of 200 or less
  virtual int16_t MovePos(int32_t offset) = 0;
  // 1-based index of the next occurrence at or after the position, 0 when absent; words and
  // longs are compared as held in memory.
  virtual int32_t FindByte(uint8_t value) = 0;
  virtual int32_t FindWord(int16_t value) = 0;
  virtual int32_t FindLong(int32_t value) = 0;
  // The bytes left to read: the size less the position, 0 past the end, kRemainingUnknown for a
  // stream without a size (the archive layers).
  virtual int64_t GetRemaining();

  // For each argument: kSetLittleEndian stores 2, kSetBigEndian 1, kKeepByteOrder nothing, and
  // any other value is stored as it is.
  void SetByteOrder(int16_t streamOrder, int16_t hostOrder);
  void GetByteOrder(int16_t* streamOrder, int16_t* hostOrder) const;
  bool NeedsSwap() const;
  int16_t GetError() const { return fError; }

  // The details of failures of the files and streams below this one.
  VFileErrorStack& GetErrorStack() { return fErrorStack; }
  const VFileErrorStack& GetErrorStack() const { return fErrorStack; }

  void SetLimiter(VStreamLimiter* limiter) { fLimiter = limiter; }  // not owned
  VStreamLimiter* GetLimiter() const { return fLimiter; }

  // Typed items. While an error is pending, reads deliver 0 and leave out-parameters untouched,
  // and writes write nothing; an item the stream holds only part of is delivered as 0. The forms
  // answering the stream allow chained writes.
  uint8_t GetByte();
  int16_t GetByteInto(uint8_t* value);
  VStream& PutByte(uint8_t value);
  int16_t PutByteChecked(uint8_t value);

  int16_t GetWord();
  int16_t GetWordInto(int16_t* value);
  VStream& PutWord(int16_t value);
  int16_t PutWordChecked(int16_t value);

  int32_t GetLong();
  int16_t GetLongInto(int32_t* value);
  VStream& PutLong(int32_t value);
  int16_t PutLongChecked(int32_t value);

  int64_t GetLong8();
  VStream& PutLong8(int64_t value);
  int16_t PutLong8Checked(int64_t value);

  double GetReal();
  VStream& PutReal(double value);
  int16_t PutRealChecked(double value);

  // count: the items asked in, the whole items delivered out.
  int16_t GetWords(int16_t* values, int32_t* count);
  int16_t GetLongs(int32_t* values, int32_t* count);
  int16_t GetReals(double* values, int32_t* count);
  // The caller's array is never changed; a converted copy is written when the orders differ.
  int16_t PutWords(const int16_t* values, int32_t count);
  int16_t PutWordsChecked(const int16_t* values, int32_t count);
  int16_t PutLongs(const int32_t* values, int32_t count);
  int16_t PutReals(const double* values, int32_t count);

  // Raw bytes, unconverted. ReadData also sets the count to 0 when the limiter refuses.
  int16_t GetData(void* buffer, int32_t* count);
  int16_t ReadData(void* buffer, int32_t* count);
  int16_t PutData(const void* data, int32_t count);
  int16_t WriteData(const void* data, int32_t count);

  // A 32-bit length, then the bytes unconverted. GetHandle answers a new handle or null.
  TbHandle GetHandle();
  VStream& PutHandle(TbHandle handle);

  // Every reader asks this of a count it read before the count sizes anything: true when count
  // items of at least itemBytes each can still follow. Otherwise the stream stores 200, as the
  // short read would have, so that the reader answers it and reads nothing more.
  bool CanHold(int64_t count, int64_t itemBytes);

  // Two upper-case hexadecimal digits per byte, the high nibble first.
  int16_t PutHex(const void* data, int32_t count);

  // The object reads or writes itself; withKind writes under the tag 'VVAL', so that a value
  // writes its kind first. Both answer the stream's error afterwards.
  int16_t ReadObject(VObject& object);
  int16_t WriteObject(const VObject& object, bool withKind);

 protected:
  int16_t fStreamOrder = kByteOrderLittleEndian;
  int16_t fHostOrder = kByteOrderLittleEndian;
  int16_t fError = kStreamNotOpen;
  VFileErrorStack fErrorStack;
  VStreamLimiter* fLimiter = nullptr;

 private:
  bool Refused(int32_t byteCount);
  int16_t ReadItem(void* item, int32_t size);
  int16_t WriteItem(const void* item, int32_t size);
  template <typename T>
  int16_t ReadArray(T* values, int32_t* count);
  template <typename T>
  int16_t WriteArray(const T* values, int32_t count);
};
