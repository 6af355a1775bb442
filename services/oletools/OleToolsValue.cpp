/*
 * Packs a document into one field value and unpacks it again. The writer lays the parts down first
 * and a trailer of fixed size last, so the reader starts from the end, checks the tag and the
 * sizes there, and only then touches the parts. Numbers are moved byte by byte, so the machine's
 * own byte order does not matter.
 */
#include "services/oletools/OleToolsValue.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kTag[4] = {0x7E, 0x45, 0x4C, 0x4F};
// Five numbers of 4 bytes stand before the tag in the trailer: 5 x 4 = 20.
constexpr size_t kTagAt = 20;

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t WordAt(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

std::vector<uint8_t> MakeOleValue(const std::vector<uint8_t>& icon, const OleDocument& document) {
  const std::string name = document.name.substr(0, kOleDocumentNameLimit);
  std::vector<uint8_t> out;
  out.reserve(icon.size() + 2 + name.size() + document.bytes.size() + kOleTrailerSize);
  out.insert(out.end(), icon.begin(), icon.end());
  out.push_back(uint8_t(name.size()));
  out.push_back(uint8_t(name.size() >> 8));
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), document.bytes.begin(), document.bytes.end());
  PutWord(out, uint32_t(icon.size()));
  // For "a.txt" with 3 bytes of content this is 2 + 5 + 3 = 10.
  PutWord(out, uint32_t(2 + name.size() + document.bytes.size()));
  PutWord(out, 0);
  PutWord(out, 0);
  PutWord(out, uint32_t(document.kind));
  out.insert(out.end(), std::begin(kTag), std::end(kTag));
  out.insert(out.end(), 6, 0);
  return out;
}

bool ParseOleValue(const uint8_t* value, size_t size, OleDocument* document) {
  if (!value || size <= kOleTrailerSize) return false;
  const uint8_t* trailer = value + size - kOleTrailerSize;
  if (std::memcmp(trailer + kTagAt, kTag, sizeof kTag) != 0) return false;
  // Each size is held to what remains before the trailer, so that no sum can wrap.
  size_t remaining = size - kOleTrailerSize;
  uint32_t sizes[4];
  for (int i = 0; i < 4; ++i) {
    sizes[i] = WordAt(trailer + 4 * i);
    if (sizes[i] > remaining) return false;
    remaining -= sizes[i];
  }
  const uint32_t kind = WordAt(trailer + 16);
  // A remainder means bytes that no part claims, and a document part below 2 bytes could not hold
  // its name's length.
  if (remaining != 0 || sizes[1] < 2 || (kind != kOleNormalObject && kind != kOleStaticObject)) return false;
  const uint8_t* part = value + sizes[0];
  const size_t nameLength = size_t(part[0]) | size_t(part[1]) << 8;
  // The subtraction cannot wrap, since the part was just held to at least 2 bytes.
  if (nameLength > sizes[1] - 2 || nameLength > kOleDocumentNameLimit) return false;
  document->name.assign(reinterpret_cast<const char*>(part + 2), nameLength);
  document->bytes.assign(part + 2 + nameLength, part + sizes[1]);
  document->kind = int32_t(kind);
  return true;
}
