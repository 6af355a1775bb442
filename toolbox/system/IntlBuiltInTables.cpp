// IntlBuiltInTables: copies a built-in table into a new handle, as a detached resource would be.
// The script table ('XDLC' 128) is laid out here from a list: one entry per primary language,
// which the look-up reaches through its fallback to the default sub-language.
#include "toolbox/system/IntlBuiltInTables.h"

#include <iterator>
#include <cstring>
#include <vector>

#include "toolbox/values/IntlTableData.h"
#include "toolbox/system/SystemCodes.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

struct LocaleScript {
  uint16_t lcid;
  int16_t script;
};

// Script codes: 0 Roman, 1 Japanese, 2 traditional Chinese, 3 Korean, 4 Arabic, 5 Hebrew, 6 Greek,
// 7 Cyrillic, 21 Thai, 25 simplified Chinese, 29 Central European, 30 Vietnamese.
const LocaleScript kLocaleScripts[] = {
    {0x0401, 4},  {0x0402, 7},  {0x0403, 0},  {0x0404, 2},  {0x0405, 29}, {0x0406, 0},  {0x0407, 0},
    {0x0408, 6},  {0x0409, 0},  {0x040A, 0},  {0x040B, 0},  {0x040C, 0},  {0x040D, 5},  {0x040E, 29},
    {0x040F, 0},  {0x0410, 0},  {0x0411, 1},  {0x0412, 3},  {0x0413, 0},  {0x0414, 0},  {0x0415, 29},
    {0x0416, 0},  {0x0418, 29}, {0x0419, 7},  {0x041A, 29}, {0x041B, 29}, {0x041C, 0},  {0x041D, 0},
    {0x041E, 21}, {0x041F, 0},  {0x0421, 0},  {0x0422, 7},  {0x0423, 7},  {0x0424, 29}, {0x0425, 29},
    {0x0426, 29}, {0x0427, 29}, {0x0429, 4},  {0x042A, 30}, {0x042D, 0},  {0x0436, 0},  {0x0438, 0},
    {0x0804, 25}, {0x0C04, 2},  {0x1004, 2},
};

constexpr int32_t kLocaleScriptEntrySize = 22;

TbHandle NewHandleWithBytes(const void* data, int32_t size) {
  TbHandle h = TbNewHandle(size);
  if (h) std::memcpy(*h, data, size_t(size));
  return h;
}

TbHandle NewHandleWithWords(const uint16_t* words, int32_t count) {
  return NewHandleWithBytes(words, count * int32_t(sizeof(uint16_t)));
}

TbHandle NewLocaleScriptTable() {
  std::vector<uint8_t> bytes(2 + std::size(kLocaleScripts) * kLocaleScriptEntrySize, 0);
  uint16_t count = uint16_t(std::size(kLocaleScripts));
  std::memcpy(bytes.data(), &count, 2);
  uint8_t* entry = bytes.data() + 2;
  for (const LocaleScript& ls : kLocaleScripts) {
    uint32_t lcid = ls.lcid;
    std::memcpy(entry, &lcid, 4);
    std::memcpy(entry + 4, &ls.script, 2);
    entry += kLocaleScriptEntrySize;
  }
  return NewHandleWithBytes(bytes.data(), int32_t(bytes.size()));
}

}  // namespace

TbHandle NewBuiltInIntlTable(TbTypeCode type, int16_t number) {
  if (type == kTableLocaleScripts) return number == kLocaleTablesNumber ? NewLocaleScriptTable() : nullptr;
  if (number != 0) {
    if (type != kTableCharacterSet) return nullptr;
    switch (number) {
      case 1: return NewHandleWithWords(kCharacterSet1, kCharacterSet1Count);
      case 2: return NewHandleWithWords(kCharacterSet2, kCharacterSet2Count);
      case 3: return NewHandleWithWords(kCharacterSet3, kCharacterSet3Count);
      default: return nullptr;
    }
  }
  switch (type) {
    case kTableMacToUni: return NewHandleWithWords(kMacRomanToUnicode, kMacRomanToUnicodeCount);
    case kTableUniToMac: return NewHandleWithWords(kUnicodeToMacRoman, kUnicodeToMacRomanCount);
    case kTableWinToUni: return NewHandleWithWords(kWindows1252ToUnicode, kWindows1252ToUnicodeCount);
    case kTableUniToWin: return NewHandleWithWords(kUnicodeToWindows1252, kUnicodeToWindows1252Count);
    case kTableUpperCase: return NewHandleWithWords(kUpperCaseLatin, kUpperCaseLatinCount);
    case kTableUpperCaseAll: return NewHandleWithWords(kUpperCaseAll, kUpperCaseAllCount);
    case kTableLowerCase: return NewHandleWithWords(kLowerCaseLatin, kLowerCaseLatinCount);
    case kTableLowerCaseAll: return NewHandleWithWords(kLowerCaseAll, kLowerCaseAllCount);
    case kTableCharacterSet: return NewHandleWithWords(kCharacterSet0, kCharacterSet0Count);
    default: return nullptr;
  }
}

TbHandle NewIntlTableFromResources(TbTypeCode type, int16_t number) {
  if (TbHandle resource = TbGetResource(type, number)) {
    TbDetachResource(resource);
    if (TbResError() == kTbNoErr) return resource;
    // A resource changed and not yet written stays with its file: the caller gets a copy.
    TbHandle copy = resource;
    if (TbHandToHand(&copy) == kTbNoErr) return copy;
  }
  return NewBuiltInIntlTable(type, number);
}
