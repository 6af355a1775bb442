// ValueCodes: the codes of the value and container toolbox in one place: the results its stream
// operations add to those of the streams, the value kinds, the character sets and storage kinds of
// strings, and the tag under which values stream themselves.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Results of the stream and content operations that the toolbox answers itself.
constexpr int32_t kNotSupported = -2;     // the class does not stream
constexpr int32_t kStringStreamEmpty = -3;  // a string read found no string
constexpr int32_t kStringTooLong = 100;   // a string read found more than the capacity; skipped

// The tag under which a value writes its kind code first.
constexpr int32_t kValueTag = int32_t(TbFourCC("VVAL"));

// What CompareTo answers for values that cannot be compared (the empty value, lists).
constexpr int32_t kCompareImpossible = -1000;

// Results of the containers.
constexpr int32_t kKeyNotFound = -1000;         // a keyed collection holds no such record, or its walk ended
constexpr int32_t kNotAnObjectArray = -1;       // a stream without an object array, or of a refused version
constexpr int32_t kStreamVITEndOfData = -39;    // a handle record stream read past its end
constexpr int32_t kStreamVITNotAtEnd = -1;      // a handle record stream written anywhere but at its end
constexpr int32_t kStreamVITNoMemory = -108;   // no room for a block read from a record stream

// Value kinds, as GetValueKind answers them. An array's kind is its element's kind plus 99.
enum : int32_t {
  kValueEmpty = 0,
  kValueBoolean = 1,
  kValueWord = 2,
  kValueLong = 3,
  kValueBigInteger = 4,
  kValueReal = 5,
  kValueHour = 6,
  kValueDate = 7,
  kValueString = 8,
  kValueBlob = 9,
  kValuePicture = 10,
  kValueMoney = 11,
  kValueLong8 = 12,
  kValuePointer = 13,
  kValueArrayOffset = 99,
  kValueArrayFirst = 100,  // array of Booleans
  kValueArrayLast = 109,   // array of pictures
};

// Character sets of strings. UTF-8 is only a source or target of conversions.
enum : int32_t {
  kCharSetOwn = -1,
  kCharSetMac = 0,
  kCharSetAnsi = 1,
  kCharSetUnicode = 2,
  kCharSetUtf8 = 3,
};

// Storage kinds of strings (GetStorageKind, NewStringOfStorageKind).
enum : int32_t {
  kStorageUniInMem = 1,
  kStorageUniText = 2,
  kStorageMacInMem = 3,
  kStorageMacText = 4,
  kStorageAnsiInMem = 5,
  kStorageAnsiText = 6,
};
