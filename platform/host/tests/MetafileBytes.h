// MetafileBytes: hand-built enhanced and Windows metafiles for the tests, written from the formats'
// published record layouts (little-endian fields; EMR_ records of 32-bit type and size; META_
// records of a 32-bit size in words, a 16-bit function and 16-bit parameters).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

class LeBytes {
 public:
  LeBytes& U16(uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
    return *this;
  }
  LeBytes& U32(uint32_t v) {
    U16(v & 0xFFFF);
    return U16(v >> 16);
  }
  LeBytes& I16s(std::initializer_list<int> values) {
    for (int v : values) U16(uint32_t(uint16_t(int16_t(v))));
    return *this;
  }
  LeBytes& I32s(std::initializer_list<int32_t> values) {
    for (int32_t v : values) U32(uint32_t(v));
    return *this;
  }
  void Patch32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  }
  void Patch16(size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  }
  std::vector<uint8_t> b;
};

// An enhanced metafile: the 88-byte header, the records added, the end record.
class EmfBuilder {
 public:
  // frame in hundredths of a millimetre; the reference device of the pixels and millimetres given.
  EmfBuilder(int32_t l, int32_t t, int32_t r, int32_t b, int32_t pixelsX, int32_t pixelsY, int32_t mmX, int32_t mmY) {
    fOut.U32(1).U32(88).I32s({0, 0, 0, 0}).I32s({l, t, r, b}).U32(0x464D4520).U32(0x10000);
    fOut.U32(0).U32(0).U16(8).U16(0).U32(0).U32(0).U32(0).I32s({pixelsX, pixelsY, mmX, mmY});
  }
  // A record of 32-bit fields after its type and size.
  EmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> fields) {
    fOut.U32(type).U32(uint32_t(8 + fields.size() * 4)).I32s(fields);
    ++fRecords;
    return *this;
  }
  // A record given as raw bytes after its type and size (padded to 4 bytes).
  EmfBuilder& Raw(uint32_t type, const LeBytes& body) {
    size_t size = 8 + ((body.b.size() + 3) & ~size_t(3));
    fOut.U32(type).U32(uint32_t(size));
    fOut.b.insert(fOut.b.end(), body.b.begin(), body.b.end());
    fOut.b.resize(fOut.b.size() + (size - 8 - body.b.size()), 0);
    ++fRecords;
    return *this;
  }
  std::vector<uint8_t> Bytes() {
    LeBytes all = fOut;
    all.U32(14).U32(20).U32(0).U32(16).U32(20);
    all.Patch32(48, uint32_t(all.b.size()));
    all.Patch32(52, fRecords + 2);
    return all.b;
  }

 private:
  LeBytes fOut;
  uint32_t fRecords = 0;
};

// A Windows metafile: the 18-byte header, the records added, the end record; optionally behind a
// placeable header with its box and units per inch.
class WmfBuilder {
 public:
  WmfBuilder& Record(uint16_t function, std::initializer_list<int> words) {
    fRecords.U32(uint32_t(3 + words.size())).U16(function).I16s(words);
    fLargest = std::max<uint32_t>(fLargest, uint32_t(3 + words.size()));
    return *this;
  }
  std::vector<uint8_t> Bytes(uint16_t objects) const {
    LeBytes all;
    LeBytes records = fRecords;
    records.U32(3).U16(0);
    all.U16(1).U16(9).U16(0x0300).U32(uint32_t((18 + records.b.size()) / 2)).U16(objects).U32(fLargest).U16(0);
    all.b.insert(all.b.end(), records.b.begin(), records.b.end());
    return all.b;
  }
  std::vector<uint8_t> Placeable(uint16_t objects, int left, int top, int right, int bottom, uint16_t inch) const {
    LeBytes head;
    head.U32(0x9AC6CDD7).U16(0).I16s({left, top, right, bottom}).U16(inch).U32(0);
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(head.b[i] | (head.b[i + 1] << 8));
    head.U16(sum);
    std::vector<uint8_t> bits = Bytes(objects);
    head.b.insert(head.b.end(), bits.begin(), bits.end());
    return head.b;
  }

 private:
  LeBytes fRecords;
  uint32_t fLargest = 3;
};
