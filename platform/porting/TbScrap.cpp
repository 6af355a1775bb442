#include "platform/porting/TbScrap.h"

#include <cstring>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"

namespace {

struct ScrapEntry {
  TbTypeCode type;
  std::vector<uint8_t> bytes;
};

struct Scrap {
  std::vector<ScrapEntry> entries;
  int16_t count = 0;
};

Scrap& TheScrap() {
  static Scrap scrap;
  return scrap;
}

ScrapEntry* Find(TbTypeCode type) {
  for (ScrapEntry& e : TheScrap().entries)
    if (e.type == type) return &e;
  return nullptr;
}

}  // namespace

int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset) {
  if (offset) *offset = 0;
  const ScrapEntry* entry = Find(type);
  if (!entry) return kTbNoTypeErr;
  const auto length = int32_t(entry->bytes.size());
  if (!destination) return length;
  TbSetHandleSize(destination, length);
  if (TbMemError() != kTbNoErr || TbGetHandleSize(destination) != length) return kTbMemFullErr;
  if (length > 0) std::memcpy(*destination, entry->bytes.data(), size_t(length));
  return length;
}

TbOSErr TbPutScrap(int32_t length, TbTypeCode type, const void* source) {
  if (length < 0 || (length > 0 && !source)) return kTbParamErr;
  const auto* bytes = static_cast<const uint8_t*>(source);
  std::vector<uint8_t> data(bytes, bytes + length);
  if (ScrapEntry* entry = Find(type)) {
    entry->bytes = std::move(data);
    return kTbNoErr;
  }
  TheScrap().entries.push_back(ScrapEntry{type, std::move(data)});
  return kTbNoErr;
}

TbOSErr TbZeroScrap() {
  TheScrap().entries.clear();
  ++TheScrap().count;
  return kTbNoErr;
}

int16_t TbGetScrapCount() { return TheScrap().count; }
