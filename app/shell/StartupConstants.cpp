// StartupConstants: a list numbered below 15000 counts once, the first found in the search order
// of the open files winning; higher numbers (the plug-ins' own ranges) are all read. Names keep 80
// characters, as the lists give them; the table's names hold 31, so a longer name is kept cut, and a
// real is read with either a point or a comma, whatever the system's separator.
#include "app/shell/StartupConstants.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "app/shell/AppShellState.h"
#include "language/core/NamedConstants.h"
#include "language/core/VQ9Variables.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kTakenOnceBelow = 15000;
constexpr size_t kMostNameLength = 80;
constexpr size_t kMostTextLength = 80;

std::unique_ptr<VQ9Variables>& ConstantTable() { return CurrentAppShellState().constantTable; }

// The value of the item's text by its type letter; false for a letter that names no type.
bool ValueOf(const std::string& text, char type, LangValue& value) {
  switch (type) {
    case 0:
    case 'i':
    case 'l':
      value.tag = kLangLong;
      value.longValue = int32_t(std::strtol(text.c_str(), nullptr, 10));
      return true;
    case 'r': {
      std::string point = text;
      for (char& c : point)
        if (c == ',') c = '.';
      value.tag = kLangReal;
      value.real = std::strtod(point.c_str(), nullptr);
      return true;
    }
    case 's': {
      unsigned char p[256];
      ToPString(text, p, kMostTextLength);
      SetValueText(p, value);
      return true;
    }
    case 't': {
      unsigned char p[256];
      ToPString(text, p, 255);
      int32_t seconds = 0;
      PStringToTime(p, &seconds);
      value.tag = kLangTime;
      value.longValue = seconds;
      return true;
    }
    default:
      return false;
  }
}

// The items of a string list resource: a 16-bit count, then length-prefixed texts, each bounded by
// what remains.
void AddListItems(VQ9Variables& table, TbHandle list) {
  const int32_t size = TbGetHandleSize(list);
  if (size < 2) return;
  int16_t count;
  std::memcpy(&count, *list, 2);
  int32_t at = 2;
  for (int16_t i = 0; i < count && at < size; ++i) {
    const uint8_t length = uint8_t((*list)[at]);
    if (int64_t(at) + 1 + length > size) return;
    AddConstantItem(table, std::string(*list + at + 1, length));
    at += 1 + length;
  }
}

}  // namespace

bool AddConstantItem(VQ9Variables& table, const std::string& item) {
  const size_t colon = item.find(':');
  if (colon == std::string::npos) return false;
  const size_t next = item.find(':', colon + 1);
  const std::string text = item.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
  char type = 0;
  if (next != std::string::npos && next + 1 < item.size()) type = char(std::tolower(uint8_t(item[next + 1])));
  LangValue value;
  if (!ValueOf(text, type, value)) return false;
  unsigned char name[256], cut[32];
  ToPString(item.substr(0, colon), name, kMostNameLength);
  CutVariableName(name, cut);
  return table.SetVariable(cut, &value);  // the table takes the value's contents
}

void LoadConstantsResources() {
  auto table = std::make_unique<VQ9Variables>();
  std::set<int16_t> seen;
  const int16_t count = TbCountResources(kConstantListType);
  for (int16_t i = 1; i <= count; ++i) {
    TbHandle list = TbGetIndResource(kConstantListType, i);
    if (!list) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char name[256];
    TbGetResInfo(list, &id, &type, name);
    if (id < kTakenOnceBelow && !seen.insert(id).second) continue;
    AddListItems(*table, list);
  }
  SetNamedConstantTable(table.get());
  ConstantTable() = std::move(table);
}

void ReleaseConstants() {
  SetNamedConstantTable(nullptr);
  ConstantTable().reset();
}
