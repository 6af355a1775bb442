// IntlTableSets: the table of sets with their code pages and locales. A locale listed nowhere has no
// set; set 12 is listed by no locale (Farsi uses the Arabic set).
#include "toolbox/system/IntlTableSets.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "toolbox/system/SystemCodes.h"

namespace {

struct TableSet {
  const char* name;
  int32_t windowsCodePage;
  int32_t macCodePage;
  std::initializer_list<uint16_t> locales;
};

const TableSet kTableSets[] = {
    {"us-european", 1252, 10000,
     {0x0403, 0x0406, 0x0407, 0x0409, 0x040A, 0x040B, 0x040C, 0x0410, 0x0413, 0x0414, 0x0416, 0x041C, 0x041D,
      0x0421, 0x042D, 0x0436, 0x0807, 0x0809, 0x080A, 0x080C, 0x0810, 0x0813, 0x0814, 0x0816, 0x081D, 0x0C07,
      0x0C09, 0x0C0A, 0x0C0C, 0x1007, 0x1009, 0x100A, 0x100C, 0x1407, 0x1409, 0x140A, 0x140C, 0x1809, 0x180A,
      0x1C09, 0x1C0A, 0x2009, 0x200A, 0x2409, 0x240A, 0x2809, 0x280A, 0x2C09, 0x2C0A, 0x300A, 0x340A, 0x380A,
      0x3C0A, 0x400A, 0x440A, 0x480A, 0x4C0A, 0x500A}},
    {"japanese", 932, 932, {0x0411}},
    {"chinese traditional", 950, 10002, {0x0404, 0x0C04, 0x1004}},
    {"chinese simplified", 936, 10008, {0x0804}},
    {"korean", 949, 10003, {0x0412, 0x0812}},
    {"arabic", 1256, 10004,
     {0x0401, 0x0429, 0x0801, 0x0C01, 0x1001, 0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801, 0x2C01, 0x3001,
      0x3401, 0x3801, 0x3C01, 0x4001}},
    {"hebrew", 1255, 10005, {0x040D}},
    {"greek", 1253, 10006, {0x0408}},
    {"cyrillic", 1251, 10007, {0x0402, 0x0419, 0x0422, 0x0423, 0x0C1A}},
    {"eastern european", 1250, 10029, {0x0405, 0x040E, 0x0415, 0x041B, 0x0425, 0x0426, 0x0427, 0x081A}},
    {"croatian", 1250, 10082, {0x041A, 0x0424}},
    {"icelandic", 1252, 10079, {0x040F, 0x0438}},
    {"farsi", 0, 0, {}},
    {"romanian", 1250, 10010, {0x0418}},
    {"thai", 874, 10021, {0x041E}},
    {"vietnamese", 1258, 0, {0x042A}},
    {"turkish", 1254, 10081, {0x041F}},
};

static_assert(std::size(kTableSets) == kIntlTableSetCount);

}  // namespace

int32_t GetTableSetForLocale(int32_t lcid) {
  for (int32_t set = 0; set < int32_t(std::size(kTableSets)); ++set) {
    const auto& locales = kTableSets[set].locales;
    if (std::find(locales.begin(), locales.end(), lcid) != locales.end()) return set;
  }
  return -1;
}

int32_t ChooseTableSetForLocale(int32_t lcid) {
  int32_t set = GetTableSetForLocale(lcid);
  return set >= 0 ? set : GetTableSetForLocale((lcid & 0x3FF) | 0x400);
}

bool GetTableSetInfo(int32_t lcid, int32_t* macCodePage, int32_t* windowsCodePage, unsigned char* name) {
  int32_t set = GetTableSetForLocale(lcid);
  if (set < 0) return false;
  const TableSet& entry = kTableSets[set];
  *macCodePage = entry.macCodePage;
  *windowsCodePage = entry.windowsCodePage;
  size_t length = std::min<size_t>(std::strlen(entry.name), 255);
  name[0] = static_cast<unsigned char>(length);
  std::memcpy(name + 1, entry.name, length);
  return true;
}
