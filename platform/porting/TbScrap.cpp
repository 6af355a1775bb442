#include "platform/porting/TbScrap.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"

namespace {

struct Entry {
  TbTypeCode type;
  std::string data;
};

struct Scrap {
  std::vector<Entry> entries;
  TbScrapStuff stuff{0, 0};
};

Scrap& TheScrap() {
  static Scrap scrap;
  return scrap;
}

}  // namespace

TbOSErr TbZeroScrap() {
  Scrap& scrap = TheScrap();
  scrap.entries.clear();
  scrap.stuff.scrapSize = 0;
  ++scrap.stuff.scrapCount;
  return kTbNoErr;
}

TbOSErr TbPutScrap(int32_t length, TbTypeCode type, const void* source) {
  if (length < 0 || (length > 0 && !source)) return kTbParamErr;
  Scrap& scrap = TheScrap();
  std::string data(static_cast<const char*>(source), size_t(length));
  for (Entry& entry : scrap.entries) {
    if (entry.type != type) continue;
    scrap.stuff.scrapSize += length - int32_t(entry.data.size());
    entry.data = std::move(data);
    return kTbNoErr;
  }
  scrap.entries.push_back(Entry{type, std::move(data)});
  scrap.stuff.scrapSize += length;
  return kTbNoErr;
}

int32_t TbGetScrap(TbHandle destination, TbTypeCode type, int32_t* offset) {
  int32_t at = 0;
  for (const Entry& entry : TheScrap().entries) {
    if (entry.type != type) {
      at += 8 + int32_t(entry.data.size());  // the classic scrap's type and length before each entry
      continue;
    }
    if (offset) *offset = at + 8;
    const int32_t length = int32_t(entry.data.size());
    if (destination) {
      TbSetHandleSize(destination, length);
      if (TbMemError() != kTbNoErr) return TbMemError();
      if (length > 0) std::memcpy(*destination, entry.data.data(), size_t(length));
    }
    return length;
  }
  return kTbNoTypeErr;
}

const TbScrapStuff* TbInfoScrap() { return &TheScrap().stuff; }
