// RequestData: the fields of a request read in order, each bounded by what remains: a field that
// runs past the end reads 0 and marks the request short, so that the handler refuses it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "app/network/WireOrder.h"

class RequestData {
 public:
  RequestData(const uint8_t* data, int32_t length) : fData(data), fLength(length < 0 ? 0 : length) {}

  template <std::integral T>
  T Take() {
    if (Remaining() < int32_t(sizeof(T))) {
      fShort = true;
      fAt = fLength;
      return 0;
    }
    const T value = ReadWire<T>(fData + fAt, false);
    fAt += int32_t(sizeof(T));
    return value;
  }

  // A length-prefixed name in a field of `fieldBytes` bytes.
  std::string TakeName(int32_t fieldBytes) {
    if (Remaining() < fieldBytes || fieldBytes < 1) {
      fShort = true;
      fAt = fLength;
      return {};
    }
    const uint8_t n = fData[fAt];
    const int32_t usable = n < fieldBytes ? n : fieldBytes - 1;
    std::string text(reinterpret_cast<const char*>(fData + fAt + 1), size_t(usable));
    fAt += fieldBytes;
    return text;
  }

  void Skip(int32_t bytes) {
    if (bytes > Remaining() || bytes < 0) {
      fShort = true;
      fAt = fLength;
      return;
    }
    fAt += bytes;
  }

  const uint8_t* Rest() const { return fData + fAt; }
  int32_t Remaining() const { return fLength - fAt; }
  bool Short() const { return fShort; }

 private:
  const uint8_t* fData;
  int32_t fLength;
  int32_t fAt = 0;
  bool fShort = false;
};
