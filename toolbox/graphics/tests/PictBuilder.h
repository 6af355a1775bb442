// PictBuilder: writes PICT bytes for the tests, opcodes and data big-endian behind a header kept
// in host order (as a picture value holds it), or behind a big-endian header and a file header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"

class PictBuilder {
 public:
  // Header: size 0, frame 0, 0, bottom, right, in host order; then the version 2 opening.
  explicit PictBuilder(int16_t bottom = 20, int16_t right = 30, bool withVersion = true) {
    for (int16_t v : {int16_t(0), int16_t(0), int16_t(0), bottom, right}) HostWord(v);
    if (withVersion) Word(0x0011).Word(0x02FF);
  }

  PictBuilder& Word(uint16_t v) {
    fBytes.push_back(uint8_t(v >> 8));
    fBytes.push_back(uint8_t(v));
    return *this;
  }
  PictBuilder& Long(uint32_t v) { return Word(uint16_t(v >> 16)).Word(uint16_t(v)); }
  PictBuilder& Byte(uint8_t v) {
    fBytes.push_back(v);
    return *this;
  }
  PictBuilder& Bytes(std::initializer_list<uint8_t> bytes) {
    fBytes.insert(fBytes.end(), bytes);
    return *this;
  }
  PictBuilder& Zeros(size_t count) {
    fBytes.insert(fBytes.end(), count, 0);
    return *this;
  }
  PictBuilder& Text(const std::string& text) {
    Byte(uint8_t(text.size()));
    fBytes.insert(fBytes.end(), text.begin(), text.end());
    return *this;
  }
  PictBuilder& PadToEven() {
    if (fBytes.size() % 2) Byte(0);
    return *this;
  }
  // A direct-bits record (pack type 1, 16-bit pixels, the given component size) of w x h pixels.
  PictBuilder& DirectBits(uint16_t opcode, int16_t w, int16_t h, int16_t componentSize) {
    Word(opcode).Long(0x000000FF).Word(uint16_t(0x8000 | (w * 2)));
    Word(0).Word(0).Word(uint16_t(h)).Word(uint16_t(w));  // bounds
    Word(0).Word(1).Long(0).Long(0x00480000).Long(0x00480000);
    Word(16).Word(16).Word(3).Word(uint16_t(componentSize)).Long(0).Long(0).Long(0);
    Word(0).Word(0).Word(uint16_t(h)).Word(uint16_t(w));  // source
    Word(0).Word(0).Word(uint16_t(h)).Word(uint16_t(w));  // destination
    Word(0);                                              // mode
    return Zeros(size_t(2 * w * h)).PadToEven();
  }
  // The header of an 8-bit packed pixel map (one colour, black) of the bounds, drawn onto 0, 0,
  // 20, 20; its rows follow, each a count (16-bit above 250 row bytes) and the packed bytes.
  PictBuilder& PackedMap(int16_t top, int16_t bottom, int16_t width, uint16_t rowBytes) {
    Word(0x0098).Word(uint16_t(0x8000 | rowBytes));
    Word(uint16_t(top)).Word(0).Word(uint16_t(bottom)).Word(uint16_t(width));
    Word(0).Word(0).Long(0).Long(0x00480000).Long(0x00480000);
    Word(0).Word(8).Word(1).Word(8).Long(0).Long(0).Long(0);
    Long(0).Word(0).Word(0).Word(0).Word(0).Word(0).Word(0);  // colour table: one entry, black
    Word(0).Word(0).Word(20).Word(20);                        // source
    Word(0).Word(0).Word(20).Word(20);                        // destination
    return Word(0);                                           // mode
  }
  PictBuilder& End() { return PadToEven().Word(0x00FF); }

  // The bytes with a 512-byte file header in front and the picture header big-endian.
  std::vector<uint8_t> FileBytes() const {
    std::vector<uint8_t> file(512, 0);
    file.insert(file.end(), fBytes.begin(), fBytes.end());
    for (size_t i = 512; i < 522; i += 2) std::swap(file[i], file[i + 1]);
    return file;
  }

  // A new handle holding the bytes, as a picture value holds them; null when none can be had.
  TbHandle NewHandle() const {
    TbHandle handle = TbNewHandle(Size());
    if (handle) std::copy(fBytes.begin(), fBytes.end(), *handle);
    return handle;
  }

  const std::vector<uint8_t>& Bytes() const { return fBytes; }
  int32_t Size() const { return int32_t(fBytes.size()); }
  const uint8_t* Data() const { return fBytes.data(); }

 private:
  void HostWord(int16_t v) {
    fBytes.push_back(uint8_t(v));
    fBytes.push_back(uint8_t(uint16_t(v) >> 8));
  }
  std::vector<uint8_t> fBytes;
};
