// StoredFormBytes: the tests' writer of stored forms, byte by byte in the writer's byte order (the
// little-endian order of this program, or the big-endian order of another machine): chunks with
// their identifiers and lengths, 'FORM' groups, and the fields as the chunks lay them out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/MemoryHandles.h"

class StoredFormBytes {
 public:
  explicit StoredFormBytes(bool bigEndian) : fBig(bigEndian) {}

  std::string W(int16_t v) const { return Ordered(&v, 2); }
  std::string L(int32_t v) const { return Ordered(&v, 4); }
  static std::string B(uint8_t v) { return std::string(1, char(v)); }
  static std::string P(const std::string& s) { return B(uint8_t(s.size())) + s; }
  std::string Bounds(int16_t top, int16_t left, int16_t bottom, int16_t right) const {
    return W(top) + W(left) + W(bottom) + W(right);
  }
  std::string Id(const char (&id)[5]) const { return L(int32_t(TbFourCC(id))); }

  std::string Chunk(const char (&id)[5], const std::string& data) const {
    std::string out = Id(id) + L(int32_t(data.size())) + data;
    if (data.size() & 1) out += '\0';
    return out;
  }
  std::string Group(const char (&type)[5], const std::string& chunks) const {
    return Id("FORM") + L(int32_t(chunks.size() + 4)) + Id(type) + chunks;
  }

  // The head of a field or variable: bounds, two flag bytes, two words, the method; the format
  // padded to an even count.
  std::string DataHead(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t method,
                       const std::string& format) const {
    std::string out = Bounds(top, left, bottom, right) + B(1) + B(0) + W(0) + W(0) + W(method) + P(format);
    if ((format.size() + 1) & 1) out += '\0';
    return out;
  }
  std::string Field(int16_t table, int16_t field, const std::string& name, int16_t method, const std::string& format) const {
    return DataHead(10, 20, 30, 120, method, format) + W(field) + W(table) + B(0) + B(0) + L(0) + W(0) + P(name);
  }
  std::string Variable(const std::string& variable, int32_t objectType, const std::string& name,
                       int32_t option = 0) const {
    std::string stored = P(variable);
    stored.resize(stored.size() < 8 ? 8 : stored.size(), '\0');
    return DataHead(40, 20, 60, 120, 0, "") + B(uint8_t(stored.size())) + stored + L(objectType) + L(option) +
           std::string(4, '\0') + W(0) + std::string(2, '\0') + W(0) + L(0) + W(0) + P(name);
  }
  // What a field or variable keeps behind its name: the low events, the flag byte, resizing, the
  // vertical bar, the help tip's parts, transparency, the keyboard layout, then `between` (a
  // variable's two bytes, none for a field), the horizontal bar, the layer and the whole event set.
  std::string DataTail(uint32_t low, uint32_t high, const std::string& between = "") const {
    return L(int32_t(low)) + B(1) + B(0) + B(0) + L(0) + B(0) + L(0) + between + B(0) + B(0) + L(8) +
           L(int32_t(low)) + L(int32_t(high));
  }
  // A field with its look and, after its name, the tail with its events.
  std::string FieldWithEvents(int16_t field, const std::string& name, int16_t look, uint32_t low, uint32_t high) const {
    return DataHead(10, 20, 30, 120, 0, "") + W(field) + W(1) + B(0) + B(0) + L(look) + W(0) + P(name) +
           DataTail(low, high);
  }
  std::string VariableWithEvents(const std::string& variable, int32_t objectType, const std::string& name, int16_t look,
                                 uint32_t low) const {
    std::string stored = P(variable);
    stored.resize(stored.size() < 8 ? 8 : stored.size(), '\0');
    return DataHead(40, 20, 60, 120, 0, "") + B(uint8_t(stored.size())) + stored + L(objectType) + L(0) +
           std::string(4, '\0') + W(0) + std::string(2, '\0') + W(0) + L(look) + W(0) + P(name) +
           DataTail(low, 0, B(0) + B(1));
  }
  // 'FONT': font, size, justification, style, style sheet, its line height.
  std::string Font(int16_t font, int16_t size, int16_t justification, int16_t style, int16_t sheet = -1) const {
    return W(font) + W(size) + W(justification) + W(style) + W(sheet) + W(0);
  }
  // 'FON#': a count, then per font its number and its name, each entry padded to an even length.
  std::string FontTable(const std::initializer_list<std::pair<int16_t, std::string>>& fonts) const {
    std::string out = W(int16_t(fonts.size()));
    for (const auto& [number, name] : fonts) {
      std::string entry = W(number) + P(name);
      if (entry.size() & 1) entry += '\0';
      out += entry;
    }
    return out;
  }
  std::string Text(const std::string& text, const std::string& name) const {
    return Bounds(70, 20, 90, 200) + std::string(9, '\0') + L(int32_t(text.size())) + text + P(name);
  }
  std::string StringList(const std::initializer_list<std::string>& items) const {
    std::string out = Id("STR#") + W(int16_t(items.size()));
    for (const std::string& item : items) out += P(item);
    return out;
  }
  // The form's flags with its six sizes.
  std::string Flags(int16_t width, int16_t height) const {
    return B(0) + L(0) + W(10) + W(800) + W(20) + W(600) + W(width) + W(height) + B(1) + B(0) + B(0) + P("") + P("");
  }

  static TbHandle HandleOf(const std::string& bytes) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
  }

 private:
  std::string Ordered(const void* v, size_t n) const {
    std::string out(static_cast<const char*>(v), n);
    if (fBig) out = std::string(out.rbegin(), out.rend());
    return out;
  }
  bool fBig;
};
