// FormBytes: format-13 form resources built entry by entry for the tests, in either byte order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FormBytes {
 public:
  explicit FormBytes(bool bigEndian = false) : fBig(bigEndian) {}
  FormBytes& Word(int32_t v) {
    const uint16_t w = uint16_t(v);
    if (fBig) bytes.insert(bytes.end(), {uint8_t(w >> 8), uint8_t(w)});
    else bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
    return *this;
  }
  FormBytes& Long(uint32_t v) {
    return fBig ? Word(int32_t(v >> 16)).Word(int32_t(v & 0xFFFF)) : Word(int32_t(v & 0xFFFF)).Word(int32_t(v >> 16));
  }
  FormBytes& Byte(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  FormBytes& Text(const std::string& s) {
    bytes.push_back(uint8_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    if (bytes.size() & 1) bytes.push_back(0);
    return *this;
  }
  FormBytes& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  FormBytes& Rect(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    return Word(top).Word(left).Word(bottom).Word(right);
  }
  FormBytes& Head(int16_t pages) { return Word(13).Word(pages); }
  FormBytes& Entry(uint8_t type) { return Byte(type).Byte(0); }
  FormBytes& End() { return Entry(0); }
  // A filled rectangle: pens 1, frame colour `fore`, fill `back`.
  FormBytes& Shape(uint8_t type, int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t fore, int16_t back) {
    Entry(type).Rect(top, left, bottom, right).Word(1).Word(1).Zeros(18).Word(fore).Word(back);
    return *this;
  }
  FormBytes& StaticText(int16_t top, int16_t left, int16_t bottom, int16_t right, const std::string& text) {
    Entry(5).Rect(top, left, bottom, right).Word(0).Word(12).Zeros(12).Word(0).Word(1001).Word(int32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (bytes.size() & 1) bytes.push_back(0);
    return *this;
  }
  // An active object of that kind bound to the variable, its method and events, its title, its font.
  FormBytes& Active(uint8_t kind, int16_t top, int16_t left, int16_t bottom, int16_t right, const std::string& variable,
                    const std::string& title, int16_t method = 0, uint32_t events = 0, uint8_t flags = 0x30,
                    uint8_t action = 0, int16_t font = 0, int16_t size = 12) {
    Entry(9).Rect(top, left, bottom, right).Byte(0).Byte(flags).Word(method).Long(events).Long(0);
    Word(font).Byte(0).Byte(0).Word(size).Byte(0).Byte(0).Word(0).Word(1001).Byte(kind).Byte(action).Zeros(8);
    Text(variable);
    // The title is the display format that follows the entry block.
    return title.empty() ? Word(0) : Word(1).Zeros(68).Text(title);
  }
  // A group: its members follow, ended by their own End().
  FormBytes& Group(int16_t top, int16_t left, int16_t bottom, int16_t right) { return Entry(18).Rect(top, left, bottom, right); }
  // A field of the table index and number with its display format, and the entry settings' 68
  // bytes and filter text when given; flags 0x30 let it take the focus by click and by tab.
  FormBytes& Field(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t table, int16_t field,
                   const std::vector<uint8_t>* entry = nullptr, const std::string& filter = std::string(),
                   const std::string& format = std::string(), uint8_t flags = 0x30) {
    Entry(1).Rect(top, left, bottom, right).Word(table).Word(field).Word(0).Word(12).Byte(0).Byte(0).Word(0);
    Byte(flags).Byte(1).Word(0).Word(1001).Word(0).Text(format);
    if (!entry) return Word(0);
    Word(1);
    bytes.insert(bytes.end(), entry->begin(), entry->end());
    return Text(filter);
  }
  std::vector<uint8_t> bytes;
  bool BigEndian() const { return fBig; }

 private:
  bool fBig;
};
