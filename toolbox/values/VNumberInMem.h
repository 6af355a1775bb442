// VNumberInMem: what the scalar values stored as a number (Word, Long, Long8, Real and Hour) share:
// reading and setting every number kind under the rules of ScalarConversions, the stream form in
// the stream's byte order, and by default the value's own kind (the storage's: Word, Long, Long8
// or Real) for copies, texts, comparison and what is taken from another value. A kind overrides
// where it differs.
#pragma once

#include <type_traits>

#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/VScalarInMem.h"
#include "toolbox/values/VString.h"

template <typename T>
class VNumberInMem : public VScalarInMem<T> {
  static_assert(kIsNumberStorage<T>);

 public:
  bool IsNumeric() const override { return true; }
  bool GetBoolean(int32_t = -1) const override { return Get() != 0; }
  int16_t GetWord(int32_t = -1) const override { return WordOfNumber(Get()); }
  int32_t GetLong(int32_t = -1) const override { return LongOfNumber(Get()); }
  int64_t GetLong8(int32_t = -1) const override { return Long8OfNumber(Get()); }
  int32_t GetHour(int32_t = -1) const override { return LongOfNumber(Get()); }
  double GetReal(int32_t = -1) const override { return double(Get()); }
  void CopyToValue(VValue& destination, int32_t = -1) const override { PutOwnKind(destination, Get()); }
  void GetString(VString& destination, const VString* format = nullptr, int32_t = -1) const override {
    PutOwnKind(destination, Get());
    if (format && format->GetLength() > 0) destination.ApplyNumberFormat(*format);
  }
  void GetValue(VValue& destination, int32_t = -1) const override { PutOwnKind(destination, Get()); }

  void FromBoolean(bool value, int32_t = -1) override { Store(value ? 1 : 0); }
  void FromWord(int16_t value, int32_t = -1) override { Store(value); }
  void FromLong(int32_t value, int32_t = -1) override { Store(NumberOfInteger<T>(value)); }
  void FromLong8(int64_t value, int32_t = -1) override { Store(NumberOfInteger<T>(value)); }
  void FromHour(int32_t seconds, int32_t = -1) override { Store(NumberOfInteger<T>(seconds)); }
  void FromReal(double value, int32_t = -1) override { Store(NumberOfReal<T>(value)); }
  // Assigning takes only the null flag of a null source; FromValue takes its value as well.
  void AssignValue(const VValue& source, int32_t = -1) override {
    this->SetNull(source.IsNull());
    if (!source.IsNull()) Put(GetOwnKind<T>(source));
  }
  void FromString(const VString& source, int32_t = -1) override {
    this->SetNull(source.IsNull());
    if (!source.IsNull()) Put(GetOwnKind<T>(source));
  }
  void FromValue(const VValue& source, int32_t = -1) override {
    Put(GetOwnKind<T>(source));
    this->SetNull(source.IsNull());
  }
  int32_t CompareTo(const VValue& other, int32_t = 0, int32_t = -1) const override {
    return CompareScalars<T>(Get(), GetOwnKind<T>(other));
  }

  // A value over no storage skips its bytes.
  int32_t ReadFromStream(VStream& stream, int32_t) override {
    if (!this->fValue) {
      stream.MovePos(int32_t(sizeof(T)));
    } else if constexpr (std::is_same_v<T, int16_t>) {
      *this->fValue = stream.GetWord();
    } else if constexpr (std::is_same_v<T, int32_t>) {
      *this->fValue = stream.GetLong();
    } else if constexpr (std::is_same_v<T, int64_t>) {
      *this->fValue = stream.GetLong8();
    } else {
      *this->fValue = stream.GetReal();
    }
    return stream.GetError();
  }
  int32_t WriteToStream(VStream& stream, int32_t tag) const override {
    this->WriteKind(stream, tag);
    if constexpr (std::is_same_v<T, int16_t>) stream.PutWord(Get());
    else if constexpr (std::is_same_v<T, int32_t>) stream.PutLong(Get());
    else if constexpr (std::is_same_v<T, int64_t>) stream.PutLong8(Get());
    else stream.PutReal(Get());
    return stream.GetError();
  }

 protected:
  VNumberInMem(T* storage, bool clear) : VScalarInMem<T>(storage, clear) {}

  using VScalarInMem<T>::Get;
  using VScalarInMem<T>::Put;
  using VScalarInMem<T>::Store;
};
