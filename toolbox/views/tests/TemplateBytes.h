// TemplateBytes: a view template's fields in host order, as the resource file's writer takes them,
// for the tests, the test programs and the fuzz seeds that build templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TemplateBytes {
 public:
  TemplateBytes& Long(int32_t value) { return Put(&value, 4); }
  TemplateBytes& Short(int16_t value) { return Put(&value, 2); }
  TemplateBytes& Byte(uint8_t value) { return Put(&value, 1); }
  // For the resources that keep their file's order when loaded.
  TemplateBytes& BigEndianShort(int16_t value) { return Byte(uint8_t(uint16_t(value) >> 8)).Byte(uint8_t(value)); }
  // A four-character code written as text ("TEXT"), as a long.
  TemplateBytes& Code(const char* code) {
    return Long(int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                        uint32_t(uint8_t(code[2])) << 8 | uint8_t(code[3])));
  }
  // A length-prefixed text in a field of the size (0: just the text).
  TemplateBytes& Text(const std::string& text, size_t field = 0) {
    Byte(uint8_t(text.size()));
    Put(text.data(), text.size());
    for (size_t n = text.size() + 1; n < field; ++n) Byte(0);
    return *this;
  }
  TemplateBytes& Zeros(size_t count) {
    fData.insert(fData.end(), count, 0);
    return *this;
  }
  const std::vector<uint8_t>& Data() const { return fData; }

 private:
  TemplateBytes& Put(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    fData.insert(fData.end(), bytes, bytes + size);
    return *this;
  }
  std::vector<uint8_t> fData;
};
